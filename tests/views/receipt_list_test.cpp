#include "views/receipt_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

// Five receipts that each search form tells apart: Finnish and other Latin letters in both
// cases, amounts with and without cents, a negative one, a shared date and one without a date.
Book receiptBook() {
  Book book;
  for (const std::int16_t number : {1000, 1910, 3000, 4000, 4100}) {
    addAccount(book, number, AccountType::Asset);
  }
  addReceipt(book, {{1000, 12000, 0}, {3000, 0, 12000}}, "Jäsenmaksu Äimälä", packDate(1, 3, 2026));
  addReceipt(book, {{4000, 1250, 0}, {1000, 0, 1250}}, "KAHVI ja pulla", packDate(15, 3, 2026));
  addReceipt(book, {{4100, 50, 0}, {1910, 0, 50}}, "Škoda-huolto", packDate(31, 3, 2026));
  addReceipt(book, {{3000, -500, 0}, {1000, 0, -500}}, "Palautus", packDate(1, 3, 2026));
  // Made without a date, which a row holds as 0. Its receipt number becomes 77 while its entry
  // number stays 5, so that the two can be told apart.
  Kirjaus& oil = addReceipt(book, {{1910, 12050, 0}, {4100, 0, 12050}}, "Öljy ÅLAND");
  oil.receiptNumber = 77;
  return book;
}

std::vector<int> shownSlots(const ReceiptList& list) {
  std::vector<int> slots;
  for (int i = 0; i < list.rowCount(); ++i) slots.push_back(list.row(i).slot);
  return slots;
}

TEST(ReceiptRows, OneRowPerReceiptWithItsAccountsOnceAndItsAmountsThatAreNotZero) {
  Book book = receiptBook();
  // A line without an account is empty, whatever its amounts; one account twice is listed once.
  addReceipt(book, {{1000, 700, 0}, {0, 999, 999}, {1000, 300, 0}, {3000, 0, 1000}}, "Kaksi");
  const std::vector<ReceiptRow> rows = receiptRows(book);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (ReceiptRow{1,
                                 1,
                                 1,
                                 packDate(1, 3, 2026),
                                 ansi("Jäsenmaksu Äimälä"),
                                 12000,
                                 {1000, 3000},
                                 {12000, 12000}}));
  EXPECT_EQ(rows[4].receiptNumber, 77);
  EXPECT_EQ(rows[4].entryNumber, 5);
  // The total of 1000 is the debit side, 700 + 300. The 999s of the line without an account are in
  // neither the total nor the amounts.
  EXPECT_EQ(rows[5], (ReceiptRow{6, 6, 6, 0, "Kaksi", 1000, {1000, 3000}, {700, 300, 1000}}));
}

TEST(ReceiptSearch, EachFormOfTermFindsItsReceipts) {
  const testing::DecimalSeparatorScope comma(',');
  // 120 finds 120,00 but not 120,50, since an amount without cents means ,00. 3 is a receipt
  // number, yet 5 finds nothing: receipt 5 is numbered 77, its entry number is not searched, and
  // -5,00 is not 5,00. 2026 alone is not read as a year, and 32768 is one past the largest signed
  // 16-bit number. 1000 4100 finds nothing because no one receipt has both accounts.
  const struct Case {
    const char* search;  // UTF-8, as typed
    std::vector<int> slots;
  } cases[] = {
      {"", {1, 2, 3, 4, 5}},
      {"  \t ", {1, 2, 3, 4, 5}},
      // Words of the text, case folded in Windows-1252.
      {"äimälä", {1}},
      {"ÄIMÄLÄ", {1}},
      {"kahvi", {2}},
      {"Pulla", {2}},
      {"škoda", {3}},
      {"ŠKODA-HUOLTO", {3}},
      {"åland", {5}},
      {"ÖLJY", {5}},
      {"a", {1, 2, 3, 4, 5}},
      // An account of a line, or the receipt's number.
      {"1000", {1, 2, 4}},
      {"4100", {3, 5}},
      {"77", {5}},
      {"3", {3}},
      {"01000", {1, 2, 4}},
      // Amounts: of a line or the total, whole or with cents, negative.
      {"120", {1}},
      {"120,00", {1}},
      {"120,50", {5}},
      {"120,5", {5}},
      {"12,5", {2}},
      {"0,5", {3}},
      {"0,50", {3}},
      {"-5", {4}},
      {"-5,00", {4}},
      {"5", {}},
      // Dates and ranges, both ends included, either way round.
      {"1.3.2026", {1, 4}},
      {"01.03.2026", {1, 4}},
      {"1.3.26", {1, 4}},
      {"1.3.2026-31.3.2026", {1, 2, 3, 4}},
      {"31.3.2026-1.3.2026", {1, 2, 3, 4}},
      {"2.3.2026-31.3.2026", {2, 3}},
      {"15.3.26-15.3.26", {2}},
      {"1.1.2025-31.12.2025", {}},
      // Several terms narrow.
      {"kahvi 1000", {2}},
      {"1000 -5", {4}},
      {"1.3.2026 palautus", {4}},
      {"1000 4100", {}},
      {"pulla jäsenmaksu", {}},
      // Terms that match nothing: no reading fits any receipt.
      {"xyz", {}},
      {"2026", {}},
      {"32768", {}},
      {"1.3.2026-", {}},
      {"1.3.", {}},
      {"32.1.2026", {}},
      {"120,505", {}},
      {"€", {}},
      {"kahvi 日本", {}},
  };
  ReceiptList list;
  list.setRows(receiptRows(receiptBook()));
  for (const Case& c : cases) {
    // Replaces the search before it and does not narrow it further.
    list.setSearch(c.search);
    EXPECT_EQ(shownSlots(list), c.slots) << '"' << c.search << '"';
  }
}

TEST(ReceiptSearch, AmountsTakeTheProgramsDecimalSeparatorBesideTheComma) {
  const testing::DecimalSeparatorScope point('.');
  ReceiptList list;
  list.setRows(receiptRows(receiptBook()));
  for (const char* search : {"120.50", "120,50"}) {
    list.setSearch(search);
    EXPECT_EQ(shownSlots(list), std::vector<int>{5}) << search;
  }
  // A date is no amount whatever the separator.
  list.setSearch("15.3.2026");
  EXPECT_EQ(shownSlots(list), std::vector<int>{2});
}

TEST(ReceiptSearch, TermsReadEveryWayTheyCan) {
  const std::vector<SearchTerm> terms = parseReceiptSearch("120 1.3.26-1.2.2026 Äla 日本");
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_EQ(terms[0].folded, "120");
  // One term, two readings: the account or receipt number 120, and the amount 120,00 in
  // hundredths.
  EXPECT_EQ(terms[0].number, std::int16_t{120});
  EXPECT_EQ(terms[0].amount, 12000);
  EXPECT_FALSE(terms[0].from);
  // The range was typed with the later date first. Its ends come out in order, and the year 26 is
  // read as 2026.
  EXPECT_EQ(terms[1].from, packDate(1, 2, 2026));
  EXPECT_EQ(terms[1].to, packDate(1, 3, 2026));
  EXPECT_FALSE(terms[1].number);
  EXPECT_FALSE(terms[1].amount);
  EXPECT_EQ(terms[2].folded, ansi("äla"));
  EXPECT_FALSE(terms[2].number || terms[2].amount || terms[2].from);
  // These characters have no place in Windows-1252, so the term is left without text or any other
  // reading and matches no receipt. It is kept all the same: dropping it would let kahvi 日本 find
  // receipt 2.
  EXPECT_EQ(terms[3].folded, "");
  EXPECT_FALSE(terms[3].number || terms[3].amount || terms[3].from);
}

TEST(ReceiptList, SortsStablyByEachColumnEitherWay) {
  // Accounts are compared as lists in line order, so 3000, 1000 of receipt 4 comes before 4000,
  // 1000 of receipt 2. Totals compare with their sign, which puts -500 first.
  const struct Case {
    ReceiptColumn column;
    bool descending;
    std::vector<int> slots;
  } cases[] = {
      {ReceiptColumn::Receipt, false, {1, 2, 3, 4, 5}},
      {ReceiptColumn::Receipt, true, {5, 4, 3, 2, 1}},
      {ReceiptColumn::Entry, true, {5, 4, 3, 2, 1}},
      // The shared date keeps the table order both ways; no date comes first.
      {ReceiptColumn::Date, false, {5, 1, 4, 2, 3}},
      {ReceiptColumn::Date, true, {3, 2, 1, 4, 5}},
      // By the folded bytes: "KAHVI" among the k's, "Š" and "Ö" after the plain letters.
      {ReceiptColumn::Text, false, {1, 2, 4, 3, 5}},
      {ReceiptColumn::Text, true, {5, 3, 4, 2, 1}},
      {ReceiptColumn::Total, false, {4, 3, 2, 1, 5}},
      {ReceiptColumn::Total, true, {5, 1, 2, 3, 4}},
      {ReceiptColumn::Accounts, false, {1, 5, 4, 2, 3}},
      {ReceiptColumn::Accounts, true, {3, 2, 4, 5, 1}},
  };
  ReceiptList list;
  list.setRows(receiptRows(receiptBook()));
  for (const Case& c : cases) {
    // Each sort starts from the table order and not from the one before. The first Date case
    // follows Entry descending, which left 4 ahead of 1, and still expects 1 ahead of 4.
    list.sortBy(c.column, c.descending);
    EXPECT_EQ(shownSlots(list), c.slots)
        << static_cast<int>(c.column) << (c.descending ? " descending" : "");
  }
}

TEST(ReceiptList, ARefreshKeepsTheSearchAndTheOrder) {
  Book book = receiptBook();
  ReceiptList list;
  list.setRows(receiptRows(book));
  list.sortBy(ReceiptColumn::Total, true);
  list.setSearch("1000");
  EXPECT_EQ(shownSlots(list), (std::vector<int>{1, 2, 4}));

  // Of the two new receipts only the first names 1000 in any way.
  addReceipt(book, {{1000, 99999, 0}, {3000, 0, 99999}}, "Iso", packDate(1, 4, 2026));
  // Its amount is 1001,00 and its accounts are 4000 and 1910, so the term 1000 does not fit it.
  addReceipt(book, {{4000, 100100, 0}, {1910, 0, 100100}}, "Muu", packDate(1, 4, 2026));
  list.setRows(receiptRows(book));
  // By total, descending: 99999, 12000, 1250, -500. Once the search is cleared, receipt 7 leads
  // with 100100, and receipts 5 and 3 come back in their places.
  EXPECT_EQ(shownSlots(list), (std::vector<int>{6, 1, 2, 4}));
  list.setSearch("");
  EXPECT_EQ(shownSlots(list), (std::vector<int>{7, 6, 5, 1, 2, 3, 4}));
}

TEST(ReceiptList, CountsEachReceiptsDocumentsAndShowsThoseWithoutOnly) {
  const testing::DecimalSeparatorScope comma(',');
  ReceiptList list;
  list.setRows(receiptRows(receiptBook()));
  const int count = list.rowCount();
  ASSERT_GE(count, 4);
  // Slot 2 has two documents, slot 4 one; the counts stop short of the last slots.
  const std::vector<int> counts = {0, 2, 0, 1};
  list.setDocumentCounts(counts);
  const int column = static_cast<int>(ReceiptColumn::Documents);
  EXPECT_EQ(list.columns()[static_cast<std::size_t>(column)].title, "Tositteet");
  EXPECT_EQ(list.cell(1, column), "2");
  EXPECT_EQ(list.cell(0, column), "");
  list.sortBy(ReceiptColumn::Documents, true);
  EXPECT_EQ(list.row(0).slot, 2);
  EXPECT_EQ(list.row(1).slot, 4);

  list.setWithoutDocumentsOnly(true);
  EXPECT_EQ(list.rowCount(), count - 2);
  for (int row = 0; row < list.rowCount(); ++row) EXPECT_EQ(list.row(row).documents, 0);
  // The search narrows what is left, and the refreshed rows keep the filter.
  list.setRows(receiptRows(receiptBook()));
  list.setDocumentCounts(counts);
  EXPECT_EQ(list.rowCount(), count - 2);
  list.setWithoutDocumentsOnly(false);
  EXPECT_EQ(list.rowCount(), count);
}

TEST(ReceiptList, CellsAndTheFootOfWhatIsShown) {
  const testing::DecimalSeparatorScope comma(',');
  ReceiptList list;
  EXPECT_EQ(list.foot(), "Ei kuitteja");
  list.setRows(receiptRows(receiptBook()));
  ASSERT_EQ(list.columns().size(), 7u);
  EXPECT_EQ(list.columns()[0].title, "Tosite");
  EXPECT_EQ(list.columns()[2].title, ansi("Päiväys"));
  EXPECT_EQ(list.columns()[4].alignment, CellAlignment::Right);
  const struct Case {
    int row;
    std::vector<std::string> cells;
  } cases[] = {
      {0, {"1", "1", "01.03.2026", ansi("Jäsenmaksu Äimälä"), "120,00", "1000, 3000", ""}},
      {3, {"4", "4", "01.03.2026", "Palautus", "-5,00", "3000, 1000", ""}},
      {4, {"77", "5", "", ansi("Öljy ÅLAND"), "120,50", "1910, 4100", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells;
    for (int column = 0; column < 7; ++column) cells.push_back(list.cell(c.row, column));
    EXPECT_EQ(cells, c.cells) << c.row;
  }

  const struct Foot {
    const char* search;
    std::int64_t total;
    const char* foot;
  } feet[] = {
      {"", 24850, "5 kuittia, yhteensä 248,50"},
      {"1000", 12750, "3 kuittia, yhteensä 127,50"},
      {"kahvi", 1250, "1 kuitti, yhteensä 12,50"},
      {"palautus", -500, "1 kuitti, yhteensä -5,00"},
      {"xyz", 0, "Ei kuitteja"},
  };
  for (const Foot& f : feet) {
    list.setSearch(f.search);
    EXPECT_EQ(list.shownTotal(), f.total) << f.search;
    EXPECT_EQ(list.foot(), ansi(f.foot)) << f.search;
  }
}

}  // namespace
}  // namespace tilivakka
