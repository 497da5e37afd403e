#pragma once

// The payment requests and the reminders: a page per member with the fee, the due date, the
// association's bank account, the reference, the bank barcode and the EPC QR code.

#include <cstdint>
#include <string>
#include <vector>

#include "members/bank_account.h"
#include "members/member.h"
#include "model/book.h"
#include "model/packed_date.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka::members {

enum class LetterKind {
  Request,   // the year's fee
  Reminder,  // what is still open of it
};

/// Which of the member's references the barcode and the QR code carry; both are printed.
enum class ReferenceForm { National, Rf };

/// One member's page. Texts Windows-1252.
struct FeeLetter {
  std::string name;
  std::string address;  // lines separated by "\n"
  std::string feeClass;
  std::int64_t amount = 0;  // cents asked now
  std::int64_t paid = 0;    // cents paid before, for a reminder of a partly paid fee
  std::string reference;    // national, canonical
};

/// The document: whose it is, where the money goes, when, and a page per member.
struct FeeLetters {
  LetterKind kind = LetterKind::Request;
  ReferenceForm form = ReferenceForm::National;
  std::string payee;  // the association's name
  BankAccount account;
  PackedDate due = 0;
  std::vector<FeeLetter> letters;
};

/// The letters for the chosen members (by id, in the register's order; empty: all of them):
/// for a request each one's whole fee, for a reminder only the fees still open, each with what
/// is open. Refused, naming what is missing: no bank account, a member without a reference or
/// fee class, no due date, no member to write to.
Result<FeeLetters> feeLetters(const MemberRegister& members, const Book& book, LetterKind kind,
                              PackedDate due, const std::vector<std::int64_t>& chosen);

/// Prints the letters on the printer the user picks over owner: done (cancelled included), or
/// the refusal of a small paper or a failed device.
Result<void> printFeeLetters(const FeeLetters& letters, platform::Printing& printing,
                             platform::Window& owner);

/// The 54 digits of a letter's bank barcode, empty when the account is not a Finnish one.
std::string letterBarcode(const FeeLetters& letters, const FeeLetter& letter);
/// The text of a letter's QR code (UTF-8).
std::string letterQrPayload(const FeeLetters& letters, const FeeLetter& letter);

}  // namespace tilivakka::members
