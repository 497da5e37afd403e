/*
 * Prints a report named on the command line, by one of two paths. An association report goes
 * through runComparedBatchOutput, which also gets the previous book's path; the archive and the
 * catalogue's other reports go through runBatchOutput and makeReportPdf.
 */
#include "app/print_command.h"

#include <utility>

#include "app/batch_output.h"
#include "app/report_archive.h"
#include "app/report_pdf.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

bool isReportName(const std::string& name) {
  return name == kArchiveName || findReportByName(name) != nullptr || takesPreviousBook(name);
}

// Being an association report is the whole test, so isReportName uses it as its lookup in that
// catalogue too.
bool takesPreviousBook(const std::string& name) {
  return findAssociationReportByName(name) != nullptr;
}

int runPrint(const std::string& reportName, const std::string& bookPath, const std::string& output,
             platform::Window& console, const std::string& previousPath) {
  // An unknown name ends here with 1, before either book is opened.
  if (!isReportName(reportName)) return 1;
  if (const AssociationReportEntry* report = findAssociationReportByName(reportName)) {
    return runComparedBatchOutput(
        bookPath, previousPath, output, console, report->needs,
        [report](Book& book, const Book* previous, platform::Window& owner) -> Result<std::string> {
          platform::PdfPrinting printing;
          if (const Result<void> printed = report->make(book, previous, printing, owner);
              !printed) {
            return printed.refusal();
          }
          return printing.takeDocument();
        });
  }
  // previousPath is not used on this path, so giving one changes nothing for these reports.
  return runBatchOutput(bookPath, output, console,
                        [&reportName](Book& book, platform::Window& owner) -> Result<std::string> {
                          Result<ReportPdf> made = makeReportPdf(reportName, book, owner);
                          if (!made) return made.refusal();
                          return std::move(made.value().pdf);
                        });
}

}  // namespace tilivakka
