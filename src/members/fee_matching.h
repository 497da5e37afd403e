#pragma once

// Which member a statement's payment is from: by the member's reference, or offered by the name
// and the fee's amount when the payer left the reference out.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bankimport/statement.h"
#include "bankimport/statement_import.h"
#include "members/member.h"
#include "model/book.h"

namespace tilivakka::members {

/// What a payment is to its member's fee.
enum class FeeAmount {
  Full,     // exactly what is open
  Partial,  // less than that
  Over,     // more than is open, or the fee is paid already (a double payment)
};

/// A payment's member and the account its fee goes to.
struct FeeMatch {
  enum class Kind {
    None,         // no member's: the learnt rules decide
    ByReference,  // the reference is the member's: suggested ahead of every rule
    Offered,      // no reference, but the member's name and the open fee: only offered
  };
  Kind kind = Kind::None;
  std::int64_t member = 0;
  std::int16_t account = 0;  // the member's fee class's account
  FeeAmount amount = FeeAmount::Full;
  /// For the import list's note (Windows-1252): "Ehdotus: jäsenmaksu, Matti Meikäläinen", with
  /// "(jo maksettu)", "(liikaa maksettu)" or "(osamaksu)" after it; "Jäsenmaksu? Matti Meikäläinen"
  /// for an offer.
  std::string note;
};

/// The match of one statement row against the members and the fees the book already shows paid.
/// Money out is never a fee.
FeeMatch matchFee(const MemberRegister& members, const Book& book, const BankTransaction& row);

/// The matches of a statement's rows in order: a row by reference counts as paid for the rows
/// after it, so that a fee paid twice in one statement shows the second as a double payment.
std::vector<FeeMatch> matchFees(const MemberRegister& members, const Book& book,
                                const std::vector<BankTransaction>& rows);

/// matchFee with what earlier rows of the same statement paid, by member id.
FeeMatch matchFee(const MemberRegister& members, const Book& book, const BankTransaction& row,
                  const std::map<std::int64_t, std::int64_t>& paidBefore);

/// True when a payer's name is the member's: the same words in any order, without regard to
/// case and blanks ("MEIKÄLÄINEN MATTI" is "Matti Meikäläinen").
bool sameName(std::string_view payer, std::string_view member);

/// What the import list knows of a statement's rows from the members: a KnownPayment per row,
/// the member's id as its payer, those by reference ahead of the rules and the offers shown.
std::vector<KnownPayment> knownPayments(const MemberRegister& members, const Book& book,
                                        const Statement& statement);

/// The payments of the rows "Tuo" added that are members' fees (ImportRow::payer), kept in the
/// register so that each fee's state follows its receipt.
void recordPayments(MemberRegister& members, const std::vector<ImportRow>& added);

}  // namespace tilivakka::members
