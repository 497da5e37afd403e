/*
 * Checks the chart of accounts template that is kept among the resources. The file is read as an
 * ordinary book and must come out byte for byte the same when written again. Its accounts must be
 * in order and without opening balances, and its sum accounts must form the expected tree of
 * number ranges. The last test then uses those ranges to place each remaining account in its part
 * of a statement.
 */
#include <gtest/gtest.h>

#include <map>

#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

const std::string kTemplate =
    std::string(TILIVAKKA_SOURCE_DIR) + "/src/resources/templates/yhdistys-tilikartta.tvk";

Book readTemplate() {
  Book book;
  const BookFileRead read = readBookFile(book, kTemplate);
  // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and cannot
  // stand in a function that returns a Book. After a failed read the tests go on with whatever the
  // book holds.
  EXPECT_TRUE(read) << describe(read.ok() ? BookFileError{} : read.error());
  return book;
}

bool inside(const Tili& sum, std::int16_t number) {
  // Both ends belong to the range.
  return number >= sum.rangeStart && number <= sum.rangeEnd;
}

TEST(ChartTemplate, IsABookFileAsTheProgramWritesItWithoutReceipts) {
  // The comparison sits inside EXPECT_TRUE so that a mismatch does not print two whole files.
  const Book book = readTemplate();
  EXPECT_TRUE(formatBookFile(book, BookFileContent::WholeBook) ==
              testing::TemporaryFolder::read(kTemplate));
  EXPECT_EQ(book.receiptCount(), 0);
  EXPECT_EQ(book.info.associationName, "Yhdistys ry");
  EXPECT_EQ(book.info.periodStart, "");
  EXPECT_EQ(book.info.periodEnd, "");

  // The calculation runs on a copy, which leaves the loop below looking at the accounts as they
  // were read.
  Book calculated = book;
  EXPECT_TRUE(checkOpeningBalances(calculated));
  EXPECT_TRUE(calculateBalances(calculated));
  // As the account dialog would have stored them.
  std::int16_t previous = 0;
  for (const Tili& account : book.accounts.all()) {
    SCOPED_TRACE(account.number);
    // Strictly greater, so a repeated number fails as well as a misplaced one.
    EXPECT_GT(account.number, previous);
    previous = account.number;
    EXPECT_GE(account.number, 1000);
    EXPECT_LE(account.number, 9999);
    EXPECT_FALSE(account.name.empty());
    EXPECT_FALSE(account.hasType(AccountType::Unset));
    EXPECT_EQ(account.openingDebit, 0);
    EXPECT_EQ(account.openingCredit, 0);
  }
}

TEST(ChartTemplate, SumAccountsGroupItAsTheAssociationsStatementsDo) {
  const Book book = readTemplate();
  std::map<std::string, const Tili*> sums;
  for (const Tili& account : book.accounts.all()) {
    // Names are stored in Windows-1252 and turned into UTF-8 to match the literals below. The
    // pointers lead into book, which therefore has to outlive the map. Two sum accounts with one
    // name would share an entry and show up in the size check.
    if (account.hasType(AccountType::Sum)) sums[windows1252ToUtf8(account.name.view())] = &account;
  }
  // Each group and the group it lies in; empty for the top.
  const std::pair<const char*, const char*> groups[] = {
      {"Vastaavaa", ""},
      {"Pysyvät vastaavat", "Vastaavaa"},
      {"Vaihtuvat vastaavat", "Vastaavaa"},
      {"Vastattavaa", ""},
      {"Oma pääoma", "Vastattavaa"},
      {"Vieras pääoma", "Vastattavaa"},
      {"Varsinainen toiminta", ""},
      {"Varsinaisen toiminnan tuotot", "Varsinainen toiminta"},
      {"Varsinaisen toiminnan kulut", "Varsinainen toiminta"},
      {"Henkilöstökulut", "Varsinaisen toiminnan kulut"},
      {"Poistot", "Varsinaisen toiminnan kulut"},
      {"Muut kulut", "Varsinaisen toiminnan kulut"},
      {"Varainhankinta", ""},
      {"Varainhankinnan tuotot", "Varainhankinta"},
      {"Varainhankinnan kulut", "Varainhankinta"},
      {"Sijoitus- ja rahoitustoiminta", ""},
      {"Sijoitustoiminnan tuotot", "Sijoitus- ja rahoitustoiminta"},
      {"Sijoitustoiminnan kulut", "Sijoitus- ja rahoitustoiminta"},
      {"Yleisavustukset", ""},
  };
  ASSERT_EQ(sums.size(), std::size(groups));
  for (const auto& [name, parent] : groups) {
    SCOPED_TRACE(name);
    // Checked before sums[name], which would otherwise insert a null pointer for a missing name
    // and have it dereferenced.
    ASSERT_EQ(sums.count(name), 1u);
    const Tili& group = *sums[name];
    EXPECT_LE(group.rangeStart, group.rangeEnd);
    // Nested in its parent, and apart from every other group that is not its parent or child.
    for (const auto& [otherName, other] : sums) {
      if (otherName == name) continue;
      const bool parentOf = inside(*other, group.rangeStart) && inside(*other, group.rangeEnd);
      const bool childOf = inside(group, other->rangeStart) && inside(group, other->rangeEnd);
      const bool apart = group.rangeEnd < other->rangeStart || other->rangeEnd < group.rangeStart;
      // A partial overlap satisfies none of the three: 3000-3999 and 3500-4500 neither contain
      // each other nor lie apart.
      EXPECT_TRUE(parentOf || childOf || apart) << otherName;
      if (*parent == 0) {
        // A top group may not lie inside another. Equal ranges are let through here, because then
        // both flags are true.
        EXPECT_FALSE(parentOf && !childOf) << otherName;
      }
    }
    if (*parent != 0) {
      const Tili& up = *sums.at(parent);
      EXPECT_TRUE(inside(up, group.rangeStart) && inside(up, group.rangeEnd));
    }
  }
  // Every account in its statement's part: the balance sheet's by type, the income statement's
  // in one of its four sections.
  for (const Tili& account : book.accounts.all()) {
    SCOPED_TRACE(account.number);
    if (account.hasType(AccountType::Sum)) continue;
    if (account.hasType(AccountType::Asset)) {
      EXPECT_TRUE(inside(*sums["Vastaavaa"], account.number));
    } else if (account.hasType(AccountType::Capital) || account.hasType(AccountType::Result)) {
      EXPECT_TRUE(inside(*sums["Vastattavaa"], account.number));
    } else {
      // Exactly one must match: 0 means that the account is missing from the income statement, 2
      // that it would be counted twice.
      int sections = 0;
      for (const char* section : {"Varsinainen toiminta", "Varainhankinta",
                                  "Sijoitus- ja rahoitustoiminta", "Yleisavustukset"}) {
        sections += inside(*sums[section], account.number) ? 1 : 0;
      }
      EXPECT_EQ(sections, 1);
    }
  }
}

}  // namespace
}  // namespace tilivakka
