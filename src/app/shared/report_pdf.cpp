/*
 * Resolves a report name to the archive writer or to a catalogue entry, checks that entry's guard
 * and draws it onto a device that passes the bytes to the caller's output, which for makeReportPdf
 * is a growing string.
 */
#include "app/shared/report_pdf.h"

#include <utility>

#include "app/shared/report_archive.h"
#include "model/command_guard.h"
#include "platform/console/pdf_printing.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

Result<StreamedPdf> streamReportPdf(std::string_view name, const Book& book,
                                    platform::Window& owner, const WriteBytes& output) {
  if (name == kArchiveName) return streamReportArchive(book, owner, output);
  const ReportEntry* report = findReportByName(name);
  if (report == nullptr) {
    return Refusal{"Tuntematon raportti: " + std::string(name), "Tilivakka", MessageIcon::Stop};
  }
  // The guard comes before the device is made, so its refusal leaves the output unwritten.
  if (const Result<void> guard = commandGuard(book, report->needs); !guard) {
    return guard.refusal();
  }
  platform::PdfPrinting printing(output);
  if (const Result<void> printed = report->make(book, printing, owner); !printed) {
    return printed.refusal();
  }
  return StreamedPdf{printing.pageCount(), printing.documentWhole()};
}

Result<ReportPdf> makeReportPdf(std::string_view name, const Book& book, platform::Window& owner) {
  std::string pdf;
  const Result<StreamedPdf> made =
      streamReportPdf(name, book, owner, [&pdf](std::string_view bytes) {
        pdf.append(bytes);
        return true;
      });
  if (!made) return made.refusal();
  // A file not ended whole comes back as empty text, yet still as a success with its page count.
  if (!made.value().whole) pdf.clear();
  return ReportPdf{std::move(pdf), made.value().pages};
}

}  // namespace tilivakka
