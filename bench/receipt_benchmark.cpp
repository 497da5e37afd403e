// Renumbering the largest book against a bubble sort with an early stop on the same tables, and
// entering one receipt into a book that is one short of the format's limit:
// tilivakka_receipt_benchmark [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "app/file_commands.h"
#include "app/main_window_procedure.h"
#include "platform/script/script_platform.h"
#include "receipts/receipt_dialog.h"
#include "receipts/renumbering.h"
#include "resources/resources.h"

namespace tilivakka {
namespace {

enum class Order { Random, Reverse };

// 32767 receipts over one year's days, in random order or newest first.
Book receiptsInOrder(Order order) {
  Book book;
  std::mt19937 random(2026);
  for (int i = 1; i <= kMaxRecords; ++i) {
    Kirjaus& receipt = book.receipts.emplace_back(static_cast<std::int16_t>(i));
    const int day = order == Order::Random ? static_cast<int>(random() % 365)
                                           : 364 - (i - 1) * 365 / kMaxRecords;
    receipt.date = packDate(day % 28 + 1, day / 28 % 12 + 1, 2026);
  }
  return book;
}

// The reference order: a bubble sort with an early stop on the signed dates.
void bubbleSortByDate(Book& book) {
  int n = book.receiptCount();
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    --n;
    for (int j = 1; j <= n; ++j) {
      if (static_cast<std::int16_t>(book.receipts[j].date) >
          static_cast<std::int16_t>(book.receipts[j + 1].date)) {
        std::swap(book.receipts[j], book.receipts[j + 1]);
        exchanged = true;
      }
    }
  }
}

class AgreeingWindow final : public platform::Window {
 public:
  platform::MessageAnswer messageBox(std::string_view, std::string_view, platform::MessageIcon,
                                     platform::MessageButtons) override {
    return platform::MessageAnswer::Ok;
  }
  void setCursor(platform::CursorShape) override {}
};

void renumber(benchmark::State& state, Order order) {
  const Book unsorted = receiptsInOrder(order);
  AgreeingWindow window;
  for (auto _ : state) {
    state.PauseTiming();
    Book book = unsorted;
    state.ResumeTiming();
    renumberReceipts(book, window);
    benchmark::DoNotOptimize(book.receipts.data());
  }
}

void bubbleSort(benchmark::State& state, Order order) {
  const Book unsorted = receiptsInOrder(order);
  for (auto _ : state) {
    state.PauseTiming();
    Book book = unsorted;
    state.ResumeTiming();
    bubbleSortByDate(book);
    benchmark::DoNotOptimize(book.receipts.data());
  }
}

// One receipt typed into the dialog and stored with "OK", the book holding 32766 already.
void enterReceipt(benchmark::State& state) {
  platform::Script script([](const std::string& problem) {
    std::fprintf(stderr, "%s\n", problem.c_str());
  });
  platform::ScriptPlatform platform(script);
  ProgramState programState;
  MainWindowProcedure procedure(programState, platform, SettingsFile("/dev/null"),
                                summaryFont(96));
  platform::MainWindow& window = platform.createMainWindow({"", 0, 0, 630, 350, {}, {}}, procedure);
  procedure.attach(window);
  Book& book = programState.book;
  Tili& cash = book.accounts.emplace_back();
  cash.number = 1000;
  cash.type = static_cast<std::int16_t>(AccountType::Asset);
  Tili& income = book.accounts.emplace_back();
  income.number = 3000;
  income.type = static_cast<std::int16_t>(AccountType::Income);
  for (int i = 1; i < kMaxRecords; ++i) book.receipts.emplace_back(static_cast<std::int16_t>(i));
  Shell shell = procedure.shell();
  namespace ids = resources;
  for (auto _ : state) {
    platform.expectDialog(ids::kReceiptDialog, [](platform::DialogDriver& d) {
      d.type(ids::kReceiptText, "Jasenmaksu");
      d.type(ids::kReceiptDate, "15.1.26");
      d.type(ids::kReceiptLineAccount, "1000");
      d.type(ids::kReceiptLineDebit, "25,00");
      d.type(ids::kReceiptLineAccount + 1, "3000");
      d.type(ids::kReceiptLineCredit + 1, "25,00");
      d.click(ids::kReceiptOk);
    });
    openReceiptDialog(shell, ids::kCommandNewReceipt, 0);
    state.PauseTiming();
    book.receipts.pop_back();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(renumber, random, Order::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bubbleSort, random, Order::Random)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(renumber, reverse, Order::Reverse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bubbleSort, reverse, Order::Reverse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(enterReceipt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
