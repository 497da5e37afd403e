// The budget table's refresh after a typed amount, the program's own work without drawing: the
// amount read, the column figured again through the association statement's groups and the
// rows updated, on the widest chart and on the largest typical one.
// tilivakka_budget_benchmark [benchmark flags]
// The books are generated as tilivakka_generate_books writes max and wide.

#include <benchmark/benchmark.h>

#include <string>

#include "budget/budget_editor.h"
#include "support/book_generator.h"

namespace tilivakka {
namespace {

using testing::AccountNumbering;
using testing::BookGeneratorSettings;

constexpr PeriodDates kYear2024{packDate(1, 1, 2024), packDate(31, 12, 2024)};

const Book& maxBook() {
  static const Book book = testing::generateBook(BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords});
  return book;
}

// 1000 sum accounts over 32767 accounts: the most groups a chart can have against the most
// lines.
const Book& wideBook() {
  static const Book book =
      testing::generateBook(BookGeneratorSettings{.seed = 2,
                                                  .accounts = kMaxRecords,
                                                  .sumAccounts = 1000,
                                                  .receipts = kMaxRecords,
                                                  .numbering = AccountNumbering::Consecutive});
  return book;
}

void typedAmount(benchmark::State& state, const char* name) {
  const Book& book = std::string(name) == "wide" ? wideBook() : maxBook();
  Result<budget::BudgetEditor> opened =
      budget::BudgetEditor::open(book, {}, kYear2024, packDate(30, 6, 2024));
  if (!opened) {
    state.SkipWithError("the realisation refused the book");
    return;
  }
  budget::BudgetEditor& editor = opened.value();
  // A line in the middle of the table, so that totals above and below it change.
  std::size_t row = editor.rows().size() / 2;
  while (row < editor.rows().size() && !editor.editable(row, budget::BudgetColumn::Budget)) ++row;
  if (row == editor.rows().size()) {
    state.SkipWithError("no account line");
    return;
  }
  const std::string amounts[] = {"1500,00", "1250,50"};
  int typed = 0;
  for (auto _ : state) {
    if (!editor.setAmount(row, budget::BudgetColumn::Budget, amounts[typed++ % 2])) {
      state.SkipWithError("the amount was refused");
      return;
    }
    benchmark::DoNotOptimize(editor.rows().data());
  }
  state.counters["lines"] = static_cast<double>(editor.rows().size());
}

BENCHMARK_CAPTURE(typedAmount, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(typedAmount, wide, "wide")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
