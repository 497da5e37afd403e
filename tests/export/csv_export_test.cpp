/*
 * Checks the table of CSV exports against the report catalogue and the guard of the menu commands:
 * the names and their order, and for three states of a book which exports are refused and with
 * what message. The expectations come from reportCatalogue() and commandGuard() as well as from
 * literals, so a report added to the catalogue without a CSV entry fails the first test. Of a file
 * that is produced, just the leading byte order mark is looked at.
 */
#include "export/csv_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/command_guard.h"
#include "reports/report_catalogue.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

TEST(CsvExport, EveryReportOfTheCatalogueHasItsFileAndTheReceiptListComesLast) {
  std::vector<std::string_view> names;
  for (const CsvExportEntry& entry : csvExports()) names.push_back(entry.name);
  std::vector<std::string_view> expected;
  for (const ReportEntry& report : reportCatalogue()) expected.push_back(report.name);
  expected.push_back("kuitit");
  EXPECT_EQ(names, expected);
  EXPECT_EQ(findCsvExport("kassakirja"), nullptr);
  EXPECT_EQ(findCsvExport(""), nullptr);
}

// The files refuse as the reports' menu commands refuse, with the same boxes.
TEST(CsvExport, ABookWithoutWhatTheFileNeedsIsRefusedAsItsReportIs) {
  Book uncalculated;
  testing::addAccount(uncalculated, 1000, AccountType::Asset, "Kassa");
  testing::addReceipt(uncalculated, {{1000, 1}, {1000, 0, 1}});
  Book noReceipts;
  testing::addAccount(noReceipts, 1000, AccountType::Asset, "Kassa");
  noReceipts.balancesCalculated = true;
  // A copy that differs from the first book in the flag alone, so the third case shows the
  // refusals lifted without any calculation being run.
  Book calculated = uncalculated;
  calculated.balancesCalculated = true;

  const struct Case {
    const char* book;
    const Book& which;
    std::vector<std::string_view> refused;
  } cases[] = {
      {"not calculated",
       uncalculated,
       {"alkutase", "tilikartta", "paivakirja", "paakirja", "tuloslaskelma", "tase", "kuitit"}},
      {"no receipts", noReceipts, {"paivakirja", "paakirja", "tuloslaskelma", "tase", "kuitit"}},
      {"calculated with receipts", calculated, {}},
  };
  for (const Case& c : cases) {
    for (const CsvExportEntry& entry : csvExports()) {
      const Result<std::string> csv = exportCsv(c.which, entry.name);
      const bool refused =
          std::find(c.refused.begin(), c.refused.end(), entry.name) != c.refused.end();
      // Stops at the first mismatch, so that below refused also tells whether csv holds a refusal
      // or a file.
      ASSERT_EQ(!csv.ok(), refused) << c.book << ", " << entry.name;
      // The receipt list asks what the journal asks.
      const ReportEntry* report =
          findReportByName(entry.name == "kuitit" ? "paivakirja" : entry.name);
      const Result<void> guard = commandGuard(c.which, report->needs);
      ASSERT_EQ(guard.ok(), csv.ok()) << c.book << ", " << entry.name;
      if (refused) {
        EXPECT_EQ(csv.refusal(), guard.refusal()) << c.book << ", " << entry.name;
      } else {
        EXPECT_TRUE(csv.value().starts_with("\xEF\xBB\xBF")) << entry.name;
      }
    }
  }
}

TEST(CsvExport, AnUnknownNameIsRefused) {
  Book book;
  // With the flag set, the refusal cannot be about a missing calculation.
  book.balancesCalculated = true;
  const Result<std::string> csv = exportCsv(book, "kassakirja");
  ASSERT_FALSE(csv.ok());
  EXPECT_EQ(csv.refusal().text, "Tuntematon CSV-tiedosto: kassakirja");
}

}  // namespace
}  // namespace tilivakka
