/*
 * Starts a program through startChild with a file for each stream, waits for its end without a
 * time limit and puts the outcome into the same ProcessResult as elsewhere. A program that cannot
 * be started gives exitCode -1 and a message in errors.
 */
#include <cstdio>

#include "file/windows_path.h"
#include "support/process.h"
#include "support/windows_child.h"

namespace tilivakka::testing {

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  ProcessResult result;
  ChildOutputFile output;
  ChildOutputFile errors;
  PROCESS_INFORMATION child{};
  if (!output.opened() || !errors.opened() ||
      !startChild(program, arguments, environment, output.writer(), errors.writer(), false,
                  child)) {
    result.errors = "could not start " + program;
    return result;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  // An exception's status (0xC0000005...) is the end a Linux signal would be.
  if (GetExitCodeProcess(child.hProcess, &code) && code <= 255) {
    result.exitCode = static_cast<int>(code);
  }
  char status[40] = "";
  // A status above 255 leaves exitCode at -1, so the number is kept in errors instead: 0xC0000005
  // adds "[ended with status 0xC0000005]".
  if (code > 255) std::snprintf(status, sizeof status, "\n[ended with status 0x%08lX]", code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  result.output = output.text();
  result.errors = errors.text() + status;
  return result;
}

std::string thisProgram() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  // A path that does not fit is cut off and reported with the full buffer size, MAX_PATH + 1, so
  // that length counts as a failure and gives an empty string.
  return length > 0 && length <= MAX_PATH ? utf8Path(std::wstring(path, length)) : std::string();
}

}  // namespace tilivakka::testing
