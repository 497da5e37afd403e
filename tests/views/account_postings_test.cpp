/*
 * Tests the view of one account's postings: the figures accountPostings works out for an account
 * slot, the table that lays them out as rows, and the chooser that turns typed text into a slot. A
 * small book made here gives figures that can be followed by hand, and generated books are checked
 * against the blocks of the general ledger report. Money is in hundredths, so 40000 shows as
 * 400,00.
 */
#include "views/account_postings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "reports/general_ledger_report.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/book_generator.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

// A bank account whose receipts were entered out of date order, two of them on one day, one
// with two lines on it.
Book bankBook() {
  // The tests name accounts by slot, which counts from 1 in the order of these calls: 2 is Pankki,
  // 5 the result account, 7 the sum account over 3000-3999. The openings balance, 10000 + 40000
  // debit against 50000 credit.
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 10000);
  addAccount(book, 1100, AccountType::Asset, "Pankki", 40000);
  addAccount(book, 1110, AccountType::Asset, "Pankkitili");
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Äänestysmaksut");
  addAccount(book, 9000, AccountType::Sum, "Tulot", 0, 0, 3000, 3999);
  addReceipt(book, {{1100, 5000, 0}, {3000, 0, 5000}}, "Maksu", packDate(10, 3, 2026));
  addReceipt(book, {{3000, 1000, 0}, {1100, 0, 1000}}, "Palautus", packDate(2, 3, 2026));
  addReceipt(book, {{1100, 200, 0}, {1100, 0, 50}, {3000, 0, 150}}, "Kaksi", packDate(10, 3, 2026));
  // Does not touch Pankki, so it must be missing from that account's postings.
  addReceipt(book, {{1000, 300, 0}, {3000, 0, 300}}, "Kassaan", packDate(1, 3, 2026));
  return book;
}

TEST(AccountPostings, InDateOrderWithARunningBalanceAndTheLedgersTotals) {
  // The balance starts from the opening 40000: less 1000 is 39000, plus 5000 is 44000, plus 200 is
  // 44200, less 50 is 44150. The totals take the opening in, 40000 + 5000 + 200 = 45200 debit
  // against 1000 + 50 = 1050 credit, and their difference is the closing 44150.
  const AccountPostings postings = accountPostings(bankBook(), 2);
  const AccountPostings expected{2,
                                 1100,
                                 "Pankki",
                                 40000,
                                 0,
                                 {{2, 2, packDate(2, 3, 2026), "Palautus", 0, 1000, 39000},
                                  {1, 1, packDate(10, 3, 2026), "Maksu", 5000, 0, 44000},
                                  {3, 3, packDate(10, 3, 2026), "Kaksi", 200, 0, 44200},
                                  {3, 3, packDate(10, 3, 2026), "Kaksi", 0, 50, 44150}},
                                 45200,
                                 1050,
                                 44150,
                                 0};
  EXPECT_EQ(postings, expected);
}

// For every account of generated books, the figures are the general ledger's block for it: the
// same postings in date order, the same totals and closing balance, and the running balance
// ends where the totals do.
TEST(AccountPostings, EveryAccountOfGeneratedBooksAgreesWithTheGeneralLedger) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const Book book = testing::generateBook(
        {.seed = seed, .accounts = 40, .sumAccounts = 4, .receipts = 300, .year = 2025});
    const std::vector<LedgerBlock> blocks = generalLedgerBlocks(book);
    // The ledger has no blocks for sum and result accounts, so its blocks are counted apart from
    // the slots.
    std::size_t next = 0;
    for (int slot = 1; slot <= book.accountCount(); ++slot) {
      const Tili& account = book.accounts[slot];
      if (account.hasType(AccountType::Sum) || account.hasType(AccountType::Result)) continue;
      ASSERT_LT(next, blocks.size());
      LedgerBlock block = blocks[next++];
      const AccountPostings postings = accountPostings(book, slot);
      EXPECT_EQ(postings.number, block.number);
      EXPECT_EQ(postings.name, block.name);
      EXPECT_EQ(postings.openingDebit, block.openingDebit);
      EXPECT_EQ(postings.openingCredit, block.openingCredit);
      EXPECT_EQ(postings.debitTotal, block.debitTotal) << seed << " " << account.number;
      EXPECT_EQ(postings.creditTotal, block.creditTotal) << seed << " " << account.number;
      EXPECT_EQ(postings.closingDebit, block.closingDebit) << seed << " " << account.number;
      EXPECT_EQ(postings.closingCredit, block.closingCredit) << seed << " " << account.number;

      // The sort must be stable: postings of one day have to keep the ledger's order, because the
      // rows are compared one by one below.
      std::stable_sort(
          block.postings.begin(), block.postings.end(),
          [](const LedgerPosting& a, const LedgerPosting& b) { return a.date < b.date; });
      ASSERT_EQ(postings.postings.size(), block.postings.size()) << seed << " " << account.number;
      // Widened before the subtraction, so that it is done in 64 bits.
      std::int64_t balance = std::int64_t{block.openingDebit} - block.openingCredit;
      for (std::size_t i = 0; i < block.postings.size(); ++i) {
        const LedgerPosting& p = block.postings[i];
        balance += std::int64_t{p.debit} - p.credit;
        EXPECT_EQ(postings.postings[i], (PostingRow{p.receipt, p.receiptNumber, p.date, p.text,
                                                    p.debit, p.credit, balance}))
            << seed << " " << account.number << " " << i;
      }
      // Holds because the totals include the opening balance, from which the running balance
      // started.
      EXPECT_EQ(balance, postings.debitTotal - postings.creditTotal);
    }
    EXPECT_EQ(next, blocks.size());
  }
}

TEST(AccountPostings, SumAndResultAccountsShowTheirOwnRecordAndNoPostings) {
  Book book = bankBook();
  // An opening on the result account shows that its own record reaches the totals and the closing
  // balance with no posting to carry it.
  book.accounts[5].openingDebit = 700;
  const AccountPostings result = accountPostings(book, 5);
  EXPECT_EQ(result.number, 2900);
  EXPECT_TRUE(result.postings.empty());
  EXPECT_EQ(result.debitTotal, 700);
  EXPECT_EQ(result.closingDebit, 700);
  const AccountPostings sum = accountPostings(book, 7);
  EXPECT_EQ(sum.number, 9000);
  EXPECT_TRUE(sum.postings.empty());
  EXPECT_EQ(sum.closingCredit, 0);
}

TEST(PostingsTable, OpeningPostingsTotalsAndClosingAsRows) {
  const testing::DecimalSeparatorScope comma(',');
  const Book book = bankBook();
  const AccountPostings postings = accountPostings(book, 2);
  const PostingsTable table(postings);
  ASSERT_EQ(table.columns().size(), 6u);
  EXPECT_EQ(table.columns()[0].title, ansi("Päiväys"));
  EXPECT_EQ(table.columns()[5].title, "Saldo");
  ASSERT_EQ(table.rowCount(), 7);
  // Receipt 0 marks a row that stands for no receipt, and those are the group rows. Row 4 is the
  // credit line of receipt 3, which has a row for each of its two lines on the account.
  const struct Case {
    int row;
    std::vector<std::string> cells;
    int receipt;
  } cases[] = {
      {0, {"", "", "Alkusaldo", "400,00", "", "400,00"}, 0},
      {1, {"02.03.2026", "2", "Palautus", "", "10,00", "390,00"}, 2},
      {4, {"10.03.2026", "3", "Kaksi", "", "0,50", "441,50"}, 3},
      {5, {"", "", ansi("Yhteensä"), "452,00", "10,50", ""}, 0},
      {6, {"", "", "Loppusaldo", "441,50", "", "441,50"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells;
    for (int column = 0; column < 6; ++column) cells.push_back(table.cell(c.row, column));
    EXPECT_EQ(cells, c.cells) << c.row;
    EXPECT_EQ(table.receiptOf(c.row), c.receipt) << c.row;
    EXPECT_EQ(table.isGroup(c.row), c.receipt == 0) << c.row;
  }

  // An account without postings, even: its closing balance of zero stands under credit.
  const AccountPostings even = accountPostings(book, 3);
  const PostingsTable evenTable(even);
  // Opening, totals and closing remain. The totals write zero on both sides, while the closing row
  // leaves its debit side blank.
  ASSERT_EQ(evenTable.rowCount(), 3);
  EXPECT_EQ(evenTable.cell(1, 3), "0,00");
  EXPECT_EQ(evenTable.cell(1, 4), "0,00");
  EXPECT_EQ(evenTable.cell(2, 3), "");
  EXPECT_EQ(evenTable.cell(2, 4), "0,00");
}

TEST(AccountChooser, ChoicesAndWhatATypedTextNames) {
  const Book book = bankBook();
  const std::vector<std::string> choices = accountChoices(book);
  ASSERT_EQ(choices.size(), 7u);
  EXPECT_EQ(choices[0], "1000 Kassa");
  EXPECT_EQ(choices[5], ansi("3000 Äänestysmaksut"));

  // A text can be an account number, a whole choice or the start of a name, in either case of
  // letters. A start that fits several names gives nothing, as pank does for Pankki and
  // Pankkitili. 1000 Pankki gives nothing because the number and the name belong to different
  // accounts.
  const struct Case {
    const char* text;  // UTF-8
    std::optional<int> slot;
  } cases[] = {
      {"1000", 1},
      {" 1100 ", 2},
      {"1000 Kassa", 1},
      {"1000 kassa", 1},
      {"3000 Äänestysmaksut", 6},
      {"kas", 1},
      {"KASSA", 1},
      {"ää", 6},
      {"ÄÄNESTYS", 6},
      {"pankki", 2},  // one name is wholly "Pankki", though "Pankkitili" starts alike
      {"pankkit", 3},
      {"pank", std::nullopt},
      {"t", std::nullopt},  // "Tilikauden tulos" and "Tulot"
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"9999", std::nullopt},
      {"0", std::nullopt},
      {"1000 Pankki", std::nullopt},
      {"xyz", std::nullopt},
      {"日本", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(chosenAccount(book, c.text), c.slot) << c.text;
}

}  // namespace
}  // namespace tilivakka
