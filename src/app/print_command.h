#pragma once

#include <string>

#include "platform/window.h"

namespace tilivakka {

/// The reports by their command-line names: alkutase, tilikartta, paivakirja, paakirja,
/// tuloslaskelma, tase. True for a name that is one of them.
bool isReportName(const std::string& name);

/// The output name that means the program's standard output.
inline constexpr const char* kStandardOutput = "-";

/// True when output names the program's standard output: "-", /dev/stdout or the file it is
/// redirected into. Messages of such a run must keep out of that stream.
bool writesToStandardOutput(const std::string& output);

/// True when writing output would write over the book: the same file by another name, through
/// a link, or standard output ("-") redirected into it.
bool outputIsTheBook(const std::string& bookPath, const std::string& output);

/// `tilivakka --print REPORT BOOK --output OUT.pdf`: reads the book, checks and calculates it
/// as "Laske" does, applies the menu command's guard and prints the report as a PDF into OUT:
/// a file replaced whole or not at all (through a link into the file it names; never one the
/// user may not write), a device or pipe written as it is, standard output for "-".
/// Gives the exit code: 0 with the report written, 1 after a refusal or a failed write (its
/// message through console; the output as it was, a new file not even partly there), 2 when
/// the book cannot be read.
int runPrint(const std::string& report, const std::string& bookPath, const std::string& output,
             platform::Window& console);

}  // namespace tilivakka
