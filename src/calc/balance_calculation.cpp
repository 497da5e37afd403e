#include "calc/balance_calculation.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/account_slots.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr std::string_view kReceiptCaption = "Kuittitiedot";

Refusal stop(std::string text, std::string_view caption = kReceiptCaption) {
  return Refusal{std::move(text), std::string(caption), MessageIcon::Stop};
}

std::string receiptPrefix(const Kirjaus& receipt) {
  return std::string("Kuitissa ") + std::to_string(receipt.entryNumber) + "/" +
         std::to_string(receipt.receiptNumber) + ": " + receipt.text.str();
}

std::string accountLabel(const Tili& account) {
  return std::to_string(account.number) + " " + account.name.str();
}

bool addChecked(Money& balance, Money amount) {
  const std::int64_t sum = std::int64_t{balance} + amount;
  if (!fitsMoney(sum)) return false;
  balance = static_cast<Money>(sum);
  return true;
}

Result<void> postReceipts(Book& book, const AccountSlots& index) {
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (line.empty()) continue;
      const int slot = index.find(line.account);
      if (slot == 0) {
        return stop(receiptPrefix(receipt) + std::string("\non käytetty tuntematonta tiliä!"_w));
      }
      Tili& account = book.accounts[slot];
      if (account.hasType(AccountType::Sum) || account.hasType(AccountType::Result)) {
        return stop(receiptPrefix(receipt) +
                    "\non kirjattu tapahtuma\nsummatilille tai tulostilille!");
      }
      if (!addChecked(account.balanceDebit, line.debit) ||
          !addChecked(account.balanceCredit, line.credit)) {
        return stop(receiptPrefix(receipt) + "\ntilin " + accountLabel(account) +
                    " saldo kasvaa liian suureksi!");
      }
    }
  }
  return {};
}

// The figures a sum account totals, exact in 64 bits: four for its balances, two for the
// period's movements.
template <std::size_t N>
struct Totals {
  std::array<std::int64_t, N> field{};
  void add(const Totals& other) {
    for (std::size_t i = 0; i < N; ++i) field[i] += other.field[i];
  }
  void subtract(const Totals& other) {
    for (std::size_t i = 0; i < N; ++i) field[i] -= other.field[i];
  }
};

// Totals by account number over the accounts added so far.
template <std::size_t N>
class TotalsByNumber {
 public:
  TotalsByNumber() : tree_(kSize + 1) {}
  void add(std::int16_t number, const Totals<N>& totals) {
    for (std::size_t i = position(number); i <= kSize; i += i & (0 - i)) tree_[i].add(totals);
  }
  /// The totals of the accounts numbered from `from` up.
  Totals<N> from(std::int16_t from) const {
    Totals<N> all = below(kSize);
    all.subtract(below(position(from) - 1));
    return all;
  }

 private:
  static constexpr std::size_t kSize = 65536;
  static std::size_t position(std::int16_t number) {
    return static_cast<std::size_t>(number + 32768) + 1;
  }
  Totals<N> below(std::size_t i) const {
    Totals<N> sum;
    for (; i > 0; i -= i & (0 - i)) sum.add(tree_[i]);
    return sum;
  }
  std::vector<Totals<N>> tree_;
};

// The slots of the sum accounts in table order, and whether the chart is in number order.
struct SumAccounts {
  std::vector<int> slots;
  bool ordered = true;
};

SumAccounts sumAccountsOf(const Book& book) {
  SumAccounts sums;
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (book.accounts[i].hasType(AccountType::Sum)) sums.slots.push_back(i);
    if (i > 1 && book.accounts[i].number < book.accounts[i - 1].number) sums.ordered = false;
  }
  return sums;
}

// In a chart in number order, the run of slots a sum account's range holds: 0-based, from `from`
// up to but not including `to`; empty when to <= from.
struct SlotRun {
  int from = 0;
  int to = 0;
};

SlotRun rangeSlots(const Book& book, const Tili& sum) {
  const auto accounts = book.accounts.all();
  const auto from = std::lower_bound(
      accounts.begin(), accounts.end(), sum.rangeStart,
      [](const Tili& account, std::int16_t number) { return account.number < number; });
  const auto to = std::upper_bound(
      accounts.begin(), accounts.end(), sum.rangeEnd,
      [](std::int16_t number, const Tili& account) { return number < account.number; });
  return {static_cast<int>(from - accounts.begin()), static_cast<int>(to - accounts.begin())};
}

// In a chart in number order, as the program always keeps it, a range is one run of slots:
// running totals over the slots give each sum account's figures at once. figuresOf(slot) gives
// the figures of the account in a slot.
template <std::size_t N, class Figures>
std::vector<Totals<N>> totalsInOrderedChart(const Book& book, const std::vector<int>& sums,
                                            const Figures& figuresOf) {
  const int count = book.accountCount();
  std::vector<Totals<N>> running(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    running[i] = running[i - 1];
    if (!book.accounts[i].hasType(AccountType::Sum)) running[i].add(figuresOf(i));
  }
  std::vector<Totals<N>> totals;
  totals.reserve(sums.size());
  for (const int s : sums) {
    const SlotRun run = rangeSlots(book, book.accounts[s]);
    Totals<N> range;
    if (run.from < run.to) {
      range = running[static_cast<std::size_t>(run.to)];
      range.subtract(running[static_cast<std::size_t>(run.from)]);
    }
    totals.push_back(range);
  }
  return totals;
}

// A chart out of order (possible only from a file) stops a sum account's walk at the first
// slot above its range, wherever that lies: the accounts walked are swept once, in the order
// of the sum accounts' stops, into totals by number.
template <std::size_t N, class Figures>
std::vector<Totals<N>> totalsInUnorderedChart(const Book& book, const std::vector<int>& sums,
                                              const Figures& figuresOf) {
  const int count = book.accountCount();
  // The walk for S stops at the first slot whose number exceeds rangeEnd: the first slot where
  // the running maximum of the numbers does.
  std::vector<std::int16_t> runningMaximum(static_cast<std::size_t>(count));
  std::int16_t highest = std::numeric_limits<std::int16_t>::min();
  for (int i = 1; i <= count; ++i) {
    highest = std::max(highest, book.accounts[i].number);
    runningMaximum[static_cast<std::size_t>(i - 1)] = highest;
  }
  std::vector<std::pair<int, std::size_t>> stops;  // (first slot not walked, index in sums)
  stops.reserve(sums.size());
  for (std::size_t k = 0; k < sums.size(); ++k) {
    const auto stop = std::upper_bound(runningMaximum.begin(), runningMaximum.end(),
                                       book.accounts[sums[k]].rangeEnd);
    stops.emplace_back(static_cast<int>(stop - runningMaximum.begin()) + 1, k);
  }
  std::sort(stops.begin(), stops.end());

  TotalsByNumber<N> walked;
  std::vector<Totals<N>> totals(sums.size());
  int added = 1;
  for (const auto& [stop, k] : stops) {
    for (; added < stop; ++added) {
      const Tili& a = book.accounts[added];
      if (!a.hasType(AccountType::Sum)) walked.add(a.number, figuresOf(added));
    }
    totals[k] = walked.from(book.accounts[sums[k]].rangeStart);
  }
  return totals;
}

// A sum account takes every account that is not a Sum, from slot 1 on, up to the first account
// above its range, and among them those from its range's start; sum accounts take nothing from
// each other, so their order does not matter. The totals are given in the order of sums.slots.
template <std::size_t N, class Figures>
std::vector<Totals<N>> rangeTotals(const Book& book, const SumAccounts& sums,
                                   const Figures& figuresOf) {
  return sums.ordered ? totalsInOrderedChart<N>(book, sums.slots, figuresOf)
                      : totalsInUnorderedChart<N>(book, sums.slots, figuresOf);
}

// Puts each sum account's totals (in the order of sumSlots) on it; refused at the first that
// does not fit Money.
Result<void> storeSumTotals(Book& book, const std::vector<int>& sumSlots,
                            const std::vector<Totals<4>>& totals) {
  for (std::size_t k = 0; k < sumSlots.size(); ++k) {
    Tili& sum = book.accounts[sumSlots[k]];
    const Totals<4>& range = totals[k];
    if (!std::all_of(range.field.begin(), range.field.end(), fitsMoney)) {
      return stop(std::string("Summatilin ") + accountLabel(sum) +
                  "\nsummat kasvavat liian suuriksi!");
    }
    sum.openingDebit = static_cast<Money>(range.field[0]);
    sum.openingCredit = static_cast<Money>(range.field[1]);
    sum.balanceDebit = static_cast<Money>(range.field[2]);
    sum.balanceCredit = static_cast<Money>(range.field[3]);
  }
  return {};
}

Result<void> totalSumAccounts(Book& book) {
  const SumAccounts sums = sumAccountsOf(book);
  if (sums.slots.empty()) return {};
  const std::vector<Totals<4>> totals = rangeTotals<4>(book, sums, [&book](int slot) {
    const Tili& account = book.accounts[slot];
    return Totals<4>{
        {account.openingDebit, account.openingCredit, account.balanceDebit, account.balanceCredit}};
  });
  return storeSumTotals(book, sums.slots, totals);
}

// Nets one side against the other; false when the net does not fit Money.
bool netBalance(std::int64_t net, Tili& account) {
  if (net > 0) {
    if (net > kMoneyMax) return false;
    account.balanceDebit = static_cast<Money>(net);
    account.balanceCredit = 0;
  } else {
    if (-net > kMoneyMax) return false;
    account.balanceDebit = 0;
    account.balanceCredit = static_cast<Money>(-net);
  }
  return true;
}

}  // namespace

Result<void> checkOpeningBalances(const Book& book) {
  int resultAccounts = 0;
  std::int64_t total = 0;  // exact: a total that wrapped to zero would pass unbalanced books
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (account.hasType(AccountType::Result)) ++resultAccounts;
    if (!account.hasType(AccountType::Sum)) {
      total += std::int64_t{account.openingDebit} - account.openingCredit;
    }
  }
  if (resultAccounts != 1) {
    return stop(
        std::string("Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten."_w),
        "Tulostili");
  }
  if (total != 0) {
    return stop(std::string("Tilien alkusaldot eivät ole tasan!\nVirhe on "_w) +
                    formatMoney(total) + " mk.",
                "Alkusaldot");
  }
  return {};
}

namespace {

// Nets every account, the sum accounts with their totals, and puts the result on the result
// account, as the steps after posting do one by one: in a chart in number order, the one pass
// that gathers the running totals also nets each account once its figures are in them, so that
// a wide chart is read twice instead of five times. A refusal is the one the steps would give:
// the first sum account whose totals do not fit, else the first account whose net does not.
Result<void> totalAndNetOrderedChart(Book& book, const std::vector<int>& sumSlots, int resultSlot) {
  const int count = book.accountCount();
  // Each sum account's range is a run of slots: the running totals are wanted after slot from
  // and after slot to, nowhere else.
  struct Boundary {
    int slot;         // the totals of slots 1..slot
    std::size_t sum;  // index in sumSlots
    bool end;
  };
  std::vector<Boundary> boundaries;
  boundaries.reserve(sumSlots.size() * 2);
  for (std::size_t k = 0; k < sumSlots.size(); ++k) {
    const SlotRun run = rangeSlots(book, book.accounts[sumSlots[k]]);
    boundaries.push_back({run.from, k, false});
    boundaries.push_back({std::max(run.from, run.to), k, true});
  }
  std::sort(boundaries.begin(), boundaries.end(),
            [](const Boundary& a, const Boundary& b) { return a.slot < b.slot; });
  std::vector<Totals<4>> ranges(sumSlots.size());

  Totals<4> running;
  std::size_t next = 0;
  const auto record = [&](int slot) {
    for (; next < boundaries.size() && boundaries[next].slot == slot; ++next) {
      Totals<4>& range = ranges[boundaries[next].sum];
      if (boundaries[next].end) {
        range.add(running);
      } else {
        range.subtract(running);
      }
    }
  };
  record(0);
  int failedNet = 0;  // the first slot whose net does not fit; 0 for none
  std::int64_t result = 0;
  for (int i = 1; i <= count; ++i) {
    Tili& account = book.accounts[i];
    if (!account.hasType(AccountType::Sum)) {
      running.add(Totals<4>{{account.openingDebit, account.openingCredit, account.balanceDebit,
                             account.balanceCredit}});
      const std::int64_t net = std::int64_t{account.balanceDebit} - account.balanceCredit;
      if (!netBalance(net, account) && failedNet == 0) failedNet = i;
      if (account.hasType(AccountType::Income) || account.hasType(AccountType::Expense)) {
        result -= net;
      }
    }
    record(i);
  }

  if (Result<void> stored = storeSumTotals(book, sumSlots, ranges); !stored) return stored;
  for (const int slot : sumSlots) {
    Tili& sum = book.accounts[slot];
    if (!netBalance(std::int64_t{sum.balanceDebit} - sum.balanceCredit, sum) &&
        (failedNet == 0 || slot < failedNet)) {
      failedNet = slot;
    }
  }
  if (failedNet != 0) {
    return stop(std::string("Tilin ") + accountLabel(book.accounts[failedNet]) +
                "\nsaldo on liian suuri!");
  }
  // A profit stands on the debit side of the result account.
  if (resultSlot != 0 && !netBalance(result, book.accounts[resultSlot])) {
    return stop(std::string("Tilikauden tulos on liian suuri\ntulostilille ") +
                accountLabel(book.accounts[resultSlot]) + "!");
  }
  return {};
}

}  // namespace

Result<void> calculateBalances(Book& book) {
  SumAccounts sums;
  int resultSlot = 0;
  AccountSlots index;
  for (int i = 1; i <= book.accountCount(); ++i) {
    Tili& account = book.accounts[i];
    index.add(account.number, i);
    account.postingCount = 0;
    if (account.hasType(AccountType::Sum)) {
      sums.slots.push_back(i);
    } else {
      account.balanceDebit = account.openingDebit;
      account.balanceCredit = account.openingCredit;
    }
    if (resultSlot == 0 && account.hasType(AccountType::Result)) resultSlot = i;
    if (i > 1 && account.number < book.accounts[i - 1].number) sums.ordered = false;
  }
  if (Result<void> posted = postReceipts(book, index); !posted) return posted;
  if (sums.ordered) {
    if (Result<void> done = totalAndNetOrderedChart(book, sums.slots, resultSlot); !done) {
      return done;
    }
    book.balancesCalculated = true;
    return {};
  }
  if (Result<void> totalled = totalSumAccounts(book); !totalled) return totalled;

  // The result: credits minus debits over income and expense accounts, opening figures included.
  std::int64_t result = 0;
  for (int i = 1; i <= book.accountCount(); ++i) {
    Tili& account = book.accounts[i];
    const std::int64_t net = std::int64_t{account.balanceDebit} - account.balanceCredit;
    if (!netBalance(net, account)) {
      return stop(std::string("Tilin ") + accountLabel(account) + "\nsaldo on liian suuri!");
    }
    if (account.hasType(AccountType::Income) || account.hasType(AccountType::Expense)) {
      result -= net;
    }
  }
  // A profit stands on the debit side of the result account.
  if (resultSlot != 0 && !netBalance(result, book.accounts[resultSlot])) {
    return stop(std::string("Tilikauden tulos on liian suuri\ntulostilille ") +
                accountLabel(book.accounts[resultSlot]) + "!");
  }

  book.balancesCalculated = true;
  return {};
}

std::vector<PeriodMovement> periodMovements(const Book& book) {
  std::vector<PeriodMovement> movements(static_cast<std::size_t>(book.accountCount()) + 1);
  const AccountSlots index(book);
  for (const Kirjaus& receipt : book.receipts.all()) {
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (line.empty()) continue;
      PeriodMovement& movement = movements[static_cast<std::size_t>(index.find(line.account))];
      movement.debit += line.debit;
      movement.credit += line.credit;
    }
  }
  // Lines of accounts the chart lacks gathered in element 0: the calculation refuses them.
  movements[0] = {};
  const SumAccounts sums = sumAccountsOf(book);
  if (sums.slots.empty()) return movements;
  const std::vector<Totals<2>> totals = rangeTotals<2>(book, sums, [&movements](int slot) {
    const PeriodMovement& movement = movements[static_cast<std::size_t>(slot)];
    return Totals<2>{{movement.debit, movement.credit}};
  });
  for (std::size_t k = 0; k < sums.slots.size(); ++k) {
    movements[static_cast<std::size_t>(sums.slots[k])] = {totals[k].field[0], totals[k].field[1]};
  }
  return movements;
}

Message calculationDoneMessage() {
  return Message{"Kuittien kirjaukset on laskettu onnistuneesti tileille.",
                 std::string(kReceiptCaption), MessageIcon::Information};
}

}  // namespace tilivakka
