#pragma once

#include <string>

#include "platform/window.h"

namespace tilivakka {

/// The reports by their command-line names: alkutase, tilikartta, paivakirja, paakirja,
/// tuloslaskelma, tase, and kaikki for all of them in one file (app/report_archive.h). True for
/// a name that is one of them.
bool isReportName(const std::string& name);

/// `tilivakka --print REPORT BOOK --output OUT.pdf`: reads the book, checks and calculates it
/// as "Laske" does, applies the menu command's guard (every report's for kaikki) and prints the
/// report as a PDF into OUT as runBatchOutput (app/batch_output.h) writes it, standard output
/// for "-". Gives the exit code: 0 with the report written, 1 after a refusal or a failed write
/// (its message through console; the output as it was, a new file not even partly there), 2
/// when the book cannot be read.
int runPrint(const std::string& report, const std::string& bookPath, const std::string& output,
             platform::Window& console);

}  // namespace tilivakka
