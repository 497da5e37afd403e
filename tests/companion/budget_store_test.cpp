/*
 * Checks the two ways a budget is kept: in the tables of the companion database, through
 * writeBudget and readBudget, and as a short text that carries a proposal over to the next period.
 * The store tests close and reopen the file between writing and reading, so they see what reached
 * the disk. Rows that break the rules of a budget are put in with plain SQL, past the store, and
 * reading must then refuse the budget as a whole.
 */
#include "companion/budget_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using budget::Budget;
using testing::TemporaryFolder;

CompanionStore openStore(const std::string& path) {
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
  EXPECT_TRUE(opening.store.has_value());
  return std::move(*opening.store);
}

void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // A failed statement is reported without leaving the function, so the connection is still
  // closed.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(BudgetStore, KeepsTheBudgetWholeAndLeavesOutEmptyAccounts) {
  const TemporaryFolder folder;
  const std::string path = folder.file("kassa.tilivakka");
  Budget budget;
  // The months of 3000 add up to its amount, 120000, as reading demands. 4100 is zero throughout
  // and is not stored; 4200 has no amount either, but its proposal of 2500 keeps it.
  budget.accounts = {{3000, 120000, {10000, 10000, 100000}, 130000},
                     {4000, 50000, {}, 0},
                     {4100, 0, {}, 0},
                     {4200, 0, {}, 2500}};
  {
    CompanionStore store = openStore(path);
    const Result<Budget> empty = readBudget(store);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().accounts.empty());
    ASSERT_TRUE(writeBudget(store, budget));
  }
  CompanionStore store = openStore(path);
  const Result<Budget> read = readBudget(store);
  ASSERT_TRUE(read);
  budget.accounts.erase(budget.accounts.begin() + 2);
  EXPECT_EQ(read.value(), budget);

  // Writing replaces the stored budget: 3000 and 4200 are gone afterwards, not merged with the new
  // content.
  ASSERT_TRUE(writeBudget(store, Budget{{{4000, 100, {}, 0}}}));
  EXPECT_EQ(readBudget(store).value(), (Budget{{{4000, 100, {}, 0}}}));
}

TEST(BudgetStore, RefusesRowsNoBudgetCanHold) {
  // Each case breaks one rule. In the one with a gap the two months do add up to the amount, 5 + 5
  // = 10, so the missing month 2 is the reason for the refusal; in the last the months are 1 and 2
  // but 10 is not 11.
  const struct {
    const char* name;
    const char* sql;
    const char* table;
  } cases[] = {
      {"account no chart holds", "INSERT INTO budget_accounts VALUES (32768, 0, 0);",
       "budget_accounts"},
      {"amount beyond money", "INSERT INTO budget_accounts VALUES (3000, 2147483648, 0);",
       "budget_accounts"},
      {"month without its account", "INSERT INTO budget_months VALUES (3000, 1, 5);",
       "budget_months"},
      {"months with a gap",
       "INSERT INTO budget_accounts VALUES (3000, 10, 0);"
       "INSERT INTO budget_months VALUES (3000, 1, 5), (3000, 3, 5);",
       "budget_months"},
      {"months that do not sum to the amount",
       "INSERT INTO budget_accounts VALUES (3000, 11, 0);"
       "INSERT INTO budget_months VALUES (3000, 1, 5), (3000, 2, 5);",
       "budget_months"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryFolder folder;
    const std::string path = folder.file("kassa.tilivakka");
    // Opened just to create the file with its tables, which the inserts below need.
    openStore(path);
    runSql(path, "PRAGMA foreign_keys = OFF;");
    runSql(path, c.sql);
    CompanionStore store = openStore(path);
    const Result<Budget> read = readBudget(store);
    ASSERT_FALSE(read);
    EXPECT_NE(read.refusal().text.find(c.table), std::string::npos) << read.refusal().text;
    EXPECT_EQ(read.refusal().caption, path);
  }
}

// The proposal becomes the next period's amount: 70000 for 3000 and -300 for 4100, while 4000 with
// no proposal is left out. The text starts with the packed start date and is refused for a period
// starting on another day.
TEST(CarriedBudget, ReadsBackWhatItWroteForItsPeriodOnly) {
  const PackedDate start = packDate(1, 1, 2027);
  const Budget proposed{{{3000, 1, {}, 70000}, {4000, 5, {}, 0}, {4100, 0, {}, -300}}};
  const std::string text = carriedBudgetText(proposed, start);
  EXPECT_EQ(carriedBudget(text, start), (Budget{{{3000, 70000, {}, 0}, {4100, -300, {}, 0}}}));
  EXPECT_EQ(carriedBudget(text, packDate(1, 1, 2028)), std::nullopt) << "a year too late";
  EXPECT_EQ(carriedBudgetText(Budget{{{3000, 1, {}, 0}}}, start), "");
  const std::string prefix = std::to_string(start) + "|";
  // One bad entry makes the whole text unusable: no amount, letters for an amount, an account
  // outside 1 to 32767, an amount past 32 bits, an account given twice, no start date, or no
  // account number.
  for (const std::string& foreign :
       {prefix + "3000", prefix + "3000=x", prefix + "0=5", prefix + "32768=5",
        prefix + "3000=2147483648", prefix + "3000=1,3000=2", std::string("|3000=1"),
        prefix + "=1"}) {
    SCOPED_TRACE(foreign);
    EXPECT_EQ(carriedBudget(foreign, start), std::nullopt);
  }
}

}  // namespace
}  // namespace tilivakka
