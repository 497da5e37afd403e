/*
 * Checks the behaviour that reports share whatever they print: how a failed document, a cancelled
 * dialog and paper that is too small come back to the caller. Reports are looked up in the
 * catalogue and called through make with one small book, and the returned Result is examined next
 * to the printing trace and the messages shown. A cancelled dialog counts as success, while the
 * other two are refusals that the report itself never displays.
 */
#include "reports/page_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/script/script_printing.h"
#include "reports/report_catalogue.h"
#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using platform::InjectedFailure;
using testing::addAccount;
using testing::addReceipt;

// Has opening balances of 500,00 on each side, a result account and one balanced receipt, so each
// kind of report has something to work on.
Book smallBook() {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000, 0);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addReceipt(book, {{1000, 20000, 0}, {3000, 0, 20000}}, "Jäsenmaksut");
  book.balancesCalculated = true;
  return book;
}

// A report tells of its failure only by its result: the caller decides whether a box is shown.
TEST(PrintJob, EveryReportGivesItsFailureBackAsARefusalAndShowsNothing) {
  struct Case {
    const char* report;
    const char* failure;  // UTF-8
  } cases[] = {
      {"alkutase", "Taseen tulostus epäonnistui."},
      {"tilikartta", "Tilikartan tulostus epäonnistui."},
      {"paivakirja", "Päiväkirjan tulostus epäonnistui."},
      {"paakirja", "Pääkirjan tulostus epäonnistui."},
      {"tuloslaskelma", "Tuloslaskelman tulostus epäonnistui."},
      {"tase", "Taseen tulostus epäonnistui."},
  };
  for (const Case& c : cases) {
    const ReportEntry* report = findReportByName(c.report);
    ASSERT_NE(report, nullptr) << c.report;
    for (const InjectedFailure::Call call :
         {InjectedFailure::Call::StartDocument, InjectedFailure::Call::EndDocument}) {
      const std::string name =
          std::string(c.report) + ", call " + std::to_string(static_cast<int>(call));
      testing::ScriptedUi ui;
      platform::ScriptPrinting printing;
      printing.failAt({call, 1});
      // make is called directly and its result kept. The message list must therefore stay empty,
      // and the refusal carries the text, title and icon for the caller.
      const Result<void> result = report->make(smallBook(), printing, ui.mainWindow);
      ASSERT_FALSE(result.ok()) << name;
      EXPECT_EQ(result.refusal(),
                (Refusal{testing::ansi(c.failure), "Tilivakka", MessageIcon::Stop}))
          << name;
      EXPECT_TRUE(ui.script.messages().empty()) << name;
      // The printer has to be released on the failure path as well, including when the document
      // never started.
      EXPECT_FALSE(printing.deviceOpen()) << name;
    }
  }
}

TEST(PrintJob, ACancelledDialogIsDoneAndTooSmallPaperIsRefusedBeforeTheDocument) {
  const Book book = smallBook();
  for (const ReportEntry& report : reportCatalogue()) {
    const std::string name(report.name);
    {
      testing::ScriptedUi ui;
      platform::ScriptPrinting printing;
      printing.cancelNextDialog();
      EXPECT_TRUE(report.make(book, printing, ui.mainWindow).ok()) << name;
      // Not even the capabilities are queried after a cancel.
      EXPECT_TRUE(printing.trace().empty()) << name;
    }
    {
      testing::ScriptedUi ui;
      platform::ScriptPrinting printing;
      // One millimetre under the 250 mm on which the journal tests still print.
      printing.setCapabilities({200, 249, 300, 300});
      const Result<void> result = report.make(book, printing, ui.mainWindow);
      ASSERT_FALSE(result.ok()) << name;
      EXPECT_EQ(result.refusal(),
                (Refusal{"Paperikoko:  200mm x 249mm", testing::ansi("Tulostus epäonnistui!"),
                         MessageIcon::Stop}))
          << name;
      // The size is checked between reading the capabilities and starting the document, so there
      // is no "startdoc" and the device is still released.
      EXPECT_EQ(printing.trace(),
                (std::vector<std::string>{"capabilities 200 249 300 300", "released"}))
          << name;
      EXPECT_TRUE(ui.script.messages().empty()) << name;
    }
  }
}

}  // namespace
}  // namespace tilivakka
