#pragma once

// The window program on an X server of the test's own, driven from the keyboard as a user
// would: Xvfb for the server, xdotool for the keys and the window list.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/background_process.h"

namespace tilivakka::testing {

/// The full path of a program found on PATH (or in /usr/bin and /bin without one); empty when
/// there is none.
std::string programOnPath(const std::string& name);

/// An Xvfb server on a display that no other server uses, stopped with the object.
class VirtualDisplay {
 public:
  /// Starts the server and waits at most timeout for it to take connections.
  explicit VirtualDisplay(std::chrono::milliseconds timeout);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// ":N" once the server takes connections, else empty.
  const std::string& name() const { return name_; }
  /// What the server said on its standard error: why it did not start, say.
  std::string errors() const;

 private:
  std::unique_ptr<BackgroundProcess> server_;
  std::string name_;
};

/// The keyboard and the window list of one display, through xdotool. Every call gives up after a
/// few seconds, so that a program that never answers cannot hang the test; what failed last is
/// in lastError().
class DisplayKeyboard {
 public:
  explicit DisplayKeyboard(std::string display);

  /// The id of a shown window whose title matches the extended regular expression, other than
  /// the ones in except; empty when none shows within timeout.
  std::string waitForWindow(const std::string& titlePattern, std::chrono::milliseconds timeout,
                            const std::vector<std::string>& except = {});
  /// True once no shown window's title matches, false when one is still shown after timeout.
  bool waitUntilNoWindow(const std::string& titlePattern, std::chrono::milliseconds timeout);

  /// Gives the window the keyboard focus and waits until it has it. Without a window manager
  /// nothing else moves the focus between the program's windows.
  bool focus(const std::string& window);
  /// Presses and releases each key in turn: xdotool's names, "Tab", "Return", "alt+d".
  bool press(const std::vector<std::string>& keys);
  /// Types the text (plain ASCII) into whatever has the focus.
  bool type(const std::string& text);

  const std::string& lastError() const { return lastError_; }
  /// The ids and titles of the shown windows, one a line: what a failure message shows.
  std::string shownWindowList();

 private:
  ProcessResult run(const std::vector<std::string>& arguments);
  bool succeeded(const std::vector<std::string>& arguments);
  std::vector<std::string> shownWindows(const std::string& titlePattern);

  std::string program_;
  std::vector<std::string> environment_;
  std::string lastError_;
};

}  // namespace tilivakka::testing
