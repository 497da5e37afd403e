#pragma once

// The program's own commands and dialogs on real widgets: the main window of the Qt backend with
// the real window procedure, and a hand that acts on the program's dialogs by their captions.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/menus/file_commands.h"
#include "app/menus/main_window_procedure.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "resources/icon.h"
#include "resources/resources.h"
#include "support/decimal_separator_scope.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform::testing {

/// Makes a window the active one and waits until its widgets take the focus events. A dialog
/// counts as an active window as soon as its owner is (qWaitForWindowActive), before its own
/// activation has come through, so that is not waited for.
inline bool activate(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

/// Acts on the program's dialogs as they show, one action for each in turn: the first visible
/// dialog with the caption that is not the one acted on last. Several hands may wait at once,
/// one for a dialog and one for a dialog it opens. Should a dialog still be open a few seconds
/// after its act, the test fails and every open dialog and box is closed, so that nothing hangs;
/// an action left over at the end fails the test too.
class DialogHand {
 public:
  using Action = std::function<void(QDialog&)>;

  DialogHand(const char* captionUtf8, std::vector<Action> actions)
      : caption_(QString::fromUtf8(captionUtf8)), actions_(std::move(actions)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { look(); });
    poll_.start();
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] { giveUp(); });
  }
  ~DialogHand() {
    EXPECT_EQ(next_, actions_.size()) << "dialogs \"" << caption_.toStdString() << "\" never shown";
  }
  DialogHand(const DialogHand&) = delete;
  DialogHand& operator=(const DialogHand&) = delete;

 private:
  void look() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible() || dialog->windowTitle() != caption_ ||
          dialog == last_.data()) {
        continue;
      }
      // The action may run a nested dialog's loop, in which this hand must not act again.
      poll_.stop();
      last_ = dialog;
      watchdog_.start(5000);
      EXPECT_TRUE(activate(*dialog));
      actions_[next_++](*dialog);
      if (next_ < actions_.size()) poll_.start();
      return;
    }
  }

  void giveUp() {
    if (last_.isNull() || !last_->isVisible()) return;
    ADD_FAILURE() << "dialog \"" << caption_.toStdString() << "\" was left open";
    for (int tries = 0; tries < 10; ++tries) {
      auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (open == nullptr) break;
      open->done(QDialog::Rejected);
    }
    if (!last_.isNull()) last_->done(QDialog::Rejected);
  }

  QString caption_;
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  QTimer poll_;
  QTimer watchdog_;
  QPointer<QDialog> last_;
};

/// A control of a shown dialog by its ID; fails the test when there is none.
template <class W>
W* control(QWidget& dialog, int id) {
  W* found = dialog.findChild<W*>(controlObjectName(id));
  EXPECT_NE(found, nullptr) << "control " << id;
  return found;
}

/// What a field shows, as UTF-8.
inline std::string shownText(QWidget& dialog, int id) {
  const auto* field = control<QLineEdit>(dialog, id);
  return field != nullptr ? field->text().toStdString() : std::string("(none)");
}

/// The ID of the control that has the focus, or "none".
inline std::string focusedId(QWidget& dialog) {
  const QWidget* focused = dialog.focusWidget();
  return focused != nullptr ? focused->objectName().toStdString() : std::string("none");
}

/// One character per button, 1 for enabled and 0 for disabled, in the order given.
inline std::string enabledButtons(QWidget& dialog, std::initializer_list<int> ids) {
  std::string states;
  for (const int id : ids) {
    const auto* button = control<QPushButton>(dialog, id);
    states += button != nullptr && button->isEnabled() ? '1' : '0';
  }
  return states;
}

/// Clicks a control in its middle with the mouse, as a user would.
inline void clickOn(QWidget& dialog, int id) {
  if (auto* widget = control<QWidget>(dialog, id)) QTest::mouseClick(widget, Qt::LeftButton);
}

/// Replaces the text of the focused field by typing, key by key.
inline void typeOver(QWidget& dialog, const char* utf8) {
  auto* field = qobject_cast<QLineEdit*>(dialog.focusWidget());
  ASSERT_NE(field, nullptr) << "no field has the focus";
  field->selectAll();
  typeText(field, QString::fromUtf8(utf8));
}

/// The program's main window on the Qt backend with the real window procedure and a new book,
/// as after start-up, shown on the screen; amounts with a decimal comma.
class QtShellTest : public QtWidgetTest {
 protected:
  QtShellTest() {
    window = &platform.createMainWindow({"Tilivakka-ohjelma",
                                         75,
                                         75,
                                         630,
                                         350,
                                         {255, 251, 240},
                                         resources::mainMenu(),
                                         &resources::programIcon(),
                                         resources::helpPages()},
                                        procedure);
    procedure.attach(*window);
    Shell start = procedure.shell();
    newBook(start);
    widgetOf(*window)->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widgetOf(*window)));
  }
  // The window goes before the procedure that it tells of its end.
  ~QtShellTest() override { window->close(); }

  Book& book() { return state.book; }
  Shell shell() { return procedure.shell(); }

  /// Chooses a command from the main window's menu, as a click on its item does.
  void chooseMenuCommand(int command) {
    for (QAction* item : widgetOf(*window)->findChildren<QAction*>()) {
      if (item->menu() == nullptr && item->data().toInt() == command) {
        item->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no menu item for command " << command;
  }

  tilivakka::testing::TemporaryFolder folder;
  tilivakka::testing::DecimalSeparatorScope comma{','};
  ProgramState state;
  QtPlatform platform;
  tilivakka::MainWindowProcedure procedure{state, platform, SettingsFile(folder.file("KOLMU.INI")),
                                           summaryFont(96)};
  MainWindow* window = nullptr;
};

}  // namespace tilivakka::platform::testing
