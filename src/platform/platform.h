#pragma once

#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/help.h"
#include "platform/main_window.h"
#include "platform/print_device.h"

namespace tilivakka::platform {

/// A window system: the program's main window and its message loop, and the services the
/// commands use.
class Platform {
 public:
  virtual ~Platform() = default;
  /// Creates the main window, not yet shown; it lives until the message loop ends.
  virtual MainWindow& createMainWindow(const MainWindowSpec& spec,
                                       MainWindowProcedure& procedure) = 0;
  /// Shows the main window and runs until it is destroyed; gives the exit code.
  virtual int runMessageLoop() = 0;
  /// Pixels per logical inch down the screen.
  virtual int screenLogicalPixelsY() = 0;
  virtual DialogHost& dialogs() = 0;
  virtual FileDialogs& fileDialogs() = 0;
  virtual Help& help() = 0;
  virtual Printing& printing() = 0;
};

}  // namespace tilivakka::platform
