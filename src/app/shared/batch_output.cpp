#include "app/shared/batch_output.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>

#include "app/shared/calculated_book.h"
#include "calc/balance_calculation.h"
#include "file/atomic_file.h"
#include "file/file_system.h"
#include "file/utf8_path.h"
#include "model/command_guard.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The descriptor of ours that output names, -1 for none: "-" and /dev/stdout name the
// standard output, /dev/stderr the error stream, as does the file the shell redirected one of
// them into. What a stream holds may have no name to replace (a deleted file).
int standardStreamOf(const std::string& output) {
  if (output == kStandardOutput) return STDOUT_FILENO;
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (pathNamesOpenFile(output, fd)) return fd;
  }
  return -1;
}

}  // namespace

bool writesToStandardOutput(const std::string& output) {
  return standardStreamOf(output) == STDOUT_FILENO;
}

bool takesCompanionFiles(const std::string& output) {
  if (output.empty() || standardStreamOf(output) >= 0) return false;
  std::error_code error;
  const std::string whole =
      utf8OfPath(std::filesystem::absolute(pathOfUtf8(output), error).lexically_normal());
  if (error || whole.starts_with("/dev/") || whole.starts_with("/proc/")) return false;
  return kindOfPath(output) == PathKind::RegularFile;
}

bool outputIsTheBook(const std::string& bookPath, const std::string& output) {
  if (output == kStandardOutput) return pathNamesOpenFile(bookPath, STDOUT_FILENO);
  return sameFile(bookPath, output);
}

bool writeBatchOutput(const std::string& output, const std::string& bytes) {
  // Through our own descriptor, at its place: the shell may have opened it to append, and
  // whatever else goes to the stream follows the output instead of overwriting it.
  if (const int stream = standardStreamOf(output); stream >= 0) return writeAllTo(stream, bytes);
  return replaceFileAtomically(output, bytes, SpecialTarget::WriteDirectly);
}

bool writeBatchOutput(const std::string& output, const StreamedContent& content) {
  // A stream of ours has no name to replace, so the output waits whole in a temporary file.
  if (const int stream = standardStreamOf(output); stream >= 0) {
    return writeWholeTo(stream, content);
  }
  return replaceFileFromStream(output, content, SpecialTarget::WriteDirectly);
}

Result<bool> writeStreamed(const std::function<bool(const StreamedContent& content)>& writer,
                           const MakeStreamedOutput& make) {
  bool ran = false;
  bool writeFailed = false;
  std::optional<Result<bool>> made;
  const bool written = writer([&](const WriteBytes& write) {
    ran = true;
    made = make([&](std::string_view bytes) {
      if (write(bytes)) return true;
      writeFailed = true;
      return false;
    });
    return !writeFailed && made->ok() && made->value();
  });
  if (!ran) made = make([](std::string_view) { return true; });
  if (!writeFailed && made && !made->ok()) return made->refusal();
  return written;
}

namespace {

// The run of both forms: make gives the refusal, or whether the output was written.
int runMadeOutput(const std::string& bookPath, const std::string& output, platform::Window& console,
                  const std::function<Result<bool>(Book& book)>& makeAndWrite) {
  CalculatedBook calculated = readCalculatedBook(bookPath, FileReading::Mapped);
  if (!calculated.book) {
    platform::showRefusal(console, batchRefusal(calculated));
    return calculated.exitCode;
  }
  // The run prints its result or its refusal; the calculation's note is neither.
  const Result<bool> written = makeAndWrite(calculated.book.value());
  if (!written) {
    platform::showRefusal(console, written.refusal());
    return 1;
  }
  if (!written.value()) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  return 0;
}

}  // namespace

int runBatchOutput(const std::string& bookPath, const std::string& output,
                   platform::Window& console, const MakeBatchOutput& make) {
  return runMadeOutput(bookPath, output, console, [&](Book& book) -> Result<bool> {
    const Result<std::string> made = make(book, console);
    if (!made) return made.refusal();
    return !made.value().empty() && writeBatchOutput(output, made.value());
  });
}

int runBatchOutput(const std::string& bookPath, const std::string& output,
                   platform::Window& console, const StreamBatchOutput& make) {
  return runMadeOutput(bookPath, output, console, [&](Book& book) {
    return writeStreamed(
        [&output](const StreamedContent& content) { return writeBatchOutput(output, content); },
        [&](const WriteBytes& write) { return make(book, console, write); });
  });
}

namespace {

// The previous book's refusal ends the command as the book's own would: 2 for an unreadable
// file, 1 for the check or the calculation.
template <typename Made, typename Make>
int runCompared(const std::string& bookPath, const std::string& previousPath,
                const std::string& output, platform::Window& console, unsigned needs,
                const Make& make) {
  int previousExitCode = 0;
  const auto withPrevious = [&](Book& book, auto&& made) -> Made {
    if (const Result<void> guard = commandGuard(book, needs); !guard) return guard.refusal();
    if (previousPath.empty()) return made(nullptr);
    CalculatedBook previous = readCalculatedBook(previousPath, FileReading::Mapped);
    if (!previous.book) {
      previousExitCode = previous.exitCode;
      return batchRefusal(previous);
    }
    return made(&previous.book.value());
  };
  int exitCode = 0;
  if constexpr (std::is_same_v<Made, Result<std::string>>) {
    exitCode = runBatchOutput(
        bookPath, output, console, MakeBatchOutput([&](Book& book, platform::Window& owner) {
          return withPrevious(book,
                              [&](const Book* previous) { return make(book, previous, owner); });
        }));
  } else {
    exitCode = runBatchOutput(
        bookPath, output, console,
        StreamBatchOutput([&](Book& book, platform::Window& owner, const WriteBytes& write) {
          return withPrevious(
              book, [&](const Book* previous) { return make(book, previous, owner, write); });
        }));
  }
  return previousExitCode != 0 ? previousExitCode : exitCode;
}

}  // namespace

int runComparedBatchOutput(const std::string& bookPath, const std::string& previousPath,
                           const std::string& output, platform::Window& console, unsigned needs,
                           const MakeComparedOutput& make) {
  return runCompared<Result<std::string>>(bookPath, previousPath, output, console, needs, make);
}

int runComparedBatchOutput(const std::string& bookPath, const std::string& previousPath,
                           const std::string& output, platform::Window& console, unsigned needs,
                           const StreamComparedOutput& make) {
  return runCompared<Result<bool>>(bookPath, previousPath, output, console, needs, make);
}

}  // namespace tilivakka
