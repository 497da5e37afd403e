#pragma once

// The Qt side of the widget tests: one QApplication per process on the offscreen platform, and
// hands that act inside modal event loops without letting a test hang.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/qt/qt_window.h"

// Readable failure messages for Qt's values.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QPoint& point, std::ostream* out) {
  *out << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}

namespace tilivakka::platform::testing {

/// Deletes the application at the end of the run, before the program's statics go.
class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void TearDown() override { application().reset(); }

  static std::unique_ptr<QApplication>& application() {
    static std::unique_ptr<QApplication> instance;
    return instance;
  }
};

inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

/// The test process's QApplication, made on first use; no display is needed.
inline QApplication& qtApplication() {
  static int argumentCount = 1;
  static char name[] = "tilivakka_tests";
  static char* arguments[] = {name, nullptr};
  auto& instance = QtApplicationEnvironment::application();
  if (!instance) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    instance = std::make_unique<QApplication>(argumentCount, arguments);
#ifdef _WIN32
    // Windows has no Liberation fonts: the tests take them from beside the binary, as the
    // program does from its own folder.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
      QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
#endif
  }
  return *instance;
}

/// A test on real widgets: the application exists before the fixture's members.
class QtWidgetTest : public ::testing::Test {
 protected:
  QtWidgetTest() { qtApplication(); }
};

/// The visible top-level widget of type W, or null.
template <class W>
W* visibleTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<W*>(widget); found != nullptr && found->isVisible()) {
      return found;
    }
  }
  return nullptr;
}

/// Acts on the first visible top-level W once it shows, as the modal loop that shows it runs;
/// keep it alive across that call. Should the window still be open a few seconds after the act,
/// the test fails and the window is closed, so that nothing hangs; an act that never happened
/// fails the test too.
template <class W>
class WhenShown {
 public:
  explicit WhenShown(std::function<void(W&)> action) : action_(std::move(action)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { look(); });
    poll_.start();
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(shown_.data()); dialog && dialog->isVisible()) {
        ADD_FAILURE() << "a modal window was left open";
        dialog->done(QDialog::Rejected);
      }
    });
  }
  ~WhenShown() {
    if (!acted_) ADD_FAILURE() << "the window to act on never showed";
  }
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;

 private:
  void look() {
    W* widget = visibleTopLevel<W>();
    if (widget == nullptr) return;
    poll_.stop();
    shown_ = widget;
    acted_ = true;
    watchdog_.start(5000);
    action_(*widget);
  }

  std::function<void(W&)> action_;
  QTimer poll_;
  QTimer watchdog_;
  QPointer<QWidget> shown_;
  bool acted_ = false;
};

/// An owner window of this backend standing somewhere on the screen; it expects no boxes.
class OwnerWindow final : public Window, public QtWindow {
 public:
  OwnerWindow() {
    widget_.setGeometry(100, 80, 400, 300);
    widget_.show();
  }
  MessageAnswer messageBox(std::string_view, std::string_view, MessageIcon,
                           MessageButtons) override {
    ADD_FAILURE() << "no box expected";
    return MessageAnswer::Ok;
  }
  void setCursor(CursorShape) override {}
  QWidget* widget() const override { return &widget_; }
  QPoint clientOrigin() const override { return widget_.mapToGlobal(QPoint(0, 0)); }

 private:
  mutable QWidget widget_;
};

/// Types text into a widget key by key, any character, as a keyboard with that character would.
inline void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

/// Presses one key on the widget that has the focus in window, as the keyboard would: what the
/// focused widget ignores goes on to its parents.
inline void pressKey(QWidget* window, Qt::Key key) {
  QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

/// Double-clicks at a point of a widget with the events a window system gives: a click, then a
/// press followed by the double click and the release.
inline void doubleClick(QWidget* widget, QPoint point) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, point);
  QTest::mousePress(widget, Qt::LeftButton, {}, point);
  QMouseEvent doubled(QEvent::MouseButtonDblClick, point, widget->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &doubled);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

}  // namespace tilivakka::platform::testing
