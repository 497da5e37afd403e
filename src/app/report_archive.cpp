/*
 * Binds every report of the catalogue into one PDF, and can write it to a file. The catalogue is
 * walked twice: once for the guards, once to print each report as a part of the same binder. The
 * first refusal in either walk ends the work with no archive.
 */
#include "app/report_archive.h"

#include "file/atomic_file.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "reports/print_session.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

namespace {

// The fixed-width fields of the book's header may end in blanks.
std::string_view trimmed(std::string_view text) {
  // For " Kerho  " first is 1 and the last non-blank 5, so 5 - 1 + 1 gives the five letters. Text
  // of blanks alone returns early, so the second search always finds something. The view points
  // into the given text, which must outlive it.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string archiveTitle(const BookInfo& info) {
  std::string title = "Kaikki raportit, ";
  // A blank name is left out together with its comma.
  if (const std::string_view association = trimmed(info.associationName.view());
      !association.empty()) {
    title += association;
    title += ", ";
  }
  title += "tilikausi ";
  title += trimmed(info.periodStart.view());
  title += " - ";
  title += trimmed(info.periodEnd.view());
  return title;
}

}  // namespace

Result<ReportArchive> makeReportArchive(const Book& book, platform::Window& owner) {
  // All of them first, so that a refusal of the last costs no work on the others.
  for (const ReportEntry& report : reportCatalogue()) {
    if (Result<void> guard = commandGuard(book, report.needs); !guard) return guard.refusal();
  }
  platform::PdfBinderPrinting printing(archiveTitle(book.info),
                                       trimmed(book.info.associationName.view()));
  for (const ReportEntry& report : reportCatalogue()) {
    printing.beginPart(report.title);
    if (Result<void> printed = report.make(book, printing, owner); !printed) {
      return printed.refusal();
    }
  }
  ReportArchive archive;
  archive.pages = printing.pageCount();
  archive.pdf = printing.finish();
  // An empty document is how a failed binding shows here, though each report printed without a
  // refusal.
  if (archive.pdf.empty()) return printFailure("Raporttien tulostus epäonnistui."_w);
  return archive;
}

Result<int> writeReportArchive(const Book& book, const std::string& path, platform::Window& owner) {
  Result<ReportArchive> archive = makeReportArchive(book, owner);
  if (!archive) return archive.refusal();
  // The archive is whole in memory by now, so a refused report leaves the file at path untouched.
  if (!replaceFileAtomically(path, archive.value().pdf, SpecialTarget::WriteDirectly)) {
    return Refusal{"Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(path),
                   MessageIcon::Stop};
  }
  return archive.value().pages;
}

}  // namespace tilivakka
