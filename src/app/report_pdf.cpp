/*
 * Turns a report's name into PDF bytes and a page count, the same result for the archive and for a
 * single report.
 */
#include "app/report_pdf.h"

#include <utility>

#include "app/report_archive.h"
#include "model/command_guard.h"
#include "platform/console/pdf_printing.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

Result<ReportPdf> makeReportPdf(std::string_view name, const Book& book, platform::Window& owner) {
  // The archive's name is tried before the catalogue, and makeReportArchive checks the guards of
  // its reports itself.
  if (name == kArchiveName) {
    Result<ReportArchive> archive = makeReportArchive(book, owner);
    if (!archive) return archive.refusal();
    return ReportPdf{std::move(archive.value().pdf), archive.value().pages};
  }
  const ReportEntry* report = findReportByName(name);
  if (report == nullptr) {
    return Refusal{"Tuntematon raportti: " + std::string(name), "Tilivakka", MessageIcon::Stop};
  }
  if (const Result<void> guard = commandGuard(book, report->needs); !guard) {
    return guard.refusal();
  }
  platform::PdfPrinting printing;
  if (const Result<void> printed = report->make(book, printing, owner); !printed) {
    return printed.refusal();
  }
  // The count is taken while printing still holds the document.
  const int pages = printing.pageCount();
  return ReportPdf{printing.takeDocument(), pages};
}

}  // namespace tilivakka
