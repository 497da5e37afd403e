#include "app/print_command.h"

#include <utility>

#include "app/batch_output.h"
#include "app/report_archive.h"
#include "model/command_guard.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

namespace {

// The PDF of the report or the archive by this name, after its guard; console is the owner of
// its print runs.
Result<std::string> makePdf(const std::string& name, const Book& book, platform::Window& console) {
  if (name == kArchiveName) {
    Result<ReportArchive> archive = makeReportArchive(book, console);
    if (!archive) return archive.refusal();
    return std::move(archive.value().pdf);
  }
  const ReportEntry* report = findReportByName(name);
  if (const Result<void> guard = commandGuard(book, report->needs); !guard) {
    return guard.refusal();
  }
  platform::PdfPrinting printing;
  if (const Result<void> printed = report->make(book, printing, console); !printed) {
    return printed.refusal();
  }
  return printing.takeDocument();
}

}  // namespace

bool isReportName(const std::string& name) {
  return name == kArchiveName || findReportByName(name) != nullptr || takesPreviousBook(name);
}

bool takesPreviousBook(const std::string& name) {
  return findAssociationReportByName(name) != nullptr;
}

int runPrint(const std::string& reportName, const std::string& bookPath, const std::string& output,
             platform::Window& console, const std::string& previousPath) {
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
  return runBatchOutput(bookPath, output, console,
                        [&reportName](Book& book, platform::Window& owner) {
                          return makePdf(reportName, book, owner);
                        });
}

}  // namespace tilivakka
