/*
 * Checks that generated books are well-formed enough to serve as input for other tests and
 * benchmarks. One parameterised test builds a book from each set of settings, walks its accounts
 * and then its receipts, and finally runs the balance calculation and a round trip through the
 * file format. Separate tests pin the exact bytes that a seed gives, look at the spread of letters
 * and text lengths, and compare the ledger journal of a small hand-built book with its full text.
 */
#include "support/book_generator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka::testing {

// Names the settings in test listings and failures.
void PrintTo(const BookGeneratorSettings& s, std::ostream* out) {
  *out << "seed " << s.seed << ", " << s.accounts << " accounts, " << s.sumAccounts << " sums, "
       << s.receipts << " receipts";
}

}  // namespace tilivakka::testing

namespace tilivakka {
namespace {

using testing::AccountNumbering;
using testing::BookGeneratorSettings;
using testing::generateBook;

class GeneratedBook : public ::testing::TestWithParam<BookGeneratorSettings> {};

TEST_P(GeneratedBook, HasTheRequestedShapeAndCalculates) {
  const BookGeneratorSettings& settings = GetParam();
  Book book = generateBook(settings);

  ASSERT_EQ(book.accountCount(), settings.accounts);
  // Types are used as indexes here, so the two fatal range checks in the loop must come before the
  // count is raised.
  int typeCount[7] = {};
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    ASSERT_GE(account.type, 0);
    ASSERT_LE(account.type, 5);
    ++typeCount[account.type];
    if (settings.numbering == AccountNumbering::Consecutive) {
      EXPECT_EQ(account.number, i);
    } else {
      EXPECT_GE(account.number, 1000);
      EXPECT_LE(account.number, 9999);
    }
    // Strictly rising numbers also rule out duplicates, so a posting's account number points to a
    // single account.
    if (i > 1) {
      EXPECT_LT(book.accounts[i - 1].number, account.number) << "slot " << i;
    }
    const bool opens = account.openingDebit != 0 || account.openingCredit != 0;
    // Opening balances stand on one side only: debit for assets, credit for capital. Other types,
    // sums and the result included, must open with nothing.
    if (account.hasType(AccountType::Asset)) {
      EXPECT_EQ(account.openingCredit, 0);
    } else if (account.hasType(AccountType::Capital)) {
      EXPECT_EQ(account.openingDebit, 0);
    } else {
      EXPECT_FALSE(opens) << account.number;
    }
    if (account.hasType(AccountType::Sum)) {
      EXPECT_LE(account.rangeStart, account.rangeEnd) << account.number;
    } else {
      EXPECT_EQ(account.rangeStart, 0);
      EXPECT_EQ(account.rangeEnd, 0);
    }
    EXPECT_FALSE(account.name.empty());
    // Blanks before an account name are lost when a book file is read, so a name starting with one
    // would break the round trip at the end of this test.
    EXPECT_NE(account.name.view().front(), ' ');
    EXPECT_NE(account.name.view().back(), ' ');
  }
  // The profit or loss has one account to go to, so there must be exactly one of this type.
  EXPECT_EQ(typeCount[static_cast<int>(AccountType::Result)], 1);
  EXPECT_EQ(typeCount[static_cast<int>(AccountType::Sum)], settings.sumAccounts);
  for (const AccountType type :
       {AccountType::Income, AccountType::Expense, AccountType::Asset, AccountType::Capital}) {
    EXPECT_GE(typeCount[static_cast<int>(type)], 1) << static_cast<int>(type);
  }

  // One entry for every 16-bit number gives a direct lookup per posting, instead of a search
  // through the accounts for each line. The cast to unsigned maps negative numbers to the upper
  // half, for example -1 to 65535.
  std::vector<const Tili*> byNumber(65536, nullptr);
  // Going from the last slot to the first lets the lowest slot win if a number should occur twice.
  for (int i = book.accountCount(); i >= 1; --i) {
    byNumber[static_cast<std::uint16_t>(book.accounts[i].number)] = &book.accounts[i];
  }

  ASSERT_EQ(book.receiptCount(), settings.receipts);
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    SCOPED_TRACE("receipt " + std::to_string(r));
    EXPECT_EQ(receipt.entryNumber, r);
    EXPECT_EQ(receipt.receiptNumber, r);
    EXPECT_EQ(receipt.kind, 1);
    EXPECT_EQ(dateYear(receipt.date), settings.year);
    EXPECT_GE(dateMonth(receipt.date), 1);
    EXPECT_LE(dateMonth(receipt.date), 12);
    EXPECT_GE(dateDay(receipt.date), 1);
    if (r > 1) {
      EXPECT_LE(book.receipts[r - 1].date, receipt.date);
    }
    EXPECT_FALSE(receipt.text.empty());
    EXPECT_NE(receipt.text.view().back(), ' ');

    int lines = 0;
    // The sums are 64 bits wide so that adding up the lines cannot overflow, even for amounts near
    // the limits of a 32-bit one.
    std::int64_t debits = 0, credits = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (line.empty()) continue;
      // lines counts the used slots so far, so a gap shows up here: with slots 0 and 1 used, 2
      // empty and 3 used, k is 3 while lines is 2.
      EXPECT_EQ(k, lines) << "lines fill the slots from 0";
      ++lines;
      // A line carries a positive amount on exactly one side, so zero, negative and two-sided
      // lines all fail.
      EXPECT_TRUE((line.debit > 0 && line.credit == 0) || (line.credit > 0 && line.debit == 0))
          << "line " << k << ": " << line.debit << " / " << line.credit;
      debits += line.debit;
      credits += line.credit;
      const Tili* account = byNumber[static_cast<std::uint16_t>(line.account)];
      ASSERT_NE(account, nullptr) << line.account;
      // Sums and the result are calculated from other accounts, so nothing may be posted to them
      // directly.
      EXPECT_FALSE(account->hasType(AccountType::Sum) || account->hasType(AccountType::Result));
    }
    EXPECT_GE(lines, 2);
    EXPECT_EQ(debits, credits);
  }

  // Scaled amounts: even the largest books calculate without a figure leaving Money.
  ASSERT_TRUE(checkOpeningBalances(book).ok());
  // Calculating first does not disturb the round trip below, because balances are not stored in
  // the file.
  const Result<void> calculated = calculateBalances(book);
  EXPECT_TRUE(calculated.ok()) << calculated.refusal().text;

  // Everything the generator made survives the book file unchanged.
  const std::string written = formatBookFile(book, BookFileContent::WholeBook);
  Book reread;
  ASSERT_TRUE(parseBookFile(reread, written));
  EXPECT_EQ(formatBookFile(reread, BookFileContent::WholeBook), written);
}

// Five accounts are the least possible: one each of income, expense, asset, capital and result.
// Seed 3 comes back to those five once its 35 sums are taken off. With numbers from 1000 to 9999,
// the 9000 accounts of seed 4 use up every number.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedBook,
    ::testing::Values(
        BookGeneratorSettings{.seed = 1, .accounts = 5, .sumAccounts = 0, .receipts = 0},
        BookGeneratorSettings{.seed = 2, .accounts = 6, .sumAccounts = 1, .receipts = 30},
        BookGeneratorSettings{.seed = 3, .accounts = 40, .sumAccounts = 35, .receipts = 50},
        BookGeneratorSettings{.seed = 4, .accounts = 9000, .sumAccounts = 100, .receipts = 500},
        BookGeneratorSettings{.seed = 5,
                              .accounts = 60,
                              .sumAccounts = 10,
                              .receipts = 100,
                              .numbering = AccountNumbering::Consecutive,
                              .year = 2000},
        // The benchmarks' two books, at the format's limits.
        BookGeneratorSettings{
            .seed = 6, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords},
        BookGeneratorSettings{.seed = 7,
                              .accounts = kMaxRecords,
                              .sumAccounts = 1000,
                              .receipts = kMaxRecords,
                              .numbering = AccountNumbering::Consecutive}),
    [](const ::testing::TestParamInfo<BookGeneratorSettings>& info) {
      // These names must differ from each other and hold only letters, digits and underscores, so
      // each set of settings needs its own seed.
      return "Seed" + std::to_string(info.param.seed);
    });

// FNV-1a in 64 bits: each byte is mixed in by exclusive or before the multiplication, which wraps
// around modulo 2^64. Empty input returns the starting value.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the hash
  // would differ between platforms.
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

TEST(BookGenerator, ASeedGivesTheSameBookOnEveryMachine) {
  const auto bytes = [](std::uint32_t seed) {
    return formatBookFile(
        generateBook({.seed = seed, .accounts = 40, .sumAccounts = 4, .receipts = 200}),
        BookFileContent::WholeBook);
  };
  // The first check catches state carried from one call to the next, the second a seed that has no
  // effect. The fixed hash further down compares across machines.
  EXPECT_EQ(bytes(2024), bytes(2024));
  EXPECT_NE(bytes(2024), bytes(2025));
  // Fixed for every standard library and compiler; when the generator changes on purpose, take
  // the new value (and expect the benchmark figures to move a little).
  EXPECT_EQ(fnv1a(bytes(2024)), 0xe5faa92c8ad45630ull) << std::hex << fnv1a(bytes(2024));
}

TEST(BookGenerator, NamesAndTextsHoldFinnishLettersAndFillTheirFields) {
  const Book book =
      generateBook({.seed = 11, .accounts = 300, .sumAccounts = 10, .receipts = 2000});
  // Names and texts are joined without separators. That cannot create a false match below, since
  // each letter searched for is a single byte in Windows-1252.
  std::string all;
  std::size_t longestName = 0, longestText = 0;
  for (int i = 1; i <= book.accountCount(); ++i) {
    all += book.accounts[i].name.view();
    longestName = std::max(longestName, book.accounts[i].name.size());
  }
  for (int r = 1; r <= book.receiptCount(); ++r) {
    all += book.receipts[r].text.view();
    longestText = std::max(longestText, book.receipts[r].text.size());
  }
  for (const std::string_view letter : {"ä"_w, "ö"_w, "å"_w, "Ä"_w, "Ö"_w, "Å"_w}) {
    EXPECT_NE(all.find(letter), std::string::npos) << windows1252ToUtf8(letter);
  }
  // Equality means that at least one name and one text reach the full length of their fields, so
  // books made this way also exercise the widest lines.
  EXPECT_EQ(longestName, kAccountNameLength);
  EXPECT_EQ(longestText, kReceiptTextLength);
}

TEST(BookGenerator, LedgerJournalHoldsTheOpeningBalancesAndEveryLineInCents) {
  Book book;
  testing::addAccount(book, 1000, AccountType::Asset, "Kassa", 150000);
  testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 150000);
  testing::addAccount(book, 2900, AccountType::Result, "Tulos");
  testing::addAccount(book, 3000, AccountType::Income, "");
  testing::addAccount(book, 4000, AccountType::Expense, "Kulut");
  testing::addAccount(book, 9000, AccountType::Sum, "Yhteensä", 0, 0, 3000, 4999);
  testing::addReceipt(book, {{1000, 5000, 0}, {3000, 0, 5000}}, "Jäsenmaksu",
                      packDate(15, 1, 1996));
  // The middle posting has account 0, which makes it empty, so its 777 must not appear in the
  // journal.
  testing::addReceipt(book, {{4000, 5, 0}, {0, 777, 0}, {1000, 0, 5}}, "Öljy",
                      packDate(3, 2, 1996));
  // The second receipt gets number 7 to show that the journal prints the receipt number, not the
  // position in the book.
  book.receipts[2].receiptNumber = 7;

  // Amounts are cents: 150000 becomes 1500.00 and 5 becomes 0.05, with credits negative. The sum
  // account 9000 is left out, since it would count the same money twice, and account 3000 has no
  // note because its name is empty. The opening entry lists just the two accounts that open with a
  // balance.
  EXPECT_EQ(testing::ledgerJournal(book),
            "; Malliyhdistys ry.\n"
            "\n"
            "account Vastaavaa:1000\n"
            "    note Kassa\n"
            "account Vastattavaa:2000\n"
            "    note Oma pääoma\n"
            "account Tulos:2900\n"
            "    note Tulos\n"
            "account Tulot:3000\n"
            "account Menot:4000\n"
            "    note Kulut\n"
            "\n"
            "1996/01/01 Avaavat saldot\n"
            "    Vastaavaa:1000  1500.00\n"
            "    Vastattavaa:2000  -1500.00\n"
            "\n"
            "1996/01/15 * (1) Jäsenmaksu\n"
            "    Vastaavaa:1000  50.00\n"
            "    Tulot:3000  -50.00\n"
            "\n"
            "1996/02/03 * (7) Öljy\n"
            "    Menot:4000  0.05\n"
            "    Vastaavaa:1000  -0.05\n");
}

}  // namespace
}  // namespace tilivakka
