#include "app/commands/print_command.h"

#include <utility>

#include "app/shared/batch_output.h"
#include "app/shared/report_archive.h"
#include "app/shared/report_pdf.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

bool isReportName(const std::string& name) {
  return name == kArchiveName || findReportByName(name) != nullptr || takesPreviousBook(name);
}

bool takesPreviousBook(const std::string& name) {
  return name == kArchiveName || findAssociationReportByName(name) != nullptr;
}

int runPrint(const std::string& reportName, const std::string& bookPath, const std::string& output,
             platform::Window& console, const std::string& previousPath,
             const AssociationStatementOptions& options) {
  if (!isReportName(reportName)) return 1;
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
        const Result<StreamedPdf> made = streamReportPdf(reportName, book, owner, write);
        if (!made) return made.refusal();
        return made.value().whole;
      });
}

}  // namespace tilivakka
