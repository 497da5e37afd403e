#pragma once

#include <string>

#include "platform/window.h"

namespace tilivakka {

/// The reports by their command-line names: alkutase, tilikartta, paivakirja, paakirja,
/// tuloslaskelma, tase. True for a name that is one of them.
bool isReportName(const std::string& name);

/// `tilivakka --print REPORT BOOK --output OUT.pdf`: reads the book, checks and calculates it
/// as "Laske" does, applies the menu command's guard and prints the report into a PDF file.
/// Gives the exit code: 0 with the file written, 1 after a refusal (its message through
/// console; no file, not even a partial one), 2 when the book cannot be read.
int runPrint(const std::string& report, const std::string& bookPath, const std::string& output,
             platform::Window& console);

}  // namespace tilivakka
