/*
 * Runs an Xvfb server for a test and works the windows on it through xdotool, one process per
 * question or action. VirtualDisplay starts the server, reads from a pipe the number of the
 * display it took, and keeps it as ":N", the form DisplayKeyboard puts into DISPLAY. Calls to
 * xdotool go through run(), which bounds their time, and succeeded() adds the text behind
 * lastError(). Waiting is polling: the window list is asked for again after kPollInterval until a
 * steady-clock deadline has passed. The display has to outlive the keyboard's calls, since its
 * destructor stops the server.
 */
#include "support/virtual_display.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace tilivakka::testing {

namespace {

constexpr auto kCallTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

#ifndef _WIN32
// The display number Xvfb writes to its -displayfd once it takes connections; empty when it
// ends or says nothing within timeout.
std::string readDisplayNumber(int descriptor, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  // A read may bring a part of the number, so the text is gathered until its newline: "1" and then
  // "2\n" give "12".
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{descriptor, POLLIN, 0};
    // Zero is a timeout and a negative value a failure such as an interrupting signal. Both go
    // back to the deadline check, which ends the loop once less than a whole millisecond is left.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[32];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    // Zero bytes mean that the last write end is closed: the server ended before it named a
    // display.
    if (got <= 0) return {};
    text.append(buffer, static_cast<std::size_t>(got));
  }
  text.erase(text.find('\n'));
  return text;
}
#endif

}  // namespace

std::string programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
#ifdef _WIN32
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ';');) {
    if (folder.empty()) continue;
    // The name with ".exe" is tried first in each folder; mode 0 asks only whether the file
    // exists, as Windows has no execute bit to ask for.
    for (const std::string& candidate : {folder + "\\" + name + ".exe", folder + "\\" + name}) {
      if (::_access(candidate.c_str(), 0) == 0) return candidate;
    }
  }
#else
  std::istringstream folders(path != nullptr && *path != '\0' ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
#endif
  return {};
}

VirtualDisplay::VirtualDisplay(std::chrono::milliseconds timeout) {
#ifdef _WIN32
  // Windows has no X server; the tests on one skip there.
  static_cast<void>(timeout);
#else
  const std::string xvfb = programOnPath("Xvfb");
  int ends[2];
  // The pipe is made only once Xvfb is found, so returning here leaves no descriptor open. server_
  // stays null and name_ empty, which the destructor and errors() allow for.
  if (xvfb.empty() || ::pipe2(ends, O_CLOEXEC) != 0) return;
  // -displayfd lets the server take the first free display itself, so that tests running at
  // the same time never meet on one.
  server_ = std::make_unique<BackgroundProcess>(
      xvfb,
      std::vector<std::string>{"-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-noreset"},
      std::vector<std::string>{"PATH=/usr/bin:/bin"}, ends[1]);
  ::close(ends[1]);
  // Our copy of the write end has to be closed by now. While it was open, a server that died would
  // not show as end of file, and the read would last the whole timeout.
  const std::string number = readDisplayNumber(ends[0], timeout);
  ::close(ends[0]);
  // A number alone is not enough, as the server may have ended just after writing it. "99" becomes
  // ":99".
  if (!number.empty() && server_->running()) name_ = ":" + number;
#endif
}

VirtualDisplay::~VirtualDisplay() {
  // SIGTERM, so that the server removes its lock file and socket.
  if (server_) server_->terminate(std::chrono::seconds(5));
}

std::string VirtualDisplay::errors() const {
  return server_ ? server_->errors() : "Xvfb is not on PATH";
}

DisplayKeyboard::DisplayKeyboard(std::string display)
    : program_(programOnPath("xdotool")), environment_{"DISPLAY=" + std::move(display)} {}

ProcessResult DisplayKeyboard::run(const std::vector<std::string>& arguments) {
  return runProcessWithin(program_, arguments, environment_, kCallTimeout);
}

// Leaves lastError_ alone on success, so the text is that of the latest failure and not a sign
// that the latest call failed. A refused key reads "xdotool key Tab: exit 1, " and then what
// xdotool wrote to its standard error.
bool DisplayKeyboard::succeeded(const std::vector<std::string>& arguments) {
  const ProcessResult result = run(arguments);
  if (result.exitCode == 0) return true;
  lastError_ = "xdotool";
  for (const std::string& argument : arguments) lastError_ += " " + argument;
  lastError_ += ": exit " + std::to_string(result.exitCode) + ", " + result.errors;
  return false;
}

std::vector<std::string> DisplayKeyboard::shownWindows(const std::string& titlePattern) {
  // Exit 1 with no output is how xdotool says that no window matches.
  return linesOf(run({"search", "--onlyvisible", "--name", titlePattern}).output);
}

std::string DisplayKeyboard::waitForWindow(const std::string& titlePattern,
                                           std::chrono::milliseconds timeout,
                                           const std::vector<std::string>& except) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Searches before it looks at the clock, so even a zero timeout gets one search. Ids in except
  // are passed over, which lets a caller wait for a second window with the same title.
  for (;;) {
    for (const std::string& window : shownWindows(titlePattern)) {
      if (std::find(except.begin(), except.end(), window) == except.end()) return window;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  lastError_ =
      "no window \"" + titlePattern + "\" showed within " + std::to_string(timeout.count()) + " ms";
  return {};
}

bool DisplayKeyboard::waitUntilNoWindow(const std::string& titlePattern,
                                        std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!shownWindows(titlePattern).empty()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      lastError_ = "window \"" + titlePattern + "\" still shown after " +
                   std::to_string(timeout.count()) + " ms";
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::string DisplayKeyboard::shownWindowList() {
  std::string list;
  // An empty pattern matches whatever the title is. The calls go through run(), so listing the
  // windows for a failure message does not overwrite lastError_.
  for (const std::string& window : shownWindows("")) {
    list += window + " \"" + run({"getwindowname", window}).output;
    // Takes off the newline xdotool ends the title with, to keep the closing quote on the same
    // line. If no title came, the last character is the opening quote and stays.
    if (!list.empty() && list.back() == '\n') list.pop_back();
    list += "\"\n";
  }
  return list.empty() ? "(no window shown)\n" : list;
}

bool DisplayKeyboard::focus(const std::string& window) {
  // A window the window manager is still mapping or raising refuses the focus for a moment
  // (BadMatch) on a loaded machine; asking again a few times tells that from a window gone.
  for (int attempt = 1;; ++attempt) {
    if (succeeded({"windowfocus", "--sync", window})) return true;
    // Five attempts with four pauses between them; lastError_ then tells of the fifth.
    if (attempt == 5) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool DisplayKeyboard::press(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments{"key"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return succeeded(arguments);
}

bool DisplayKeyboard::type(const std::string& text) {
  // "--" ends the options, so that a text such as "-5,00" is typed and not read as one.
  return succeeded({"type", "--", text});
}

}  // namespace tilivakka::testing
