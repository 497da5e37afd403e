#pragma once

// What the batch commands that write a file from a book share: where the output goes, when it
// would write over the book, and the run from the book to the written output.

#include <functional>
#include <string>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/window.h"

namespace tilivakka {

/// The output name that means the program's standard output.
inline constexpr const char* kStandardOutput = "-";

/// True when output names the program's standard output: "-", /dev/stdout or the file it is
/// redirected into. Messages of such a run must keep out of that stream.
bool writesToStandardOutput(const std::string& output);

/// True when writing output would write over the book: the same file by another name, through
/// a link, or standard output ("-") redirected into it.
bool outputIsTheBook(const std::string& bookPath, const std::string& output);

/// Writes bytes to output: one of our own standard streams (standard output for "-") at its
/// place, a device or pipe as it is, any other file replaced whole or not at all (through a link
/// into the file it names; never one the user may not write). False when it could not.
bool writeBatchOutput(const std::string& output, const std::string& bytes);

/// Makes a command's output from the calculated book, or the refusal that stops it; console is
/// where the making may tell the user of something.
using MakeBatchOutput = std::function<Result<std::string>(Book& book, platform::Window& console)>;

/// Reads the book, checks and calculates it as "Laske" does (its note of success through
/// console), makes the output and writes it with writeBatchOutput. Gives the exit code: 0 with
/// the output written, 1 after a refusal or a failed write (its message through console; the
/// output as it was, a new file not even partly there), 2 when the book cannot be read. Nothing
/// of the output changes before the whole of it is made.
int runBatchOutput(const std::string& bookPath, const std::string& output,
                   platform::Window& console, const MakeBatchOutput& make);

/// Makes a command's output from the calculated book beside the calculated previous book (none
/// for none).
using MakeComparedOutput =
    std::function<Result<std::string>(Book& book, const Book* previous, platform::Window& console)>;

/// runBatchOutput for an output that may set the book beside a previous one: after the book's
/// guard (CommandNeeds needs) the book at previousPath (empty for none) is read, checked and
/// calculated as the book is, silently when it can. Its refusal stops the command as the book's
/// own would, exit code 2 when it cannot be read and 1 when its check or calculation refuses.
int runComparedBatchOutput(const std::string& bookPath, const std::string& previousPath,
                           const std::string& output, platform::Window& console, unsigned needs,
                           const MakeComparedOutput& make);

}  // namespace tilivakka
