/*
 * Prints the reports of both catalogues into a single PDF. streamReportArchive does the work,
 * handing bytes to a callback; makeReportArchive gathers those bytes in a string, and
 * writeReportArchive passes them into a file. The guards of all reports run before the printing is
 * set up, and after that the first report to fail ends the archive.
 */
#include "app/shared/report_archive.h"

#include "app/shared/batch_output.h"
#include "file/atomic_file.h"
#include "model/blanks.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/print_session.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

namespace {

// An association name that is empty or only blanks is left out with its comma: a period from
// "1.1." to "31.12." then gives "Kaikki raportit, tilikausi 1.1. - 31.12.".
std::string archiveTitle(const BookInfo& info) {
  std::string title = "Kaikki raportit, ";
  if (const std::string_view association = withoutBlanksAround(info.associationName.view());
      !association.empty()) {
    title += association;
    title += ", ";
  }
  title += "tilikausi ";
  title += withoutBlanksAround(info.periodStart.view());
  title += " - ";
  title += withoutBlanksAround(info.periodEnd.view());
  return title;
}

}  // namespace

namespace {

// All of them first, so that a refusal of the last costs no work on the others.
Result<void> archiveGuard(const Book& book) {
  for (const ReportEntry& report : reportCatalogue()) {
    if (Result<void> guard = commandGuard(book, report.needs); !guard) return guard;
  }
  for (const AssociationReportEntry& report : associationReports()) {
    if (Result<void> guard = commandGuard(book, report.needs); !guard) return guard;
  }
  return {};
}

}  // namespace

Result<StreamedPdf> streamReportArchive(const Book& book, platform::Window& owner,
                                        const WriteBytes& output,
                                        const ArchiveStatements& statements) {
  if (Result<void> guard = archiveGuard(book); !guard) return guard.refusal();
  platform::PdfBinderPrinting printing(output, archiveTitle(book.info),
                                       withoutBlanksAround(book.info.associationName.view()));
  // beginPart comes before each report's make, so that the pages printed next belong to that
  // report's part. When a report fails here, output may already have received bytes of the earlier
  // ones, and the caller has to discard them.
  for (const ReportEntry& report : reportCatalogue()) {
    printing.beginPart(report.title);
    if (Result<void> printed = report.make(book, printing, owner); !printed) {
      return printed.refusal();
    }
  }
  for (const AssociationReportEntry& report : associationReports()) {
    printing.beginPart(report.title);
    if (Result<void> printed =
            report.make(book, statements.previous, statements.options, printing, owner);
        !printed) {
      return printed.refusal();
    }
  }
  const int pages = printing.pageCount();
  if (!printing.end()) return printFailure("Raporttien tulostus epäonnistui."_w);
  return StreamedPdf{pages, true};
}

Result<ReportArchive> makeReportArchive(const Book& book, platform::Window& owner,
                                        const ArchiveStatements& statements) {
  ReportArchive archive;
  // The callback appends to the local archive and reports success each time. If a later report
  // fails, the partly filled string goes away with archive and only the refusal is returned.
  const Result<StreamedPdf> made = streamReportArchive(
      book, owner,
      [&archive](std::string_view bytes) {
        archive.pdf.append(bytes);
        return true;
      },
      statements);
  if (!made) return made.refusal();
  archive.pages = made.value().pages;
  return archive;
}

// Passes no statements, so the association's reports are made with the default options and no
// previous period's book.
Result<int> writeReportArchive(const Book& book, const std::string& path, platform::Window& owner) {
  int pages = 0;
  const Result<bool> written = writeStreamed(
      [&path](const StreamedContent& content) {
        return replaceFileFromStream(path, content, SpecialTarget::WriteDirectly);
      },
      [&](const WriteBytes& write) -> Result<bool> {
        // The page count leaves through the captured pages, as the callback's own result has room
        // only for a bool.
        const Result<StreamedPdf> made = streamReportArchive(book, owner, write);
        if (!made) return made.refusal();
        pages = made.value().pages;
        return made.value().whole;
      });
  if (!written) return written.refusal();
  // Two failures are kept apart: a refusal from the reports has been returned above with its own
  // text, while a plain false carries no reason and gets the message naming the output file.
  if (!written.value()) {
    return Refusal{"Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(path),
                   MessageIcon::Stop};
  }
  return pages;
}

}  // namespace tilivakka
