/*
 * Checks the catalogue of the two association statements: its order, its lookups by name and by
 * command, and that it stays apart from the plain report catalogue. Each entry is then run through
 * its make function on a small book, and the printing trace shows which document it started.
 */
#include "reports/association_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/script/script_printing.h"
#include "print_trace.h"
#include "reports/report_catalogue.h"
#include "resources/resource_ids.h"
#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

namespace ids = resources;

TEST(AssociationCatalogue, BothStatementsByNameAndCommandWithThePlainStatementsNeeds) {
  const struct Case {
    const char* name;
    const char* title;
    int command;
    const char* plainStatement;
    const char* document;
  } cases[] = {
      {"tuloslaskelma-yhdistys", "Tuloslaskelma (yhdistys)",
       ids::kCommandAssociationIncomeStatement, "tuloslaskelma",
       "startdoc Tilivakka: tuloslaskelma (yhdistys)"},
      {"tase-yhdistys", "Tase (yhdistys)", ids::kCommandAssociationBalanceSheet, "tase",
       "startdoc Tilivakka: tase (yhdistys)"},
  };
  // An assertion, as the loop below indexes the catalogue by the table's length.
  ASSERT_EQ(associationReports().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const AssociationReportEntry& entry = associationReports()[i];
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.title, c.title);
    EXPECT_EQ(entry.command, c.command) << c.name;
    // Addresses are compared: the lookups must give the catalogue's own entry, not an equal one.
    EXPECT_EQ(findAssociationReportByName(c.name), &entry);
    EXPECT_EQ(findAssociationReportByCommand(c.command), &entry);
    EXPECT_EQ(entry.needs, findReportByName(c.plainStatement)->needs) << c.name;
    // Kept out of the six, which the menu "Vie" and the archive use in their order.
    EXPECT_EQ(findReportByName(c.name), nullptr);
    EXPECT_EQ(findReportByCommand(c.command), nullptr);

    Book book;
    testing::setReportBookInfo(book);
    // The book has a result account and no receipts, so the flag below is set by hand instead of
    // running the calculation.
    testing::addAccount(book, 2900, AccountType::Result, "Tulos");
    book.balancesCalculated = true;
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    // The same book is given as current and previous. The 195 mm named below is 2303 dots at 300
    // dots per inch: 195 * 300 / 25.4.
    ASSERT_TRUE(entry.make(book, &book, {}, printing, ui.mainWindow).ok()) << c.name;
    EXPECT_TRUE(testing::contains(printing.trace(), c.document)) << c.name;
    // The book beside itself: the previous period's column stands at 195 mm.
    EXPECT_TRUE(testing::contains(printing.trace(), "text 2303 392 right 31.12.1996")) << c.name;
  }
  // The separation holds the other way too: a plain report is not found here.
  EXPECT_EQ(findAssociationReportByName("tuloslaskelma"), nullptr);
  EXPECT_EQ(findAssociationReportByCommand(ids::kCommandPrintBalanceSheet), nullptr);
}

}  // namespace
}  // namespace tilivakka
