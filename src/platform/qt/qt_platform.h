#pragma once

#include <memory>

#include "platform/platform.h"

namespace tilivakka::platform {

class QtDialogHost;
class QtFileDialogs;
class QtHelp;
class QtMainWindow;
class QtPrinting;

/// The window system of the real program, on Qt Widgets. Needs a QApplication that outlives it.
class QtPlatform final : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  MainWindow& createMainWindow(const MainWindowSpec& description,
                               MainWindowProcedure& procedure) override;
  /// Shows the main window and runs QApplication::exec until the window is destroyed.
  int runMessageLoop() override;
  int screenLogicalPixelsY() override;
  DialogHost& dialogs() override;
  FileDialogs& fileDialogs() override;
  Help& help() override;
  Printing& printing() override;

 private:
  std::unique_ptr<QtDialogHost> dialogs_;
  std::unique_ptr<QtFileDialogs> fileDialogs_;
  std::unique_ptr<QtHelp> help_;
  std::unique_ptr<QtPrinting> printing_;
  std::unique_ptr<QtMainWindow> mainWindow_;
  bool looping_ = false;
};

}  // namespace tilivakka::platform
