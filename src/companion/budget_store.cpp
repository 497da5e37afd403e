/*
 * Stores the budget in two database tables, one row per account and one per month, and turns the
 * proposals for the next period into a line of text and back. readBudget refuses the whole budget
 * at the first bad value, while writeBudget replaces both tables in one transaction.
 * carriedBudgetText and carriedBudget are a pair: what goes out as a proposal comes back as an
 * amount, provided the start date matches. The lookups use binary search, so the accounts must
 * stay sorted by number.
 */
#include "companion/budget_store.h"

#include <algorithm>
#include <utility>

#include "model/windows1252.h"

namespace tilivakka {

namespace budget {

// The pointer leads into the vector, so it must not be used after accountBudget has inserted an
// entry.
const AccountBudget* findAccountBudget(const Budget& budget, std::int16_t account) {
  const auto found = std::lower_bound(
      budget.accounts.begin(), budget.accounts.end(), account,
      [](const AccountBudget& entry, std::int16_t number) { return entry.account < number; });
  return found != budget.accounts.end() && found->account == account ? &*found : nullptr;
}

AccountBudget& accountBudget(Budget& budget, std::int16_t account) {
  const auto found = std::lower_bound(
      budget.accounts.begin(), budget.accounts.end(), account,
      [](const AccountBudget& entry, std::int16_t number) { return entry.account < number; });
  if (found != budget.accounts.end() && found->account == account) return *found;
  // found is the place before the first greater number, so inserting there keeps the order: 3100
  // lands between 3000 and 3200. The returned reference is good until the next insertion.
  AccountBudget entry;
  entry.account = account;
  return *budget.accounts.insert(found, std::move(entry));
}

}  // namespace budget

namespace {

using budget::AccountBudget;
using budget::Budget;

Refusal damaged(const CompanionStore& store, std::string_view table) {
  return {std::string("Talousarvio on virheellinen (taulu "_w) + std::string(table) + ").",
          store.path(), MessageIcon::Stop};
}

// Any number a chart may hold, as the widest charts number from 1.
bool isAccount(std::int64_t number) {
  return number >= 1 && number <= 32767;
}

// An entry with months is kept even when its amounts are all zero, so the split into months
// survives saving.
bool keeps(const AccountBudget& entry) {
  return entry.amount != 0 || entry.proposal != 0 || !entry.months.empty();
}

}  // namespace

Result<Budget> readBudget(CompanionStore& store) {
  Budget read;
  // A companion from before the budget, opened only to be read, was not migrated: it has none.
  {
    CompanionStatement tables = store.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'budget_accounts'");
    if (!tables.ok() || tables.step() != CompanionStatement::Step::Row) {
      return store.failure("Talousarvion lukeminen epäonnistui."_w);
    }
    if (tables.integer(0) == 0) return read;
  }
  {
    // The order by account is what findAccountBudget and accountBudget later rely on.
    CompanionStatement rows =
        store.prepare("SELECT account, amount, proposal FROM budget_accounts ORDER BY account");
    if (!rows.ok()) return store.failure("Talousarvion lukeminen epäonnistui."_w);
    for (CompanionStatement::Step step; (step = rows.step()) != CompanionStatement::Step::Done;) {
      if (step == CompanionStatement::Step::Failed) return damaged(store, "budget_accounts");
      const std::int64_t account = rows.integer(0);
      const std::int64_t amount = rows.integer(1);
      const std::int64_t proposal = rows.integer(2);
      // The ranges are tested on the 64-bit values, before the casts below could cut them to a
      // wrong but plausible number.
      if (!isAccount(account) || !fitsMoney(amount) || !fitsMoney(proposal)) {
        return damaged(store, "budget_accounts");
      }
      read.accounts.push_back({static_cast<std::int16_t>(account),
                               static_cast<Money>(amount),
                               {},
                               static_cast<Money>(proposal)});
    }
  }
  CompanionStatement rows =
      store.prepare("SELECT account, month, amount FROM budget_months ORDER BY account, month");
  if (!rows.ok()) return store.failure("Talousarvion lukeminen epäonnistui."_w);
  for (CompanionStatement::Step step; (step = rows.step()) != CompanionStatement::Step::Done;) {
    if (step == CompanionStatement::Step::Failed) return damaged(store, "budget_months");
    const std::int64_t account = rows.integer(0);
    const std::int64_t month = rows.integer(1);
    const std::int64_t amount = rows.integer(2);
    // The comparison is made on the wide number: 65537 finds nothing here, whereas cast to 16 bits
    // first it would pass for account 1.
    const auto found =
        std::find_if(read.accounts.begin(), read.accounts.end(),
                     [account](const AccountBudget& entry) { return entry.account == account; });
    // Rows come in month order, so the next month must be one more than the count held: after 1
    // and 2, a row for month 4 fails against 3. A month of an account missing from budget_accounts
    // fails too, as does a 25th month.
    AccountBudget* entry = found != read.accounts.end() ? &*found : nullptr;
    // The months are kept from 1 up without gaps, as they were written.
    if (entry == nullptr || !fitsMoney(amount) ||
        month != static_cast<std::int64_t>(entry->months.size()) + 1 ||
        entry->months.size() >= budget::kLargestBudgetMonths) {
      return damaged(store, "budget_months");
    }
    entry->months.push_back(static_cast<Money>(amount));
  }
  for (const AccountBudget& entry : read.accounts) {
    if (entry.months.empty()) continue;
    // The months must add up to the account's amount, as 50000, 60000 and 40000 do to 150000; the
    // sum is 64-bit so that it can be compared before any narrowing.
    std::int64_t sum = 0;
    for (const Money month : entry.months) sum += month;
    if (sum != entry.amount) return damaged(store, "budget_months");
  }
  return read;
}

// Both tables are emptied and refilled, so accounts no longer in the budget disappear. The amounts
// are not checked here: the caller must keep amount equal to the sum of the months, or the next
// readBudget reports damage.
Result<> writeBudget(CompanionStore& store, const Budget& budget) {
  return store.transaction([&budget](CompanionStore& db) {
    if (!db.execute("DELETE FROM budget_months; DELETE FROM budget_accounts;")) return false;
    CompanionStatement accounts =
        db.prepare("INSERT INTO budget_accounts(account, amount, proposal) VALUES (?, ?, ?)");
    CompanionStatement months =
        db.prepare("INSERT INTO budget_months(account, month, amount) VALUES (?, ?, ?)");
    for (const AccountBudget& entry : budget.accounts) {
      if (!keeps(entry)) continue;
      if (!accounts.bind(1, std::int64_t{entry.account})
               .bind(2, std::int64_t{entry.amount})
               .bind(3, std::int64_t{entry.proposal})
               .run()) {
        return false;
      }
      std::int64_t month = 0;
      // Months are numbered from 1 in vector order, the sequence readBudget insists on.
      for (const Money amount : entry.months) {
        if (!months.bind(1, std::int64_t{entry.account})
                 .bind(2, ++month)
                 .bind(3, std::int64_t{amount})
                 .run()) {
          return false;
        }
      }
    }
    return true;
  });
}

namespace {

// A whole number of the carried text, none past its limit.
std::optional<std::int64_t> numberOf(std::string_view text, std::int64_t largest) {
  // The sign is taken off first, so largest limits the size of negative numbers as well. Ten
  // digits at most keep the running value far inside 64 bits; an empty text or a lone minus gives
  // nothing.
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > largest) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

// With start 12345 and proposals of 150000 on account 3000 and 80000 on 4000, the result is
// "12345|3000=150000,4000=80000". Amounts and months of the current period are not carried.
std::string carriedBudgetText(const Budget& budget, PackedDate start) {
  std::string entries;
  for (const AccountBudget& entry : budget.accounts) {
    if (entry.proposal == 0) continue;
    if (!entries.empty()) entries += ",";
    entries += std::to_string(entry.account) + "=" + std::to_string(entry.proposal);
  }
  if (entries.empty()) return {};
  return std::to_string(start) + "|" + entries;
}

std::optional<Budget> carriedBudget(std::string_view text, PackedDate start) {
  const std::size_t bar = text.find('|');
  // An unreadable start gives an empty optional, which compares unequal to any date and is refused
  // like a wrong one.
  if (bar == std::string_view::npos || numberOf(text.substr(0, bar), 65535) != start) {
    return std::nullopt;
  }
  Budget carried;
  text.remove_prefix(bar + 1);
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    // The text shrinks by one entry and its comma per round, which ends the loop; the last entry
    // has no comma and takes the rest.
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::optional<std::int64_t> account = numberOf(entry.substr(0, equals), 32767);
    const std::optional<std::int64_t> amount = numberOf(entry.substr(equals + 1), kMoneyMax);
    // A repeated account is refused here because accountBudget would return the existing entry and
    // the second amount would overwrite the first. One bad entry rejects the whole text.
    if (!account || *account < 1 || !amount || *amount < -kMoneyMax ||
        findAccountBudget(carried, static_cast<std::int16_t>(*account)) != nullptr) {
      return std::nullopt;
    }
    budget::accountBudget(carried, static_cast<std::int16_t>(*account)).amount =
        static_cast<Money>(*amount);
  }
  return carried;
}

}  // namespace tilivakka
