#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/main_window.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::platform {

class MainWidget;

/// The main window on a QMainWindow. Its menu bar holds the menu as given, the entry marked
/// rightJustified and the ones after it in a second bar at the bar's right end.
class QtMainWindow final : public MainWindow, public QtWindow {
 public:
  /// onEnd runs once the procedure has been told that the window is destroyed.
  QtMainWindow(const MainWindowSpec& description, MainWindowProcedure& procedure,
               std::function<void()> onEnd);
  ~QtMainWindow() override;

  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  void setCursor(CursorShape shape) override { showCursor(shape); }
  void setTitle(std::string_view title) override;
  void redraw() override;
  void postCommand(int id) override;
  void close() override;
  void bringToFront() override;
  void setMenuItem(int command, std::string_view text, bool enabled) override;

  QWidget* widget() const override;
  QPoint clientOrigin() const override;

  void show();
  bool ended() const { return ended_; }

 private:
  friend class MainWidget;

  void runCommand(int id);
  void runPostedCommands();
  bool mayClose();
  void end();
  void reportPosition();

  MainWindowProcedure& procedure_;
  std::function<void()> onEnd_;
  std::unique_ptr<MainWidget> widget_;
  std::deque<int> posted_;
  int runningCommands_ = 0;
  bool closingByProgram_ = false;
  bool ended_ = false;
};

}  // namespace tilivakka::platform
