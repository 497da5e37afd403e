#include "app/print_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "app/calculated_book.h"
#include "calc/balance_calculation.h"
#include "file/atomic_file.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "reports/report_catalogue.h"

namespace tilivakka {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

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

bool writeOutput(const std::string& output, std::string_view pdf) {
  // Through our own descriptor, at its place: the shell may have opened it to append, and
  // whatever else goes to the stream follows the PDF instead of overwriting it.
  if (const int stream = standardStreamOf(output); stream >= 0) return writeAll(stream, pdf);
  return replaceFileAtomically(output, pdf, SpecialTarget::WriteDirectly);
}

}  // namespace

bool isReportName(const std::string& name) {
  return findReportByName(name) != nullptr;
}

bool writesToStandardOutput(const std::string& output) {
  return standardStreamOf(output) == STDOUT_FILENO;
}

bool outputIsTheBook(const std::string& bookPath, const std::string& output) {
  if (output == kStandardOutput) return isOpenAs(bookPath, STDOUT_FILENO);
  return sameFile(bookPath, output);
}

int runPrint(const std::string& reportName, const std::string& bookPath, const std::string& output,
             platform::Window& console) {
  const ReportEntry* report = findReportByName(reportName);
  if (report == nullptr) return 1;
  CalculatedBook calculated = readCalculatedBook(bookPath);
  if (!calculated.book) {
    platform::showRefusal(console, calculated.book.refusal());
    return calculated.exitCode;
  }
  platform::showRefusal(console, calculationDoneMessage());
  Book& book = calculated.book.value();
  if (!platform::passes(console, commandGuard(book, report->needs))) return 1;

  // The whole report is made before any byte of the output changes, so a refusal or a failure
  // leaves the output as it was.
  platform::PdfPrinting printing;
  if (!platform::passes(console, report->make(book, printing, console))) return 1;
  if (printing.document().empty() || !writeOutput(output, printing.document())) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  return 0;
}

}  // namespace tilivakka
