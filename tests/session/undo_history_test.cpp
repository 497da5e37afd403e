#include "session/undo_history.h"

#include <gtest/gtest.h>

#include <string>

#include "support/book_builder.h"

namespace tilivakka {
namespace {

// A book of many receipts, whose n-th step changes the text of one of them.
Book bookOfReceipts(int receipts) {
  Book book;
  testing::addAccount(book, 1000, AccountType::Asset, "Kassa");
  testing::addAccount(book, 3000, AccountType::Income, "Tuotot");
  for (int i = 0; i < receipts; ++i) testing::addReceipt(book, {{1000, 100}, {3000, 0, 100}});
  return book;
}

void changeText(UndoHistory& history, Book& book, int slot, const std::string& text) {
  UndoHistory::Before before = history.before(book);
  book.receipts[slot].text = text;
  markChanged(book);
  history.record(std::move(before), book, "Muuta kuittia " + std::to_string(slot));
}

TEST(UndoHistory, TheOldestStepsGoOnceEitherLimitIsPassed) {
  constexpr std::size_t kNoLimit = std::size_t{1} << 40;
  const struct Case {
    const char* name;
    UndoLimits limits;
    int steps;
    int kept;
  } cases[] = {
      {"the step count", {5, kNoLimit}, 8, 5},
      {"within both", {5, kNoLimit}, 5, 5},
      // Each step of a 3000-receipt book keeps about one 100 kB block of its own.
      {"the memory", {100, 600'000}, 8, 3},
      {"a step larger than all the memory", {100, 1000}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book book = bookOfReceipts(3000);
    UndoHistory history(c.limits);
    history.restart(book);
    for (int i = 1; i <= c.steps; ++i) changeText(history, book, i * 300, "muutos");
    EXPECT_EQ(history.stepCount(), static_cast<std::size_t>(c.kept));
    EXPECT_LE(history.bytes(), c.limits.bytes);
    // The steps kept are the newest: undoing them all leaves the older changes in place.
    int undone = 0;
    for (; history.canUndo(); ++undone) history.undo(book);
    EXPECT_EQ(undone, c.kept);
    for (int i = 1; i <= c.steps; ++i) {
      EXPECT_EQ(book.receipts[i * 300].text == "muutos", i <= c.steps - c.kept) << i;
    }
  }
}

TEST(UndoHistory, StepsShareTheRecordsTheyHaveInCommon) {
  Book book = bookOfReceipts(20000);
  UndoHistory history;
  history.restart(book);
  changeText(history, book, 1, "ensimmäinen");
  const std::size_t oneBook = history.bytes();
  EXPECT_GE(oneBook, 20000 * sizeof(Kirjaus));
  for (int i = 2; i <= 50; ++i) changeText(history, book, i * 400, "muutos");
  EXPECT_EQ(history.stepCount(), 50u);
  // A step keeps the block of receipts it changed; fifty whole books would be fifty times one.
  EXPECT_LT(history.bytes(), 5 * oneBook);

  // Undone and redone all the way, the receipts are as each step found them.
  const Book last = book;
  while (history.canUndo()) history.undo(book);
  EXPECT_EQ(book.receipts[1].text, "");
  EXPECT_EQ(book.receipts[50 * 400].text, "");
  EXPECT_LT(history.bytes(), 5 * oneBook);
  while (history.canRedo()) history.redo(book);
  EXPECT_TRUE(std::equal(book.receipts.all().begin(), book.receipts.all().end(),
                         last.receipts.all().begin(), last.receipts.all().end()));
}

TEST(UndoHistory, WithoutAStepNothingHappensAndAnotherBookForgetsThem) {
  Book book = bookOfReceipts(2);
  UndoHistory history;
  history.restart(book);
  const std::uint64_t changes = book.storedChanges;
  history.undo(book);
  history.redo(book);
  EXPECT_EQ(book.storedChanges, changes);
  EXPECT_FALSE(book.modified);

  // Restarted with unsaved changes (a recovered book), no state is the saved one.
  changeText(history, book, 1, "muutos");
  book.modified = true;
  history.restart(book);
  EXPECT_FALSE(history.canUndo());
  changeText(history, book, 2, "toinen");
  history.undo(book);
  EXPECT_TRUE(book.modified);
  EXPECT_EQ(history.redoName(), "Muuta kuittia 2");
}

}  // namespace
}  // namespace tilivakka
