/*
 * Links bank payments to members' fees. A reference decides the member alone; without one, the
 * name and the exact open amount together give just an offer. matchFees carries what earlier rows
 * paid from row to row, knownPayments hands the matches to the import list, and recordPayments
 * later stores the added rows as the payments that feeState reads.
 */
#include "members/fee_matching.h"

#include <algorithm>
#include <map>

#include "model/windows1252.h"

namespace tilivakka::members {

namespace {

// Sorting makes word order irrelevant, and a comma parts words as a blank does: "Meikäläinen,
// Matti" gives the same list as "Matti Meikäläinen". Repeated words are kept, so they must occur
// equally often in both names.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += lowerWindows1252(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  std::sort(words.begin(), words.end());
  return words;
}

FeeAmount amountAgainst(std::int64_t paid, std::int64_t open) {
  // Nothing open means Over for whatever was paid, so this test comes before the comparison for
  // Full.
  if (open <= 0 || paid > open) return FeeAmount::Over;
  return paid == open ? FeeAmount::Full : FeeAmount::Partial;
}

}  // namespace

bool sameName(std::string_view payer, std::string_view member) {
  const std::vector<std::string> words = wordsOf(member);
  // Without the empty test, a member with a blank name would match a payer with a blank name.
  return !words.empty() && words == wordsOf(payer);
}

FeeMatch matchFee(const MemberRegister& members, const Book& book, const BankTransaction& row) {
  return matchFee(members, book, row, {});
}

FeeMatch matchFee(const MemberRegister& members, const Book& book, const BankTransaction& row,
                  const std::map<std::int64_t, std::int64_t>& paidBefore) {
  // feeState sees only recorded payments with a receipt in the book, so earlier rows of the same
  // statement are taken off here. With 3000 open and 3000 paid by an earlier row, 0 is left and a
  // second 3000 becomes Over.
  const auto openOf = [&](const Member& member) {
    const auto before = paidBefore.find(member.id);
    const std::int64_t earlier = before == paidBefore.end() ? 0 : before->second;
    return std::max<std::int64_t>(0, feeState(members, member, book).open() - earlier);
  };
  FeeMatch match;
  if (row.amount <= 0) return match;
  const Member* member = nullptr;
  if (!row.reference.empty()) {
    member = findMemberByReference(members, row.reference);
    if (member == nullptr) return match;  // another's reference: an invoice, not a fee
    match.kind = FeeMatch::Kind::ByReference;
  } else {
    for (const Member& candidate : members.members) {
      if (!sameName(row.counterparty, candidate.name)) continue;
      const std::int64_t open = openOf(candidate);
      // The first member in register order whose open fee equals the amount is taken. A namesake
      // with nothing open is passed over, and a partial payment by name gets no offer.
      if (open > 0 && open == row.amount) {
        member = &candidate;
        break;
      }
    }
    if (member == nullptr) return match;
    match.kind = FeeMatch::Kind::Offered;
  }
  const FeeClass* feeClass = findFeeClass(members, member->feeClass);
  // The kind is already set by now, so a fresh match is returned to get back to None.
  if (feeClass == nullptr) return {};
  match.member = member->id;
  match.account = feeClass->account;
  const std::int64_t open = openOf(*member);
  match.amount = amountAgainst(row.amount, open);
  if (match.kind == FeeMatch::Kind::Offered) {
    match.note = "Jäsenmaksu? "_w;
    match.note += member->name;
    return match;
  }
  match.note = std::string("Ehdotus: jäsenmaksu, "_w) + member->name;
  if (match.amount == FeeAmount::Over) {
    match.note += open == 0 ? " (jo maksettu)" : " (liikaa maksettu)";
  }
  if (match.amount == FeeAmount::Partial) match.note += " (osamaksu)";
  return match;
}

std::vector<FeeMatch> matchFees(const MemberRegister& members, const Book& book,
                                const std::vector<BankTransaction>& rows) {
  std::vector<FeeMatch> matches;
  std::map<std::int64_t, std::int64_t> paidBefore;
  for (const BankTransaction& row : rows) {
    matches.push_back(matchFee(members, book, row, paidBefore));
    // An offer is not counted as paid, since it is no more than a guess by name.
    if (matches.back().kind == FeeMatch::Kind::ByReference) {
      paidBefore[matches.back().member] += row.amount;
    }
  }
  return matches;
}

std::vector<KnownPayment> knownPayments(const MemberRegister& members, const Book& book,
                                        const Statement& statement) {
  std::vector<KnownPayment> known;
  if (members.members.empty()) return known;
  for (const FeeMatch& match : matchFees(members, book, statement.rows)) {
    // The entry is added before the kind is looked at, so that the list keeps one entry per
    // statement row, in the same order.
    KnownPayment& payment = known.emplace_back();
    if (match.kind == FeeMatch::Kind::None) continue;
    payment.account = match.account;
    payment.payer = match.member;
    payment.note = match.note;
    payment.offered = match.kind == FeeMatch::Kind::Offered;
  }
  return known;
}

void recordPayments(MemberRegister& members, const std::vector<ImportRow>& added) {
  for (const ImportRow& row : added) {
    // The amount must pass fitsMoney before the cast to Money below.
    if (row.payer == 0 || row.row.amount <= 0 || !fitsMoney(row.row.amount)) continue;
    if (findMember(members, row.payer) == nullptr) continue;
    // The text goes through FixedText at receipt length because feeState looks for a receipt with
    // exactly this text.
    members.payments.push_back({row.payer, row.date, static_cast<Money>(row.row.amount),
                                row.account,
                                std::string(FixedText<kReceiptTextLength>(row.text).view())});
  }
}

}  // namespace tilivakka::members
