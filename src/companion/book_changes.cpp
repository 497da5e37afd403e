/*
 * Compares two states of a book and returns change log entries together with an identity for each
 * receipt slot of the later book. compareBooks first settles which earlier receipt each later one
 * continues, in passes from the strictest test to the loosest, and writes the receipt entries once
 * the pairs are fixed. The passes share two vectors: matchOf holds the earlier slot for a later
 * one, and taken marks earlier slots already used, so that none is handed out twice. Slots count
 * from 1, which leaves 0 free to mean no match.
 */
#include "companion/book_changes.h"

#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The receipt's fields but its receipt number: what stays when "Numeroi kuitit" runs.
std::string keyWithoutNumber(const Kirjaus& receipt) {
  // The number is zeroed in a copy and the encoded receipt serves as the key, so receipts numbered
  // 12 and 15 that agree in the other encoded fields give the same key.
  Kirjaus copy = receipt;
  copy.receiptNumber = 0;
  return encodeReceipt(copy);
}

std::string accountLogText(const Tili& account) {
  std::string text = account.name.str();
  // A Sum account is described by its range and returns here, without type name or opening
  // balance.
  if (account.hasType(AccountType::Sum)) {
    return text + ", summatili " + std::to_string(account.rangeStart) + "-" +
           std::to_string(account.rangeEnd);
  }
  const std::string_view type = accountTypeName(account.type);
  if (!type.empty()) text += ", " + std::string(type);
  if (account.openingDebit != 0) text += ", alkusaldo D " + formatMoney(account.openingDebit);
  if (account.openingCredit != 0) text += ", alkusaldo K " + formatMoney(account.openingCredit);
  return text;
}

// The account number is not compared, since compareBooks pairs accounts by number first. A
// difference in a field outside this list raises no log entry.
bool sameAccount(const Tili& a, const Tili& b) {
  return a.name == b.name && a.type == b.type && a.openingDebit == b.openingDebit &&
         a.openingCredit == b.openingCredit && a.rangeStart == b.rangeStart &&
         a.rangeEnd == b.rangeEnd;
}

std::string infoLogText(const BookInfo& info) {
  return info.associationName.str() + ", " + info.periodStart.str() + " - " + info.periodEnd.str();
}

std::string receiptSubject(const Kirjaus& receipt) {
  return "Kuitti " + std::to_string(receipt.receiptNumber);
}

}  // namespace

std::string receiptLogText(const Kirjaus& receipt) {
  std::string text = formatDate(receipt.date) + " " + receipt.text.str();
  for (int k = 0; k < kPostingLines; ++k) {
    // A line with account 0 is skipped together with any amounts on it.
    if (receipt.account[k] == 0) continue;
    text += "; " + std::to_string(receipt.account[k]);
    if (receipt.debit[k] != 0) text += " D " + formatMoney(receipt.debit[k]);
    if (receipt.credit[k] != 0) text += " K " + formatMoney(receipt.credit[k]);
  }
  return text;
}

int slotOfIdentity(std::span<const std::int64_t> identities, std::int64_t identity) {
  for (std::size_t i = 0; i < identities.size(); ++i) {
    if (identities[i] == identity) return static_cast<int>(i + 1);
  }
  return 0;
}

BookComparison compareBooks(const Book& before, std::span<const std::int64_t> beforeIdentities,
                            const Book& after, std::int64_t& lastIdentity,
                            const ChangeStamp& stamp) {
  BookComparison result;
  const auto add = [&](ChangeKind kind, std::string subject, std::int64_t receipt, std::string was,
                       std::string became) {
    result.changes.push_back(ChangeLogEntry{0, stamp.time, stamp.user, kind, std::move(subject),
                                            receipt, std::move(was), std::move(became)});
  };

  if (before.info.associationName != after.info.associationName ||
      before.info.periodStart != after.info.periodStart ||
      before.info.periodEnd != after.info.periodEnd) {
    add(ChangeKind::GeneralInformation, "Yleistiedot", 0, infoLogText(before.info),
        infoLogText(after.info));
  }

  // Maps give the log its order by number, wherever the accounts stand in the chart. Should a
  // number occur twice, emplace keeps the account in the lower slot.
  std::map<std::int16_t, const Tili*> accountsBefore;
  std::map<std::int16_t, const Tili*> accountsAfter;
  for (int i = 1; i <= before.accountCount(); ++i) {
    accountsBefore.emplace(before.accounts[i].number, &before.accounts[i]);
  }
  for (int i = 1; i <= after.accountCount(); ++i) {
    accountsAfter.emplace(after.accounts[i].number, &after.accounts[i]);
  }
  for (const auto& [number, account] : accountsAfter) {
    const auto was = accountsBefore.find(number);
    const std::string subject = "Tili " + std::to_string(number);
    if (was == accountsBefore.end()) {
      add(ChangeKind::AccountAdded, subject, 0, {}, accountLogText(*account));
    } else if (!sameAccount(*was->second, *account)) {
      add(ChangeKind::AccountChanged, subject, 0, accountLogText(*was->second),
          accountLogText(*account));
    }
  }
  for (const auto& [number, account] : accountsBefore) {
    if (!accountsAfter.contains(number)) {
      add(ChangeKind::AccountRemoved, "Tili " + std::to_string(number), 0, accountLogText(*account),
          {});
    }
  }

  const int countBefore = before.receiptCount();
  const int countAfter = after.receiptCount();
  // The span may be shorter than the receipt count; a slot past its end reads as identity 0.
  // Earlier receipts with identity 0 are kept out of both the matching and the removals.
  const auto identityBefore = [&](int slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    return index < beforeIdentities.size() ? beforeIdentities[index] : std::int64_t{0};
  };
  std::vector<int> matchOf(static_cast<std::size_t>(countAfter) + 1, 0);  // slot of before
  std::vector<bool> taken(static_cast<std::size_t>(countBefore) + 1, false);
  // Most receipts stand where they stood: those cost one comparison each.
  for (int slot = 1; slot <= std::min(countBefore, countAfter); ++slot) {
    if (identityBefore(slot) != 0 &&
        sameStoredFields(before.receipts[slot], after.receipts[slot])) {
      matchOf[static_cast<std::size_t>(slot)] = slot;
      taken[static_cast<std::size_t>(slot)] = true;
    }
  }
  // Earlier receipts left over by the first pass are indexed in two ways. Multimaps are needed
  // because several receipts may share a key.
  std::unordered_multimap<std::string, int> byFields;
  std::unordered_multimap<std::int16_t, int> byEntry;
  for (int slot = 1; slot <= countBefore; ++slot) {
    if (taken[static_cast<std::size_t>(slot)] || identityBefore(slot) == 0) continue;
    byFields.emplace(keyWithoutNumber(before.receipts[slot]), slot);
    byEntry.emplace(before.receipts[slot].entryNumber, slot);
  }
  // Hands out an untaken earlier slot for the key, or 0. The test of taken matters for byEntry,
  // which still lists slots taken through byFields. The slot is copied before erase, which
  // invalidates the iterator.
  const auto take = [&](auto& index, const auto& key) -> int {
    auto [first, last] = index.equal_range(key);
    for (auto it = first; it != last; ++it) {
      if (!taken[static_cast<std::size_t>(it->second)]) {
        const int slot = it->second;
        taken[static_cast<std::size_t>(slot)] = true;
        index.erase(it);
        return slot;
      }
    }
    return 0;
  };
  std::vector<bool> renumberedOrMoved(static_cast<std::size_t>(countAfter) + 1, false);
  if (!byFields.empty()) {
    // This pass covers all later slots before entry numbers are tried, so that the looser test
    // cannot use up a receipt that a later slot matches by its fields. With A, B, C before and A,
    // X, B, C after, slot 1 is already matched, slots 3 and 4 find B and C in earlier slots 2 and
    // 3, and X is left for the entry number pass.
    for (int slot = 1; slot <= countAfter; ++slot) {
      if (matchOf[static_cast<std::size_t>(slot)] != 0) continue;
      const int was = take(byFields, keyWithoutNumber(after.receipts[slot]));
      if (was != 0) {
        matchOf[static_cast<std::size_t>(slot)] = was;
        renumberedOrMoved[static_cast<std::size_t>(slot)] = true;
      }
    }
    for (int slot = 1; slot <= countAfter; ++slot) {
      if (matchOf[static_cast<std::size_t>(slot)] != 0) continue;
      matchOf[static_cast<std::size_t>(slot)] = take(byEntry, after.receipts[slot].entryNumber);
    }
  }

  result.identities.resize(static_cast<std::size_t>(countAfter));
  for (int slot = 1; slot <= countAfter; ++slot) {
    const Kirjaus& now = after.receipts[slot];
    const int was = matchOf[static_cast<std::size_t>(slot)];
    if (was == 0) {
      // The count goes up before use: a lastIdentity of 41 gives this receipt 42, and the caller's
      // variable ends at the last identity given out.
      const std::int64_t identity = ++lastIdentity;
      result.identities[static_cast<std::size_t>(slot - 1)] = identity;
      add(ChangeKind::ReceiptAdded, receiptSubject(now), identity, {}, receiptLogText(now));
      continue;
    }
    const std::int64_t identity = identityBefore(was);
    result.identities[static_cast<std::size_t>(slot - 1)] = identity;
    const Kirjaus& then = before.receipts[was];
    // A pair found by its fields may differ in slot, number or both; a move to another slot with
    // the number unchanged is not logged.
    if (renumberedOrMoved[static_cast<std::size_t>(slot)]) {
      if (then.receiptNumber != now.receiptNumber) {
        add(ChangeKind::ReceiptRenumbered, receiptSubject(now), identity,
            std::to_string(then.receiptNumber), std::to_string(now.receiptNumber));
      }
    } else if (!sameStoredFields(then, now)) {
      // receiptLogText leaves out the receipt number, so it is put in front of both versions here.
      add(ChangeKind::ReceiptChanged, receiptSubject(now), identity,
          "nro " + std::to_string(then.receiptNumber) + ": " + receiptLogText(then),
          "nro " + std::to_string(now.receiptNumber) + ": " + receiptLogText(now));
    }
  }
  for (int slot = 1; slot <= countBefore; ++slot) {
    // A receipt without an identity is passed over: if it is still in the later book, it was
    // logged above as added, under a fresh identity.
    if (taken[static_cast<std::size_t>(slot)] || identityBefore(slot) == 0) continue;
    const Kirjaus& then = before.receipts[slot];
    add(ChangeKind::ReceiptRemoved, receiptSubject(then), identityBefore(slot),
        receiptLogText(then), {});
  }
  return result;
}

}  // namespace tilivakka
