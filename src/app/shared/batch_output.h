#pragma once

// What the batch commands that write a file from a book share: where the output goes, when it
// would write over the book, and the run from the book to the written output.

#include <functional>
#include <string>

#include "file/atomic_file.h"
#include "model/book.h"
#include "model/refusal.h"
#include "platform/window.h"

namespace tilivakka {

/// The output name that means the program's standard output.
inline constexpr const char* kStandardOutput = "-";

/// True when output names the program's standard output: "-", /dev/stdout or the file it is
/// redirected into. Messages of such a run must keep out of that stream.
bool writesToStandardOutput(const std::string& output);

/// True when files that go with an output (the rules beside a book) may be written beside it:
/// output is a regular file, named outside /dev and /proc and not one of our standard streams,
/// so that "/dev/stderr" redirected into a file never gets "/dev/stderr.saannot".
bool takesCompanionFiles(const std::string& output);

/// True when writing output would write over the book: the same file by another name, through
/// a link, or standard output ("-") redirected into it.
bool outputIsTheBook(const std::string& bookPath, const std::string& output);

/// Writes bytes to output: one of our own standard streams (standard output for "-") at its
/// place, a device or pipe as it is, any other file replaced whole or not at all (through a link
/// into the file it names; never one the user may not write). False when it could not.
bool writeBatchOutput(const std::string& output, const std::string& bytes);

/// writeBatchOutput for an output made as it is written, which is never held whole in memory: a
/// file replaced whole or not at all as replaceFileFromStream does it, a standard stream, device
/// or pipe written at its place once the content is whole. False when the content or the write
/// failed; the output as it was then, a new file not even partly there.
bool writeBatchOutput(const std::string& output, const StreamedContent& content);

/// Makes an output as it is written into write: the refusal that stops it, or whether it was
/// made whole (false for an output that could not be finished, told as a failed write).
using MakeStreamedOutput = std::function<Result<bool>(const WriteBytes& write)>;

/// Runs make into the write that writer gives it (writeBatchOutput or replaceFileFromStream of a
/// path) and tells how it went: make's refusal, or true when the output was written whole and
/// false when the write failed. A write refused before make ran (a file the user may not write)
/// runs make into nothing, so that a refusal of make still comes first, as it does when the
/// output is made before it is written.
Result<bool> writeStreamed(const std::function<bool(const StreamedContent& content)>& writer,
                           const MakeStreamedOutput& make);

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

/// Makes a command's output from the calculated book into write as it goes (see
/// MakeStreamedOutput).
using StreamBatchOutput =
    std::function<Result<bool>(Book& book, platform::Window& console, const WriteBytes& write)>;

/// runBatchOutput for an output streamed as it is made (writeBatchOutput of a StreamedContent),
/// so that its size never weighs on memory; the same exit codes and messages, and nothing of
/// the output changes unless the whole of it is made.
int runBatchOutput(const std::string& bookPath, const std::string& output,
                   platform::Window& console, const StreamBatchOutput& make);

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

/// Makes a compared output into write as it goes (see MakeStreamedOutput).
using StreamComparedOutput = std::function<Result<bool>(
    Book& book, const Book* previous, platform::Window& console, const WriteBytes& write)>;

/// runComparedBatchOutput for an output streamed as it is made.
int runComparedBatchOutput(const std::string& bookPath, const std::string& previousPath,
                           const std::string& output, platform::Window& console, unsigned needs,
                           const StreamComparedOutput& make);

}  // namespace tilivakka
