#pragma once

// The association's members and their fees: references given, members checked, and each fee's
// state from the payments and the receipts the book still has.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/member_records.h"
#include "members/bank_account.h"
#include "model/book.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "model/refusal.h"

namespace tilivakka::members {

const FeeClass* findFeeClass(const MemberRegister& members, std::int64_t id);
const Member* findMember(const MemberRegister& members, std::int64_t id);
/// The member whose reference this is, however it is written (blanks, leading zeros, the RF
/// form of the member's national reference); none for another.
const Member* findMemberByReference(const MemberRegister& members, std::string_view reference);

/// A new member's reference: the national reference of the base after lastReferenceBase (the
/// first is 1000, "10003"), which it advances. Refused when the bases have run out.
Result<std::string> takeNextReference(MemberRegister& members);

/// Adds a member with a new reference and an id of its own; gives the id. Refused, naming the
/// field, for a name that is empty or too long, texts too long, or a fee class that is not in
/// the register.
Result<std::int64_t> addMember(MemberRegister& members, Member member);
/// Stores the changed fields of the member with member.id; its reference stays. Refused as
/// addMember, or when there is no such member.
Result<void> changeMember(MemberRegister& members, const Member& member);
/// Removes the member and its payments; its reference is never given again.
void removeMember(MemberRegister& members, std::int64_t id);

/// The register a next period's book starts with: the same classes, members, references and
/// bank accounts, and the counters, so that no reference is given twice; the payments were
/// the old period's and stay with it.
MemberRegister nextPeriodRegister(const MemberRegister& members);

/// True when the register holds nothing to keep.
bool isEmptyRegister(const MemberRegister& members);

/// What is known of one member's fee.
struct FeeState {
  enum class Kind { Open, Partial, Paid };
  Kind kind = Kind::Open;
  Money due = 0;          // the class's amount
  std::int64_t paid = 0;  // what the receipts still in the book bring
  PackedDate paidOn = 0;  // the last of those receipts' dates; 0 when none
  std::int64_t open() const { return paid >= due ? 0 : due - paid; }
};

/// The fee's state: its payments whose receipt the book still has (the date, the text, the
/// amount credited to the account). Paid once they reach the class's amount.
FeeState feeState(const MemberRegister& members, const Member& member, const Book& book);

/// The state as the list shows it: "Maksettu 12.3.2026", "Avoin", "Osittain 20,00/30,00".
std::string feeStateText(const FeeState& state);

/// The list's foot: the fees of every member, what has been paid of them and what is open.
struct FeeTotals {
  int members = 0;
  int paid = 0;  // members whose fee is paid
  std::int64_t due = 0;
  std::int64_t received = 0;  // counted up to each fee, so that an overpayment opens no other
  std::int64_t open = 0;
};
FeeTotals feeTotals(const MemberRegister& members, const Book& book);

/// "d.m.yyyy" without leading zeros: "12.3.2026".
std::string shortDate(PackedDate date);

}  // namespace tilivakka::members
