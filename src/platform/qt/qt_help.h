#pragma once

#include <QString>
#include <memory>

#include "platform/help.h"

class QTextBrowser;
class QWidget;

namespace tilivakka::platform {

/// The help in a window of its own beside the program, which stays usable while a dialog runs.
class QtHelp final : public Help {
 public:
  QtHelp();
  ~QtHelp() override;

  void showIndex(Window& owner) override;
  void showTopic(Window& owner, int context) override;
  void quit() override;

  /// The pages to show, among those kept at ":/help/"; until they are given, only an index
  /// named "index.html".
  void setPages(HelpPages pages) { pages_ = pages; }
  /// The page of a context number: "tilit.html" for 1003 with the program's pages; the index
  /// for a number it does not know.
  QString pageOf(int context) const;

  /// The help window, once it has been shown; for tests.
  QWidget* window() const { return window_.get(); }
  QTextBrowser* browser() const { return browser_; }

 private:
  QString indexPage() const;
  void show(const QString& page);

  HelpPages pages_ = {"index.html", {}};
  std::unique_ptr<QWidget> window_;
  QTextBrowser* browser_ = nullptr;  // owned by the window
};

}  // namespace tilivakka::platform
