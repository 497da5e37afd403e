#pragma once

// A report, or all of them, as the PDF file that `--print` makes: the window's "Vie" writes the
// same file.

#include <string>
#include <string_view>

#include "file/atomic_file.h"
#include "model/book.h"
#include "model/refusal.h"
#include "platform/window.h"

namespace tilivakka {

/// A made PDF file.
struct ReportPdf {
  std::string pdf;  // the whole file
  int pages = 0;
};

/// A PDF written into its output as it was made.
struct StreamedPdf {
  int pages = 0;
  bool whole = false;  // the file was ended whole in the output; false when it could not be
};

/// makeReportPdf written into output as the pages end, never held whole in memory: the same
/// bytes and the same refusals (a refusal may come after some bytes were written).
Result<StreamedPdf> streamReportPdf(std::string_view name, const Book& book,
                                    platform::Window& owner, const WriteBytes& output);

/// The PDF of the report by its `--print` name, or the archive (app/report_archive.h) for
/// "kaikki", made by the batch device in memory from a calculated book once the report's guard
/// (every report's for the archive) lets it; owner is the owner of the print run. The guard's
/// or the report's refusal, or "Tuntematon raportti: NAME" for a name that is neither.
Result<ReportPdf> makeReportPdf(std::string_view name, const Book& book, platform::Window& owner);

}  // namespace tilivakka
