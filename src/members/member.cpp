/*
 * Keeps the member register's rules and works out from the book what each fee's state is. Members
 * get their ids and references from counters in the register, which only move forward, so that a
 * removed member's numbers do not come back. A payment in the register counts only while the book
 * holds a matching receipt; feeState makes that comparison anew on each call, and feeTotals sums
 * its results.
 */
#include "members/member.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "members/reference.h"
#include "model/windows1252.h"

namespace tilivakka::members {

namespace {

constexpr std::int64_t kFirstReferenceBase = 1000;
// Bases of up to 18 digits: the 19-digit ones do not fit 64 bits.
constexpr std::int64_t kLastReferenceBase = 999999999999999999;

Refusal memberRefusal(std::string_view text) {
  return {std::string(text), std::string("Jäsenmaksut"_w), MessageIcon::Stop};
}

// addMember and changeMember both call this before they touch the register, so a refusal leaves it
// as it was. Line breaks are refused in the name and the email but allowed in the address.
Result<void> checkMember(const MemberRegister& members, const Member& member) {
  const std::string_view name = member.name;
  if (name.find_first_not_of(" \t") == std::string_view::npos) {
    return memberRefusal("Jäsenen nimi puuttuu."_w);
  }
  if (name.size() > kMemberNameLength) {
    return memberRefusal("Jäsenen nimi on enintään 60 merkkiä."_w);
  }
  if (name.find('\n') != std::string_view::npos || member.email.find('\n') != std::string::npos) {
    return memberRefusal("Nimi ja sähköposti ovat yhdellä rivillä."_w);
  }
  if (member.email.size() > kEmailLength) {
    return memberRefusal("Sähköposti on enintään 100 merkkiä."_w);
  }
  if (member.address.size() > kAddressLength) {
    return memberRefusal("Osoite on enintään 200 merkkiä."_w);
  }
  // feeState would show a due amount of 0 for a member whose class is not found.
  if (findFeeClass(members, member.feeClass) == nullptr) {
    return memberRefusal("Jäsenmaksuluokka puuttuu."_w);
  }
  return {};
}

// A receipt as a payment names it.
using ReceiptKey = std::tuple<PackedDate, std::string, std::int16_t, Money>;

// Counts the credited posting lines under each key, so two receipts alike in date, text, account
// and amount give a count of 2. A receipt with credits on several accounts has an entry for each.
// Receipts are numbered from 1.
std::map<ReceiptKey, int> feeReceipts(const Book& book) {
  std::map<ReceiptKey, int> receipts;
  for (int i = 1; i <= book.receiptCount(); ++i) {
    const Kirjaus& receipt = book.receipts[i];
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (line.empty() || line.credit <= 0) continue;
      ++receipts[{receipt.date, std::string(receipt.text.view()), line.account, line.credit}];
    }
  }
  return receipts;
}

}  // namespace

const FeeClass* findFeeClass(const MemberRegister& members, std::int64_t id) {
  for (const FeeClass& feeClass : members.classes) {
    if (feeClass.id == id) return &feeClass;
  }
  return nullptr;
}

const Member* findMember(const MemberRegister& members, std::int64_t id) {
  for (const Member& member : members.members) {
    if (member.id == id) return &member;
  }
  return nullptr;
}

const Member* findMemberByReference(const MemberRegister& members, std::string_view reference) {
  std::string canonical = canonicalReference(reference);
  if (canonical.empty()) return nullptr;
  for (const Member& member : members.members) {
    if (member.reference.empty()) continue;
    // The register holds the national form, so its RF form is made here for the comparison. The
    // reference asked for was made canonical once, above the loop.
    if (canonical == member.reference || canonical == rfReference(member.reference)) {
      return &member;
    }
  }
  return nullptr;
}

Result<std::string> takeNextReference(MemberRegister& members) {
  // A new register's counter is 0, and the larger of 1 and 1000 starts the series at 1000. After
  // that the counter plus one wins.
  const std::int64_t base = std::max(members.lastReferenceBase + 1, kFirstReferenceBase);
  if (members.lastReferenceBase >= kLastReferenceBase) {
    return memberRefusal("Viitenumerot ovat loppuneet."_w);
  }
  // The base is used up from here on, even if the caller drops the reference.
  members.lastReferenceBase = base;
  return *finnishReference(std::to_string(base));
}

Result<std::int64_t> addMember(MemberRegister& members, Member member) {
  // The check comes before takeNextReference, so that a refused member uses up no reference.
  if (const Result<void> checked = checkMember(members, member); !checked) {
    return checked.refusal();
  }
  Result<std::string> reference = takeNextReference(members);
  if (!reference) return reference.refusal();
  // The id goes past both the counter and every id in use: with the counter at 5 and a member 8 in
  // the register, the new id is 9. The counter alone remembers the ids of removed members.
  std::int64_t id = members.lastMemberId + 1;
  for (const Member& existing : members.members) id = std::max(id, existing.id + 1);
  members.lastMemberId = id;
  member.id = id;
  // Replaces whatever reference the caller's record held.
  member.reference = std::move(reference.value());
  members.members.push_back(std::move(member));
  return id;
}

Result<void> changeMember(MemberRegister& members, const Member& member) {
  auto it = std::find_if(members.members.begin(), members.members.end(),
                         [&member](const Member& m) { return m.id == member.id; });
  if (it == members.members.end()) {
    return memberRefusal("Jäsentä ei ole enää jäsenluettelossa."_w);
  }
  if (const Result<void> checked = checkMember(members, member); !checked) return checked;
  // The assignment below overwrites the whole record, so the reference is saved first and put back
  // after it. One that the caller changed is thereby ignored.
  const std::string reference = it->reference;
  *it = member;
  it->reference = reference;
  return {};
}

void removeMember(MemberRegister& members, std::int64_t id) {
  std::erase_if(members.members, [id](const Member& m) { return m.id == id; });
  // Payments name their member by id alone, so they go along with it. The counters are left as
  // they are.
  std::erase_if(members.payments, [id](const FeePayment& p) { return p.member == id; });
}

MemberRegister nextPeriodRegister(const MemberRegister& members) {
  MemberRegister next = members;
  next.payments.clear();
  return next;
}

bool isEmptyRegister(const MemberRegister& members) {
  // A used reference counter is worth keeping even when no members are left: losing it would start
  // the references again from 1000.
  return members.classes.empty() && members.members.empty() && members.bankAccounts.empty() &&
         members.lastReferenceBase == 0;
}

// Goes through the member's payments and uses up one matching receipt for each. If two equal
// payments face one such receipt, the first takes its count from 1 to 0 and the second adds
// nothing. An overpayment stays in paid in full, while open() stops at 0.
FeeState feeState(const MemberRegister& members, const Member& member, const Book& book) {
  FeeState state;
  if (const FeeClass* feeClass = findFeeClass(members, member.feeClass)) {
    state.due = feeClass->amount;
  }
  // Each receipt pays once, however many payments name one like it.
  std::map<ReceiptKey, int> receipts = feeReceipts(book);
  for (const FeePayment& payment : members.payments) {
    if (payment.member != member.id) continue;
    const auto found =
        receipts.find({payment.date, payment.receiptText, payment.account, payment.amount});
    // A receipt that has been removed, or changed in date, text, account or amount, no longer
    // matches, and the fee opens again although the payment is still in the register.
    if (found == receipts.end() || found->second == 0) continue;
    --found->second;
    state.paid += payment.amount;
    state.paidOn = std::max(state.paidOn, payment.date);
  }
  // Something must have been paid: a class with the amount 0 would otherwise show as Paid with no
  // date to give.
  if (state.paid >= state.due && state.paid > 0) {
    state.kind = FeeState::Kind::Paid;
  } else if (state.paid > 0) {
    state.kind = FeeState::Kind::Partial;
  }
  return state;
}

std::string feeStateText(const FeeState& state) {
  switch (state.kind) {
    case FeeState::Kind::Paid:
      return "Maksettu " + shortDate(state.paidOn);
    case FeeState::Kind::Partial:
      return "Osittain " + formatMoney(state.paid) + "/" + formatMoney(state.due);
    case FeeState::Kind::Open:
      break;
  }
  return "Avoin";
}

FeeTotals feeTotals(const MemberRegister& members, const Book& book) {
  FeeTotals totals;
  for (const Member& member : members.members) {
    const FeeState state = feeState(members, member, book);
    ++totals.members;
    if (state.kind == FeeState::Kind::Paid) ++totals.paid;
    totals.due += state.due;
    // With two fees of 3000, one paid with 5000 and the other not at all, received is 3000 and
    // open 3000. Together they make up the due 6000, which the uncapped 5000 would not.
    totals.received += std::min<std::int64_t>(state.paid, state.due);
    totals.open += state.open();
  }
  return totals;
}

std::string shortDate(PackedDate date) {
  return std::to_string(dateDay(date)) + "." + std::to_string(dateMonth(date)) + "." +
         std::to_string(dateYear(date));
}

}  // namespace tilivakka::members
