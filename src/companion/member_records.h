#pragma once

// The members' register as the companion keeps it beside the book: who pays, which class of fee,
// by which reference, to which bank account, and the payments booked for each.

#include <cstdint>
#include <string>
#include <vector>

#include "model/money.h"
#include "model/packed_date.h"

namespace tilivakka::members {

/// Limits of the members' texts, so that a name fits a receipt's text beside its prefix and a
/// request's line.
inline constexpr std::size_t kMemberNameLength = 60;
inline constexpr std::size_t kEmailLength = 100;
inline constexpr std::size_t kAddressLength = 200;
inline constexpr std::size_t kFeeClassNameLength = 32;

/// An account the members pay to: its IBAN without blanks, in upper case, and its bank's BIC.
struct BankAccount {
  std::string iban;
  std::string bic;

  friend bool operator==(const BankAccount&, const BankAccount&) = default;
};

/// A class of fee: "Varsinainen", its amount and the income account it is booked to.
struct FeeClass {
  std::int64_t id = 0;
  std::string name;  // Windows-1252
  Money amount = 0;  // cents, above 0
  std::int16_t account = 0;

  friend bool operator==(const FeeClass&, const FeeClass&) = default;
};

/// A member. Texts are Windows-1252; the address may hold line breaks ("\n").
struct Member {
  std::int64_t id = 0;
  std::string name;
  std::string email;
  std::string address;
  std::int64_t feeClass = 0;  // a FeeClass's id
  std::string reference;      // the national reference, canonical (members/reference.h)

  friend bool operator==(const Member&, const Member&) = default;
};

/// A fee paid, as the receipt that "Tuo" made of it: the state follows that receipt, so
/// deleting the receipt from the book reopens the fee.
struct FeePayment {
  std::int64_t member = 0;
  PackedDate date = 0;
  Money amount = 0;          // cents credited to the fee's account
  std::int16_t account = 0;  // the fee class's account the receipt credits
  std::string receiptText;   // Windows-1252, as the receipt keeps it

  friend bool operator==(const FeePayment&, const FeePayment&) = default;
};

/// Everything of the members that the companion keeps for one book.
struct MemberRegister {
  std::vector<FeeClass> classes;
  std::vector<Member> members;
  std::vector<BankAccount> bankAccounts;
  std::vector<FeePayment> payments;
  /// The base of the last reference given; the next member's is one more, so a removed
  /// member's reference is never given again.
  std::int64_t lastReferenceBase = 0;
  /// The id given last; ids are not given again either, so that nothing kept of a removed
  /// member can be taken for a new one.
  std::int64_t lastMemberId = 0;
};

}  // namespace tilivakka::members
