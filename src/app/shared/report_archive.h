#pragma once

// The period's archive: every report of the catalogue in one PDF file, the material a
// treasurer hands to the auditor with the book.

#include <string>
#include <string_view>

#include "app/shared/report_pdf.h"
#include "file/atomic_file.h"
#include "model/book.h"
#include "model/refusal.h"
#include "platform/window.h"
#include "reports/association_statement.h"

namespace tilivakka {

/// The archive's name for `--print`, beside the reports' own.
inline constexpr std::string_view kArchiveName = "kaikki";

/// How the association's statements at the archive's end are made: beside the previous
/// period's calculated book (none for none).
struct ArchiveStatements {
  const Book* previous = nullptr;
  AssociationStatementOptions options;
};

/// A made archive.
struct ReportArchive {
  std::string pdf;  // the whole PDF file
  int pages = 0;
};

/// The archive of a calculated book: the reports of the catalogue in its order, then the
/// association's statements (reports/association_catalogue.h) as statements says, each from a
/// new page with its pages as it prints them alone, made by the batch PDF device in memory; an
/// outline entry per report (its catalogue title) at its first page; the title "Kaikki
/// raportit, <association>, tilikausi <start> - <end>" and the association as the author. The
/// guard of every report is applied before anything is made, in the catalogue's order: the first
/// refusal. Also a report's failure, or "Raporttien tulostus epäonnistui." when the file could
/// not be finished.
Result<ReportArchive> makeReportArchive(const Book& book, platform::Window& owner,
                                        const ArchiveStatements& statements = {});

/// makeReportArchive written into output as its pages end, never held whole in memory: the same
/// bytes, pages and refusals ("Raporttien tulostus epäonnistui." also when output failed; the
/// guards refuse before anything is written).
Result<StreamedPdf> streamReportArchive(const Book& book, platform::Window& owner,
                                        const WriteBytes& output,
                                        const ArchiveStatements& statements = {});

/// makeReportArchive written to path, streamed into a file replaced whole or not at all (a device
/// or pipe written as it is once the archive is whole: replaceFileFromStream); its page count, or
/// the refusal that stops it: "Tulostiedostoa ei voi kirjoittaa." captioned with path when the
/// write fails, the path as it was.
Result<int> writeReportArchive(const Book& book, const std::string& path, platform::Window& owner);

}  // namespace tilivakka
