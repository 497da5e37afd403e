#pragma once

#include <cstdio>
#include <string>

#include "platform/window.h"

namespace tilivakka {

/// `tilivakka --history BOOK`: the book's change log on out as tab-separated UTF-8 lines, oldest
/// first under a line of column names: time, user, kind, receipt or account, before, after.
/// Reads the book and its companion without changing either; a change made to the book's file
/// outside the program since its last save is listed as the window would list it. Gives the exit
/// code: 0 with the log written (only the column names for a book without a log), 2 when the
/// book or its companion cannot be read (the reason through console).
int runHistory(const std::string& bookPath, platform::Window& console, std::FILE* out);

/// `tilivakka --export-rules BOOK --output FILE`: the bank import's rules of the book's companion
/// (or of its rules file, until it has a companion) written into FILE in the text form that
/// `--rules` reads, whole or not at all. Gives the exit code: 0 with the file written, 1 when it
/// could not be, 2 when the companion cannot be read.
int runExportRules(const std::string& bookPath, const std::string& output,
                   platform::Window& console);

}  // namespace tilivakka
