// The next period from the largest books, as "Uusi tilikausi" and --next-period make it: the
// new book from the calculated one, and the bytes of its file.
// tilivakka_year_end_benchmark [benchmark flags]
// The books are generated as tilivakka_generate_books writes max and wide, then calculated.

#include <benchmark/benchmark.h>

#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "support/book_generator.h"
#include "yearend/next_period.h"

namespace tilivakka {
namespace {

using testing::AccountNumbering;
using testing::BookGeneratorSettings;

Book calculated(const BookGeneratorSettings& settings) {
  Book book = testing::generateBook(settings);
  if (!checkOpeningBalances(book) || !calculateBalances(book)) std::abort();
  return book;
}

const Book& bookNamed(const std::string& name) {
  static const Book max = calculated(BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords});
  static const Book wide =
      calculated(BookGeneratorSettings{.seed = 2,
                                       .accounts = kMaxRecords,
                                       .sumAccounts = 1000,
                                       .receipts = kMaxRecords,
                                       .numbering = AccountNumbering::Consecutive});
  return name == "wide" ? wide : max;
}

// The last capital account, so that the lookup walks the chart.
std::int16_t lastCapitalAccount(const Book& book) {
  return book.accounts[capitalAccountSlots(book).back()].number;
}

void nextPeriod(benchmark::State& state, const char* name) {
  const Book& book = bookNamed(name);
  const std::int16_t capital = lastCapitalAccount(book);
  for (auto _ : state) {
    Result<Book> next = nextPeriodBook(book, {"1.1.2025", "31.12.2025", capital});
    if (!next) state.SkipWithError("refused");
    benchmark::DoNotOptimize(next.value().accounts.all().data());
  }
}

void nextPeriodFile(benchmark::State& state, const char* name) {
  const Book& book = bookNamed(name);
  const std::int16_t capital = lastCapitalAccount(book);
  for (auto _ : state) {
    Result<Book> next = nextPeriodBook(book, {"1.1.2025", "31.12.2025", capital});
    if (!next) state.SkipWithError("refused");
    const std::string bytes = formatBookFile(next.value(), BookFileContent::WholeBook);
    benchmark::DoNotOptimize(bytes.data());
  }
}

BENCHMARK_CAPTURE(nextPeriod, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextPeriod, wide, "wide")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextPeriodFile, wide, "wide")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
