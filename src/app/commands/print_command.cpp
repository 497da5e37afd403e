/*
 * Prints a named report of a book as a PDF. The name is sorted into one of five kinds: budget
 * report, tasekirja, archive, association report or ordinary report. Each kind runs as its own
 * batch output, and the kinds printed here stream their pages through the write function they are
 * given. A callback answers with a refusal, or with whether the document came out whole.
 */
#include "app/commands/print_command.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/commands/budget_command.h"
#include "app/shared/batch_output.h"
#include "app/shared/budget_file.h"
#include "app/shared/report_archive.h"
#include "app/shared/report_pdf.h"
#include "app/shared/tasekirja_companion.h"
#include "budget/budget_table.h"
#include "file/path_names.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/report_catalogue.h"
#include "reports/tasekirja_report.h"
#include "yearend/year_end_checks.h"

namespace tilivakka {

namespace {

// No value means that the name is not a tasekirja at all, which both the name tests and runPrint
// rely on.
std::optional<TasekirjaPart> tasekirjaPartOf(const std::string& name) {
  if (name == kTasekirjaName) return TasekirjaPart::Whole;
  if (name == kItemisationsName) return TasekirjaPart::Itemisations;
  return std::nullopt;
}

void tell(std::FILE* errors, const std::string& windows1252) {
  const std::string text = windows1252ToUtf8(windows1252) + "\n";
  std::fwrite(text.data(), 1, text.size(), errors);
}

// The tasekirja from the details stored beside the book. What the checks find and what details
// are missing is told, and printed all the same: the treasurer fills those in by hand.
int runTasekirja(TasekirjaPart part, const std::string& bookPath, const std::string& output,
                 platform::Window& console, const std::string& previousPath,
                 const AssociationStatementOptions& options, bool withBudget) {
  // Borrows the needs of the first association report for the previous book, so the catalogue must
  // hold at least one entry.
  const unsigned needs = associationReports().front().needs;
  return runComparedBatchOutput(
      bookPath, previousPath, output, console, needs,
      [&](Book& book, const Book* previous, platform::Window& owner,
          const WriteBytes& write) -> Result<bool> {
        const Result<PeriodDates> period = tasekirjaPeriod(book.info);
        // Everything below depends on the period's dates, so a period that cannot be used is
        // refused before the stored details are read.
        if (!period) return period.refusal();
        // The list of books names the file as the window names an opened book.
        book.fileTitle = fileNameOf(bookPath);
        book.untitled = false;
        const StoredTasekirja stored =
            readStoredTasekirja(bookPath, period.value(), std::time(nullptr));
        // Goes to the error stream and does not stop the printing, just like the findings below.
        if (stored.message) tell(stderr, stored.message->text);
        for (const YearEndFinding& finding :
             yearEndChecks(book, previous, stored.statements, period.value())) {
          tell(stderr, "Tarkistus: " + finding.text);
        }
        // Missing details are listed for the whole tasekirja but not when the itemisations are
        // printed alone.
        if (part == TasekirjaPart::Whole) {
          const std::vector<std::string> missing = missingDetails(stored.details);
          std::string list;
          // The comma goes in front of each detail but the first, so A and B give "A, B" and no
          // details leave the list empty.
          for (const std::string& detail : missing) list += (list.empty() ? "" : ", ") + detail;
          if (!list.empty()) tell(stderr, "Tasekirjasta puuttuvat tiedot: " + list);
        }
        platform::PdfPrinting printing(write);
        TasekirjaSources sources{
            book, previous, stored.details, stored.statements, stored.importedReceipts, options};
        // Declared outside the if below so that the rows are still alive when printTasekirja uses
        // the sources.
        std::vector<budget::BudgetRow> budgetRows;
        if (withBudget) {
          Result<std::vector<budget::BudgetRow>> rows =
              budgetRowsOfBook(book, bookPath, period.value().end);
          // Refused before the first page is printed.
          if (!rows) return rows.refusal();
          budgetRows = std::move(rows.value());
          addBudgetPart(sources, budgetRows, period.value().end);
        }
        if (const Result<void> printed = printTasekirja(sources, part, printing, owner); !printed) {
          return printed.refusal();
        }
        // False when the PDF was not completed, which is a failed write and not a refusal with a
        // text of its own.
        return printing.documentWhole();
      });
}

}  // namespace

bool isReportName(const std::string& name) {
  // The tasekirja and association names come in through takesPreviousBook, so a name added there
  // is accepted here as well.
  return name == kArchiveName || findReportByName(name) != nullptr || takesPreviousBook(name) ||
         isBudgetReportName(name);
}

bool takesPreviousBook(const std::string& name) {
  // The names whose run in runPrint takes previousPath; a budget or ordinary report is run without
  // it.
  return name == kArchiveName || findAssociationReportByName(name) != nullptr ||
         tasekirjaPartOf(name).has_value();
}

int runPrint(const std::string& reportName, const std::string& bookPath, const std::string& output,
             platform::Window& console, const std::string& previousPath,
             const AssociationStatementOptions& options, PackedDate budgetDate, bool withBudget) {
  // An unknown name ends here before the book is opened, so the last branch below is left with
  // names from the ordinary catalogue.
  if (!isReportName(reportName)) return 1;
  if (isBudgetReportName(reportName)) {
    // budgetDate is used in this branch alone, as withBudget is in the tasekirja's.
    return runPrintBudget(reportName, bookPath, output, console, budgetDate);
  }
  if (const std::optional<TasekirjaPart> part = tasekirjaPartOf(reportName)) {
    return runTasekirja(*part, bookPath, output, console, previousPath, options, withBudget);
  }
  // The needs are given as 0 because no single report's guard fits the whole archive.
  if (reportName == kArchiveName) {
    // The archive applies every report's guard itself, in its own order.
    return runComparedBatchOutput(
        bookPath, previousPath, output, console, 0,
        [&options](Book& book, const Book* previous, platform::Window& owner,
                   const WriteBytes& write) -> Result<bool> {
          const Result<StreamedPdf> made =
              streamReportArchive(book, owner, write, ArchiveStatements{previous, options});
          if (!made) return made.refusal();
          return made.value().whole;
        });
  }
  // The pages go out as they end, so that memory stays the same however long the report.
  if (const AssociationReportEntry* report = findAssociationReportByName(reportName)) {
    // The catalogue entry supplies both the needs that are checked before printing and the
    // function that makes the pages.
    return runComparedBatchOutput(
        bookPath, previousPath, output, console, report->needs,
        [report, &options](Book& book, const Book* previous, platform::Window& owner,
                           const WriteBytes& write) -> Result<bool> {
          platform::PdfPrinting printing(write);
          if (const Result<void> printed = report->make(book, previous, options, printing, owner);
              !printed) {
            return printed.refusal();
          }
          return printing.documentWhole();
        });
  }
  return runBatchOutput(
      bookPath, output, console,
      [&reportName](Book& book, platform::Window& owner, const WriteBytes& write) -> Result<bool> {
        // Unlike the association reports above, streamReportPdf takes the write function itself
        // and reports wholeness in its result.
        const Result<StreamedPdf> made = streamReportPdf(reportName, book, owner, write);
        if (!made) return made.refusal();
        return made.value().whole;
      });
}

}  // namespace tilivakka
