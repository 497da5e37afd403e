#pragma once

#include <QString>
#include <memory>

#include "platform/help.h"

class QTextBrowser;
class QWidget;

namespace tilivakka::platform {

/// The help page of a context number, among the pages kept at ":/help/": "tilit.html" for
/// 1003; the index for a number it does not know.
QString helpPage(int context);

/// The help in a window of its own beside the program, which stays usable while a dialog runs.
class QtHelp final : public Help {
 public:
  QtHelp();
  ~QtHelp() override;

  void showIndex(Window& owner) override;
  void showTopic(Window& owner, int context) override;
  void quit() override;

  /// The help window, once it has been shown; for tests.
  QWidget* window() const { return window_.get(); }
  QTextBrowser* browser() const { return browser_; }

 private:
  void show(const QString& page);

  std::unique_ptr<QWidget> window_;
  QTextBrowser* browser_ = nullptr;  // owned by the window
};

}  // namespace tilivakka::platform
