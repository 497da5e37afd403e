/*
 * Checks that receipts sort by date without disturbing equal dates, and that the user's answer
 * decides whether they are sorted and renumbered at all. Order is judged through entryOrder, since
 * addReceipt numbers the entries 1, 2, 3 and so on, and these numbers travel with the receipts.
 * sortReceiptsByDate is compared with a slow reference sort on random books; renumberReceipts runs
 * against a scripted message box whose answer is queued before the call.
 */
#include "receipts/renumbering.h"

#include <gtest/gtest.h>

#include <random>

#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using platform::MessageAnswer;
using testing::addReceipt;

// The reference order: a bubble sort with an early stop, exchanging only when the
// first date is strictly greater as a signed 16-bit number.
void bubbleSortByDate(Book& book) {
  int n = book.receiptCount();
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // The pass compares j with j + 1, so n must be one below the count from the first pass on.
    // Each pass carries the greatest remaining date to the end, which need not be visited again.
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

std::vector<std::int16_t> entryOrder(const Book& book) {
  std::vector<std::int16_t> entries;
  for (int i = 1; i <= book.receiptCount(); ++i) entries.push_back(book.receipts[i].entryNumber);
  return entries;
}

TEST(Renumbering, GivesTheBubbleSortsOrderOnTablesWithManyEqualDates) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    Book book;
    const int count = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < count; ++i) {
      // Few distinct dates, undated and top-bit ones among them.
      const PackedDate choices[] = {0, packDate(1, 1, 1996), packDate(2, 1, 1996),
                                    packDate(1, 1, 2044), packDate(31, 12, 2030)};
      addReceipt(book, {}, "", choices[random() % 5]);
    }
    // Copied before either sort runs, so both start from the same order.
    Book reference = book;
    bubbleSortByDate(reference);
    sortReceiptsByDate(book);
    EXPECT_EQ(entryOrder(book), entryOrder(reference)) << "round " << round;
  }
}

TEST(Renumbering, SortsByDateNumbersFromOneAndKeepsEntryNumbers) {
  testing::ScriptedUi ui;
  Book book;
  addReceipt(book, {}, "c", packDate(5, 3, 1996));
  addReceipt(book, {}, "a1", packDate(1, 1, 1996));
  addReceipt(book, {}, "none", 0);
  addReceipt(book, {}, "a2", packDate(1, 1, 1996));
  addReceipt(book, {}, "late", packDate(1, 6, 2044));
  book.receipts[1].receiptNumber = 40;
  ui.script.answer(MessageAnswer::Ok);
  renumberReceipts(book, ui.mainWindow);

  // A 2044 date has its top bit set and is negative as a signed number, so receipt 5 comes before
  // the undated receipt 3, whose date is 0. Receipts 2 and 4 share a date and keep their order.
  EXPECT_EQ(entryOrder(book), (std::vector<std::int16_t>{5, 3, 2, 4, 1}));
  for (int j = 1; j <= book.receiptCount(); ++j) EXPECT_EQ(book.receipts[j].receiptNumber, j);
  EXPECT_TRUE(book.modified);
  EXPECT_EQ(ui.messageTexts(),
            std::vector<std::string>{"Järjestetäänkö kuitit päivämäärän mukaiseen\n"
                                     "järjestykseen ja numeroidaan juoksevasti?"});
  EXPECT_EQ(ui.script.messages()[0].caption, "Kuittien numerointi");
}

TEST(Renumbering, CancelChangesNothingAndOkMarksEvenWhenNothingMoves) {
  testing::ScriptedUi ui;
  Book book;
  addReceipt(book, {}, "b", packDate(2, 1, 1996));
  addReceipt(book, {}, "a", packDate(1, 1, 1996));
  book.receipts[1].receiptNumber = 9;
  book.balancesCalculated = true;
  ui.script.answer(MessageAnswer::Cancel);
  renumberReceipts(book, ui.mainWindow);
  EXPECT_EQ(entryOrder(book), (std::vector<std::int16_t>{1, 2}));
  EXPECT_EQ(book.receipts[1].receiptNumber, 9);
  EXPECT_FALSE(book.modified);
  EXPECT_TRUE(book.balancesCalculated);

  // With one receipt there is nothing to sort, yet its number goes from 5 to 1, the book is marked
  // and the balances no longer count as calculated.
  Book single;
  addReceipt(single, {}, "only", packDate(1, 1, 1996));
  single.receipts[1].receiptNumber = 5;
  single.balancesCalculated = true;
  ui.script.answer(MessageAnswer::Ok);
  renumberReceipts(single, ui.mainWindow);
  EXPECT_EQ(single.receipts[1].receiptNumber, 1);
  EXPECT_TRUE(single.modified);
  EXPECT_FALSE(single.balancesCalculated);
}

}  // namespace
}  // namespace tilivakka
