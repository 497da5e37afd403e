// Renumbering the largest book against a bubble sort with an early stop on the same tables,
// entering one receipt into a book that is one short of the format's limit, and a change stored
// in the widest book with the recovery copy that follows it:
// tilivakka_receipt_benchmark [benchmark flags]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/menus/file_commands.h"
#include "app/menus/main_window_procedure.h"
#include "platform/script/script_platform.h"
#include "receipts/receipt_dialog.h"
#include "receipts/renumbering.h"
#include "resources/resources.h"
#include "session/recovery_file.h"
#include "support/book_generator.h"

namespace tilivakka {
namespace {

enum class Order { Random, Reverse };

// 32767 receipts over one year's days, in random order or newest first.
Book receiptsInOrder(Order order) {
  Book book;
  std::mt19937 random(2026);
  for (int i = 1; i <= kMaxRecords; ++i) {
    Kirjaus& receipt = book.receipts.append(static_cast<std::int16_t>(i));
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
    benchmark::DoNotOptimize(book.receipts.all().data());
  }
}

void bubbleSort(benchmark::State& state, Order order) {
  const Book unsorted = receiptsInOrder(order);
  for (auto _ : state) {
    state.PauseTiming();
    Book book = unsorted;
    state.ResumeTiming();
    bubbleSortByDate(book);
    benchmark::DoNotOptimize(book.receipts.all().data());
  }
}

// One receipt typed into the dialog and stored with "OK", the book holding 32766 already.
void enterReceipt(benchmark::State& state) {
  platform::Script script(
      [](const std::string& problem) { std::fprintf(stderr, "%s\n", problem.c_str()); });
  platform::ScriptPlatform platform(script);
  ProgramState programState;
  MainWindowProcedure procedure(programState, platform, SettingsFile("/dev/null"), summaryFont(96));
  platform::MainWindow& window = platform.createMainWindow({"", 0, 0, 630, 350, {}, {}}, procedure);
  procedure.attach(window);
  Book& book = programState.book;
  Tili& cash = book.accounts.append();
  cash.number = 1000;
  cash.type = static_cast<std::int16_t>(AccountType::Asset);
  Tili& income = book.accounts.append();
  income.number = 3000;
  income.type = static_cast<std::int16_t>(AccountType::Income);
  for (int i = 1; i < kMaxRecords; ++i) book.receipts.append(static_cast<std::int16_t>(i));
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
    openReceiptDialog(shell, EditorMode::Enter, 0);
    state.PauseTiming();
    book.receipts.removeLast();
    state.ResumeTiming();
  }
}

// The books of bench/run.sh: max (300 accounts, 32767 receipts) and wide (32767 accounts too).
Book generated(bool wide) {
  return wide ? testing::generateBook({.seed = 2,
                                       .accounts = kMaxRecords,
                                       .sumAccounts = 1000,
                                       .receipts = kMaxRecords,
                                       .numbering = testing::AccountNumbering::Consecutive})
              : testing::generateBook(
                    {.seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords});
}

std::filesystem::path benchFolder() {
  return std::filesystem::temp_directory_path() / ("tilivakka-bench-" + std::to_string(::getpid()));
}

// The first receipt of max changed in the dialog and stored with "OK", with the recovery copy
// handed to its writer after it, as every stored change does: what the user waits for. (The
// dialog takes only accounts 1000..9999, so wide's receipts cannot pass through it.) The writes
// themselves are waited for outside the timing; the copy goes to the temporary folder.
void storeWithRecoveryCopy(benchmark::State& state) {
  platform::Script script(
      [](const std::string& problem) { std::fprintf(stderr, "%s\n", problem.c_str()); });
  platform::ScriptPlatform platform(script);
  ProgramState programState;
  MainWindowProcedure procedure(programState, platform, SettingsFile("/dev/null"), summaryFont(96));
  platform::MainWindow& window = platform.createMainWindow({"", 0, 0, 630, 350, {}, {}}, procedure);
  procedure.attach(window);
  programState.book = generated(false);
  const std::filesystem::path folder = benchFolder();
  RecoveryFile recovery(folder.string());
  programState.recovery = &recovery;
  Shell shell = procedure.shell();
  namespace ids = resources;
  int round = 0;
  for (auto _ : state) {
    const std::string text = "Muutos " + std::to_string(++round);
    platform.expectDialog(ids::kReceiptDialog, [&text](platform::DialogDriver& d) {
      d.type(ids::kReceiptText, text);
      d.click(ids::kReceiptOk);
      d.click(ids::kReceiptClose);
    });
    openReceiptDialog(shell, EditorMode::Browse, 1);
    state.PauseTiming();
    recovery.flush();
    state.ResumeTiming();
  }
  state.counters["copy_bytes"] =
      static_cast<double>(std::filesystem::file_size(recovery.bookPath()));
  recovery.remove();
  std::filesystem::remove_all(folder);
}

// The recovery copy of the largest file the format makes (wide, 6.6 MB): handed over, what the
// user waits for, or handed over and on disk, how long a crash may still lose the change.
void recoveryCopyOfWide(benchmark::State& state, bool untilOnDisk) {
  Book book = generated(true);
  const std::filesystem::path folder = benchFolder();
  RecoveryFile recovery(folder.string());
  for (auto _ : state) {
    markChanged(book);
    recovery.follow(book);
    if (!untilOnDisk) state.PauseTiming();
    recovery.flush();
    if (!untilOnDisk) state.ResumeTiming();
  }
  state.counters["copy_bytes"] =
      static_cast<double>(std::filesystem::file_size(recovery.bookPath()));
  recovery.remove();
  std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(renumber, random, Order::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bubbleSort, random, Order::Random)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(renumber, reverse, Order::Reverse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bubbleSort, reverse, Order::Reverse)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(enterReceipt)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeWithRecoveryCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recoveryCopyOfWide, handedOver, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recoveryCopyOfWide, onDisk, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
