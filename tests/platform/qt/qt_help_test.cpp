/*
 * Shows the help index and three topics in turn on one QtHelp, then quits it. The pages are set
 * once, before the first showing. Each round checks that the page exists as a resource and that
 * the browser has moved on to it.
 */
#include "platform/qt/qt_help.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBrowser>
#include <QWidget>

#include "platform/qt/qt_test_application.h"
#include "resources/resources.h"

namespace tilivakka::platform {
namespace {

class QtHelpWindow : public testing::QtWidgetTest {};

TEST_F(QtHelpWindow, TheIndexAndEveryContextShowTheirPageAndQuitClosesTheWindow) {
  struct Case {
    int context;  // 0: the index
    const char* page;
  } cases[] = {
      {0, "index.html"},
      {1002, "yleistiedot.html"},
      {1003, "tilit.html"},
      {1004, "kuitit.html"},
  };
  QtHelp help;
  help.setPages(resources::helpPages());
  testing::OwnerWindow owner;
  for (const Case& c : cases) {
    if (c.context == 0) {
      help.showIndex(owner);
    } else {
      help.showTopic(owner, c.context);
    }
    const QString page = QString::fromUtf8(c.page);
    // The same resource goes by two spellings: QFile takes ":/help/", the browser's source is the
    // "qrc:" URL.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + page)) << c.page;
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible()) << c.page;
    EXPECT_EQ(help.browser()->source(), QUrl(QStringLiteral("qrc:/help/") + page)) << c.page;
    EXPECT_FALSE(help.browser()->toPlainText().trimmed().isEmpty()) << c.page;
  }
  // A context number with no page of its own falls back to the index.
  EXPECT_EQ(help.pageOf(9999), QStringLiteral("index.html"));
  help.quit();
  EXPECT_FALSE(help.window()->isVisible());
}

}  // namespace
}  // namespace tilivakka::platform
