/*
 * Checks the table of printable reports from three sides: lookup by name, lookup by menu command,
 * and agreement with the main menu. Both lookups must lead to the same entry, whose needs flags
 * tell what a book must have before the report may be printed. The menu is walked recursively to
 * gather its report commands, which are then compared with the table in order.
 */
#include "reports/report_catalogue.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "model/command_guard.h"
#include "platform/main_window.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tilivakka {
namespace {

namespace ids = resources;

TEST(ReportCatalogue, EachReportByNameWithItsCommandAndTheGuardOfBoth) {
  // The opening sheet and the chart show no receipt, so a book without any may print them.
  struct Case {
    const char* name;
    int command;
    unsigned needs;
  } cases[] = {
      {"alkutase", ids::kCommandPrintOpeningBalanceSheet, kNeedBalances | kNeedAccounts},
      {"tilikartta", ids::kCommandPrintChartOfAccounts, kNeedBalances | kNeedAccounts},
      {"paivakirja", ids::kCommandPrintJournal, kNeedBalances | kNeedAccounts | kNeedReceipts},
      {"paakirja", ids::kCommandPrintGeneralLedger, kNeedBalances | kNeedAccounts | kNeedReceipts},
      {"tuloslaskelma", ids::kCommandPrintIncomeStatement,
       kNeedBalances | kNeedAccounts | kNeedReceipts},
      {"tase", ids::kCommandPrintBalanceSheet, kNeedBalances | kNeedAccounts | kNeedReceipts},
  };
  // With the sizes equal and the commands below all different, finding each case also proves that
  // the catalogue holds no further report.
  ASSERT_EQ(reportCatalogue().size(), std::size(cases));
  for (const Case& c : cases) {
    const ReportEntry* byName = findReportByName(c.name);
    ASSERT_NE(byName, nullptr) << c.name;
    EXPECT_EQ(byName->command, c.command) << c.name;
    EXPECT_EQ(byName->needs, c.needs) << c.name;
    EXPECT_NE(byName->make, nullptr) << c.name;
    // Compares pointers, so both lookups must return the same entry and not merely an equal one.
    EXPECT_EQ(findReportByCommand(c.command), byName) << c.name;
  }
}

TEST(ReportCatalogue, NamesAndCommandsOfNothingElseFindNoReport) {
  // Names match exactly: a capital letter, a trailing blank or a file extension is enough to miss.
  for (const char* name : {"", "Tase", "tase ", "paakirja.pdf", "yleistiedot"}) {
    EXPECT_EQ(findReportByName(name), nullptr) << '"' << name << '"';
  }
  for (const int command : {0, ids::kCommandCalculate, ids::kCommandSave, ids::kCommandAbout}) {
    EXPECT_EQ(findReportByCommand(command), nullptr) << command;
  }
}

// Every command of the menu's "Tulosteet" in menu order, separators left out.
void collectReportCommands(std::span<const platform::MenuItem> items, bool inReports,
                           std::vector<int>& commands) {
  for (const platform::MenuItem& item : items) {
    if (!item.popup.empty()) {
      // The flag depends on the direct parent's text alone, so commands in a popup nested inside
      // "Tulosteet" would not be collected.
      collectReportCommands(item.popup, item.text == "Tulosteet", commands);
    } else if (inReports && item.command != 0) {
      commands.push_back(item.command);
    }
  }
}

TEST(ReportCatalogue, IsTheMenusReportsInTheMenusOrder) {
  std::vector<int> menu;
  collectReportCommands(ids::mainMenu(), false, menu);
  std::vector<int> catalogue;
  for (const ReportEntry& entry : reportCatalogue()) catalogue.push_back(entry.command);
  // Fails on a missing, extra or misplaced report alike.
  EXPECT_EQ(catalogue, menu);
}

}  // namespace
}  // namespace tilivakka
