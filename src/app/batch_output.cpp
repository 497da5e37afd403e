#include "app/batch_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "app/calculated_book.h"
#include "calc/balance_calculation.h"
#include "file/atomic_file.h"
#include "model/command_guard.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// True when path reaches the file open as the descriptor fd.
bool isOpenAs(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The descriptor of ours that output names, -1 for none: "-" and /dev/stdout name the
// standard output, /dev/stderr the error stream, as does the file the shell redirected one of
// them into. What a stream holds may have no name to replace (a deleted file).
int standardStreamOf(const std::string& output) {
  if (output == kStandardOutput) return STDOUT_FILENO;
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (isOpenAs(output, fd)) return fd;
  }
  return -1;
}

}  // namespace

bool writesToStandardOutput(const std::string& output) {
  return standardStreamOf(output) == STDOUT_FILENO;
}

bool outputIsTheBook(const std::string& bookPath, const std::string& output) {
  if (output == kStandardOutput) return isOpenAs(bookPath, STDOUT_FILENO);
  return sameFile(bookPath, output);
}

bool writeBatchOutput(const std::string& output, const std::string& bytes) {
  // Through our own descriptor, at its place: the shell may have opened it to append, and
  // whatever else goes to the stream follows the output instead of overwriting it.
  if (const int stream = standardStreamOf(output); stream >= 0) return writeAllTo(stream, bytes);
  return replaceFileAtomically(output, bytes, SpecialTarget::WriteDirectly);
}

int runBatchOutput(const std::string& bookPath, const std::string& output,
                   platform::Window& console, const MakeBatchOutput& make) {
  CalculatedBook calculated = readCalculatedBook(bookPath, FileReading::Mapped);
  if (!calculated.book) {
    platform::showRefusal(console, calculated.book.refusal());
    return calculated.exitCode;
  }
  platform::showRefusal(console, calculationDoneMessage());
  const Result<std::string> made = make(calculated.book.value(), console);
  if (!made) {
    platform::showRefusal(console, made.refusal());
    return 1;
  }
  if (made.value().empty() || !writeBatchOutput(output, made.value())) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  return 0;
}

int runComparedBatchOutput(const std::string& bookPath, const std::string& previousPath,
                           const std::string& output, platform::Window& console, unsigned needs,
                           const MakeComparedOutput& make) {
  int previousExitCode = 0;
  const int exitCode = runBatchOutput(
      bookPath, output, console, [&](Book& book, platform::Window& owner) -> Result<std::string> {
        if (const Result<void> guard = commandGuard(book, needs); !guard) return guard.refusal();
        if (previousPath.empty()) return make(book, nullptr, owner);
        CalculatedBook previous = readCalculatedBook(previousPath, FileReading::Mapped);
        if (!previous.book) {
          previousExitCode = previous.exitCode;
          return previous.book.refusal();
        }
        return make(book, &previous.book.value(), owner);
      });
  // The previous book's refusal ends the command as the book's own would: 2 for an unreadable
  // file, 1 for the check or the calculation.
  return previousExitCode != 0 ? previousExitCode : exitCode;
}

}  // namespace tilivakka
