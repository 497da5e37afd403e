// The views' own work on the largest books, without drawing: balances, the receipt list with
// its search and order, one account's postings, and the refresh after a stored receipt.
// tilivakka_views_benchmark [benchmark flags]
// The books are generated as tilivakka_generate_books writes max and wide. After the benchmarks
// the program prints the rows' memory against the book's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/general_ledger_report.h"
#include "support/book_generator.h"
#include "views/account_postings.h"
#include "views/balances.h"
#include "views/receipt_list.h"

namespace tilivakka {
namespace {

using testing::AccountNumbering;
using testing::BookGeneratorSettings;

// The books of tilivakka_generate_books, made once.
const Book& maxBook() {
  static const Book book = testing::generateBook(BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords});
  return book;
}

const Book& wideBook() {
  static const Book book =
      testing::generateBook(BookGeneratorSettings{.seed = 2,
                                                  .accounts = kMaxRecords,
                                                  .sumAccounts = 1000,
                                                  .receipts = kMaxRecords,
                                                  .numbering = AccountNumbering::Consecutive});
  return book;
}

const Book& bookNamed(const char* name) {
  return std::string(name) == "wide" ? wideBook() : maxBook();
}

// The slot of the account with the most posting lines.
int busiestAccount(const Book& book) {
  const LedgerIndex index(book);
  int busiest = 1;
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (index.postingCount(i) > index.postingCount(busiest)) busiest = i;
  }
  return busiest;
}

void balances(benchmark::State& state, const char* name) {
  const Book& book = bookNamed(name);
  for (auto _ : state) {
    const Result<Balances> figures = balancesOf(book);
    if (!figures) {
      state.SkipWithError("the calculation refused the book");
      break;
    }
    benchmark::DoNotOptimize(figures.value().rows.data());
  }
}

// What opening the list costs: the rows made from the book and handed to the list.
void receiptListOpened(benchmark::State& state) {
  const Book& book = maxBook();
  for (auto _ : state) {
    ReceiptList list;
    list.setRows(receiptRows(book));
    benchmark::DoNotOptimize(list.rowCount());
  }
}

// A line's amount and account of a receipt in the middle of the book, as a user would type them.
std::string amountOfMaxBook() {
  const Kirjaus& receipt = maxBook().receipts[maxBook().receiptCount() / 2];
  return formatMoney(receipt.debit[0] != 0 ? receipt.debit[0] : receipt.credit[0]);
}

std::string accountOfMaxBook() {
  return std::to_string(maxBook().receipts[maxBook().receiptCount() / 2].account[0]);
}

enum class Typed { Word, Nothing, Amount, DateRange, ThreeTerms };

std::string searchOf(Typed typed) {
  switch (typed) {
    case Typed::Word:
      return "jäsenmaksu";
    case Typed::Nothing:
      return "zzzzz";
    case Typed::Amount:
      return amountOfMaxBook();
    case Typed::DateRange:
      return "1.3.2024-31.3.2024";
    case Typed::ThreeTerms:
      return "pankin 1.1.2024-30.6.2024 " + accountOfMaxBook();
  }
  return {};
}

// One keystroke in the search field: the whole search read again and every row tested.
void keystroke(benchmark::State& state, Typed typed) {
  ReceiptList list;
  list.setRows(receiptRows(maxBook()));
  const std::string search = searchOf(typed);  // UTF-8, as the field gives it
  for (auto _ : state) {
    list.setSearch(search);
    benchmark::DoNotOptimize(list.rowCount());
  }
  state.counters["shown"] = list.rowCount();
}

void sortByText(benchmark::State& state) {
  ReceiptList list;
  list.setRows(receiptRows(maxBook()));
  bool descending = false;
  for (auto _ : state) {
    list.sortBy(ReceiptColumn::Text, descending = !descending);
    benchmark::DoNotOptimize(list.rowCount());
  }
}

void busiestAccountsPostings(benchmark::State& state, const char* name) {
  const Book& book = bookNamed(name);
  const int slot = busiestAccount(book);
  for (auto _ : state) {
    const AccountPostings postings = accountPostings(book, slot);
    benchmark::DoNotOptimize(postings.postings.data());
  }
  state.counters["postings"] = static_cast<double>(accountPostings(book, slot).postings.size());
}

// After "OK" in the receipt dialog the open views follow the book: the list's rows made again
// with its search and order kept, and the balances calculated again.
void refreshAfterStoredReceipt(benchmark::State& state, const char* name) {
  Book book = bookNamed(name);
  ReceiptList list;
  list.setRows(receiptRows(book));
  list.sortBy(ReceiptColumn::Date, true);
  list.setSearch(windows1252ToUtf8("pankin"_w));
  Kirjaus& stored = book.receipts[book.receiptCount() / 2];
  bool again = false;
  for (auto _ : state) {
    state.PauseTiming();
    stored.text = (again = !again) ? "Pankin palvelumaksu, korjattu" : "Pankin palvelumaksu";
    state.ResumeTiming();
    list.setRows(receiptRows(book));
    const Result<Balances> figures = balancesOf(book);
    if (!figures) {
      state.SkipWithError("the calculation refused the book");
      break;
    }
    benchmark::DoNotOptimize(figures.value().rows.data());
    benchmark::DoNotOptimize(list.rowCount());
  }
}

BENCHMARK_CAPTURE(balances, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(balances, wide, "wide")->Unit(benchmark::kMillisecond);
BENCHMARK(receiptListOpened)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, word, Typed::Word)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, nothing, Typed::Nothing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, amount, Typed::Amount)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, dateRange, Typed::DateRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, threeTerms, Typed::ThreeTerms)->Unit(benchmark::kMillisecond);
BENCHMARK(sortByText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busiestAccountsPostings, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busiestAccountsPostings, wide, "wide")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refreshAfterStoredReceipt, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refreshAfterStoredReceipt, wide, "wide")->Unit(benchmark::kMillisecond);

// The bytes a text, a vector or a row holds beyond its own object.
std::size_t heapBytes(const std::string& text) {
  return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}
template <class T>
std::size_t heapBytes(const std::vector<T>& values) {
  return values.capacity() * sizeof(T);
}

void printMemory() {
  const Book& book = maxBook();
  const std::vector<ReceiptRow> rows = receiptRows(book);
  std::size_t rowBytes = rows.capacity() * sizeof(ReceiptRow);
  for (const ReceiptRow& row : rows) {
    rowBytes += heapBytes(row.text) + heapBytes(row.accounts) + heapBytes(row.amounts);
  }
  // The list's own orders: every row, and those shown.
  rowBytes += 2 * rows.size() * sizeof(std::size_t);
  const std::size_t receiptBytes = book.receipts.all().size() * sizeof(Kirjaus);
  std::printf(
      "\nreceipt list of max: %zu rows, %.2f MiB (allocations not counted) against the "
      "book's receipts %.2f MiB: %.2f times\n",
      rows.size(), rowBytes / 1048576.0, receiptBytes / 1048576.0,
      static_cast<double>(rowBytes) / static_cast<double>(receiptBytes));

  const Result<Balances> balances = balancesOf(wideBook());
  if (!balances) return;
  std::size_t balanceBytes = balances.value().rows.capacity() * sizeof(BalanceRow);
  for (const BalanceRow& row : balances.value().rows) balanceBytes += heapBytes(row.name);
  const std::size_t accountBytes = wideBook().accounts.all().size() * sizeof(Tili);
  std::printf(
      "balances of wide: %zu rows, %.2f MiB against the book's accounts %.2f MiB: %.2f "
      "times\n",
      balances.value().rows.size(), balanceBytes / 1048576.0, accountBytes / 1048576.0,
      static_cast<double>(balanceBytes) / static_cast<double>(accountBytes));
}

}  // namespace
}  // namespace tilivakka

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 64;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tilivakka::printMemory();
  return 0;
}
