// The association statements' lines on the largest books, each beside itself as the previous
// period, so that every account is matched: the sections found among the sum accounts, the
// accounts merged by number and the totals, without drawing.
// tilivakka_statements_benchmark [benchmark flags]
// The books are generated as tilivakka_generate_books writes max and wide.

#include <benchmark/benchmark.h>

#include <string>

#include "calc/balance_calculation.h"
#include "reports/association_statement.h"
#include "support/book_generator.h"

namespace tilivakka {
namespace {

using testing::AccountNumbering;
using testing::BookGeneratorSettings;

Book calculated(Book book) {
  if (!calculateBalances(book).ok()) book.balancesCalculated = false;
  return book;
}

const Book& maxBook() {
  static const Book book = calculated(testing::generateBook(BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords}));
  return book;
}

// 1000 sum accounts over 32767 accounts: the most sections a chart can have against the most
// accounts.
const Book& wideBook() {
  static const Book book = calculated(
      testing::generateBook(BookGeneratorSettings{.seed = 2,
                                                  .accounts = kMaxRecords,
                                                  .sumAccounts = 1000,
                                                  .receipts = kMaxRecords,
                                                  .numbering = AccountNumbering::Consecutive}));
  return book;
}

void statementLines(benchmark::State& state, const char* name, AssociationStatementKind kind) {
  const Book& book = std::string(name) == "wide" ? wideBook() : maxBook();
  if (!book.balancesCalculated) {
    state.SkipWithError("the calculation refused the book");
    return;
  }
  std::size_t lines = 0;
  for (auto _ : state) {
    const AssociationStatement statement = associationStatement(book, &book, kind);
    lines = statement.lines.size();
    benchmark::DoNotOptimize(statement.lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK_CAPTURE(statementLines, incomeOfMax, "max", AssociationStatementKind::IncomeStatement)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(statementLines, balanceOfMax, "max", AssociationStatementKind::BalanceSheet)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(statementLines, incomeOfWide, "wide", AssociationStatementKind::IncomeStatement)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(statementLines, balanceOfWide, "wide", AssociationStatementKind::BalanceSheet)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
