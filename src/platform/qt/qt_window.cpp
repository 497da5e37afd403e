/*
 * Shows message boxes, switches the wait cursor and reports the screens' usable areas. A box takes
 * its icon and its buttons from two lookups, and the position of the clicked button picks the
 * answer. One process-wide flag records the wait cursor; a guard object uses it to show the arrow
 * while a box is open and to put the wait cursor back afterwards.
 */
#include "platform/qt/qt_window.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "platform/qt/qt_text.h"

namespace tilivakka::platform {

namespace {

// True while showCursor has its one override cursor on Qt's stack, so each push there is matched
// by a single restore.
bool waitCursorShown = false;

// The user must be able to see that a box wants an answer, even in the middle of a long
// command.
class ArrowWhileAsking {
 public:
  // hadWait_ must be read before the body runs, because showCursor clears the flag.
  ArrowWhileAsking() : hadWait_(waitCursorShown) { showCursor(CursorShape::Arrow); }
  ~ArrowWhileAsking() {
    if (hadWait_) showCursor(CursorShape::Wait);
  }
  ArrowWhileAsking(const ArrowWhileAsking&) = delete;
  ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

 private:
  bool hadWait_;
};

QMessageBox::Icon iconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

struct ButtonChoice {
  const char* text;
  QMessageBox::ButtonRole role;
  MessageAnswer answer;
};

// The order counts: showMessageBox takes the first choice as the usual default and the last as the
// one for Escape. A lone OK is both.
std::vector<ButtonChoice> choicesOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::OkCancelDefaultCancel:
      return {{"OK", QMessageBox::AcceptRole, MessageAnswer::Ok},
              {"Peruuta", QMessageBox::RejectRole, MessageAnswer::Cancel}};
    case MessageButtons::YesNo:
      return {{"Kyllä", QMessageBox::YesRole, MessageAnswer::Yes},
              {"Ei", QMessageBox::NoRole, MessageAnswer::No}};
    case MessageButtons::Ok:
      break;
  }
  return {{"OK", QMessageBox::AcceptRole, MessageAnswer::Ok}};
}

}  // namespace

std::vector<Rect> screenAreas() {
  std::vector<Rect> screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&screens](const QScreen* screen) {
    // Right and bottom lie one past the area: left 0 and width 1920 give right 1920, where
    // QRect::right() would give 1919.
    const QRect area = screen->availableGeometry();
    screens.push_back(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
  };
  if (primary != nullptr) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) add(screen);
  }
  return screens;
}

QWidget* widgetOf(const Window& window) {
  // A cast across to a sibling base: it succeeds only for objects that derive from both Window and
  // QtWindow.
  const auto* qtWindow = dynamic_cast<const QtWindow*>(&window);
  return qtWindow != nullptr ? qtWindow->widget() : nullptr;
}

MessageAnswer showMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) {
  QMessageBox box(owner);
  box.setWindowTitle(toQtTitle(caption));
  // Captions are file paths and texts are the program's own: never markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(toQt(text));
  box.setIcon(iconOf(icon));
  // Window-modal rather than application-modal, so the help window stays usable.
  box.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);

  const std::vector<ButtonChoice> choices = choicesOf(buttons);
  // Runs parallel to choices: button i gives choices[i].answer.
  std::vector<QPushButton*> pushButtons;
  for (const ButtonChoice& choice : choices) {
    pushButtons.push_back(box.addButton(QString::fromUtf8(choice.text), choice.role));
  }
  // The first button is the default unless the question asks for the safe one, the last the one
  // Escape and the close button choose.
  box.setDefaultButton(buttons == MessageButtons::OkCancelDefaultCancel ? pushButtons.back()
                                                                        : pushButtons.front());
  box.setEscapeButton(pushButtons.back());

  ArrowWhileAsking arrow;
  box.exec();
  for (std::size_t i = 0; i < pushButtons.size(); ++i) {
    if (box.clickedButton() == pushButtons[i]) return choices[i].answer;
  }
  // Reached when the box ended without a click on one of these buttons.
  return negativeAnswer(buttons);
}

void showCursor(CursorShape shape) {
  if (shape == CursorShape::Wait && !waitCursorShown) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursorShown = true;
  } else if (shape == CursorShape::Arrow && waitCursorShown) {
    QGuiApplication::restoreOverrideCursor();
    waitCursorShown = false;
  }
}

}  // namespace tilivakka::platform
