#include "app/print_command.h"

#include "app/batch_output.h"
#include "model/command_guard.h"
#include "platform/console/pdf_printing.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

bool isReportName(const std::string& name) {
  return findReportByName(name) != nullptr;
}

int runPrint(const std::string& reportName, const std::string& bookPath, const std::string& output,
             platform::Window& console) {
  const ReportEntry* report = findReportByName(reportName);
  if (report == nullptr) return 1;
  return runBatchOutput(
      bookPath, output, console,
      [report](Book& book, platform::Window& owner) -> Result<std::string> {
        if (const Result<void> guard = commandGuard(book, report->needs); !guard) {
          return guard.refusal();
        }
        platform::PdfPrinting printing;
        if (const Result<void> printed = report->make(book, printing, owner); !printed) {
          return printed.refusal();
        }
        return printing.takeDocument();
      });
}

}  // namespace tilivakka
