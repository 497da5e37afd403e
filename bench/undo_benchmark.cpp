// "Kumoa" and "Tee uudelleen" on the largest books, and what a command pays to be a step:
// tilivakka_undo_benchmark [benchmark flags]
#include <benchmark/benchmark.h>

#include <string>

#include "session/undo_history.h"
#include "support/book_generator.h"

namespace tilivakka {
namespace {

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

// A stored change as the receipt dialog makes it: one receipt's text, somewhere in the book.
void changeOneReceipt(UndoHistory& history, Book& book, int round) {
  UndoHistory::Before before = history.before(book);
  book.receipts[1 + round * 331 % book.receiptCount()].text = "Muutos " + std::to_string(round);
  markChanged(book);
  history.record(std::move(before), book, "Muuta kuittia");
}

// A history full to its 100 steps, each a receipt changed.
UndoHistory fullHistory(Book& book) {
  UndoHistory history;
  history.restart(book);
  for (int round = 0; round < 100; ++round) changeOneReceipt(history, book, round);
  return history;
}

// One undo, what the user waits for after Ctrl+Z; the redo that brings the step back is outside
// the timing (it costs the same).
void undoStep(benchmark::State& state, bool wide) {
  Book book = generated(wide);
  UndoHistory history = fullHistory(book);
  for (auto _ : state) {
    history.undo(book);
    state.PauseTiming();
    history.redo(book);
    state.ResumeTiming();
  }
  state.counters["history_bytes"] = static_cast<double>(history.bytes());
}

// A receipt stored with the history full: the book kept before it, the step recorded and the
// oldest step let go.
void storeAsStep(benchmark::State& state, bool wide) {
  Book book = generated(wide);
  UndoHistory history = fullHistory(book);
  int round = 100;
  for (auto _ : state) changeOneReceipt(history, book, round++);
  state.counters["history_bytes"] = static_cast<double>(history.bytes());
}

BENCHMARK_CAPTURE(undoStep, max, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(undoStep, wide, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(storeAsStep, max, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(storeAsStep, wide, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
