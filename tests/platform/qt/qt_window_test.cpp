/*
 * Checks message boxes, boxes opened from a dialog and the wait cursor on offscreen Qt widgets.
 * showMessageBox and QtDialogHost::run block in their own event loops, so a WhenShown hand is set
 * up before the call and acts from its timer while that loop runs. What the hand reads goes into
 * locals of the test, which are compared after the call has returned and the box has gone. The
 * override cursor belongs to the whole application, so the cursor test ends with it undone.
 */
#include "platform/qt/qt_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <functional>
#include <optional>

#include "model/windows1252.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_test_application.h"

namespace tilivakka::platform {
namespace {

using testing::pressKey;
using testing::WhenShown;

class QtWindows : public testing::QtWidgetTest {};

// Builds an action that clicks the button whose text matches exactly. Without a match nothing is
// clicked, the box stays open, and the watchdog of WhenShown fails the test and rejects the box
// after five seconds.
std::function<void(QMessageBox&)> clickButton(const char* text) {
  return [text](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == QString::fromUtf8(text)) button->click();
    }
  };
}

TEST_F(QtWindows, MessageBoxesShowTheirTextsAndGiveTheButtonChosen) {
  QWidget owner;
  owner.show();
  struct Case {
    const char* name;
    MessageIcon icon;
    MessageButtons buttons;
    // Runs inside the box's own loop and has to end the box, by a button or by a key; the answer
    // is then what showMessageBox returns.
    std::function<void(QMessageBox&)> choose;
    QMessageBox::Icon shownIcon;
    QStringList shownButtons;
    MessageAnswer answer;
  } cases[] = {
      {"OK alone",
       MessageIcon::Information,
       MessageButtons::Ok,
       clickButton("OK"),
       QMessageBox::Information,
       {"OK"},
       MessageAnswer::Ok},
      {"OK of OK and Cancel",
       MessageIcon::Question,
       MessageButtons::OkCancel,
       clickButton("OK"),
       QMessageBox::Question,
       {"OK", "Peruuta"},
       MessageAnswer::Ok},
      {"Cancel",
       MessageIcon::Question,
       MessageButtons::OkCancel,
       clickButton("Peruuta"),
       QMessageBox::Question,
       {"OK", "Peruuta"},
       MessageAnswer::Cancel},
      {"Yes",
       MessageIcon::Question,
       MessageButtons::YesNo,
       clickButton("Kyllä"),
       QMessageBox::Question,
       {"Kyllä", "Ei"},
       MessageAnswer::Yes},
      {"No",
       MessageIcon::Stop,
       MessageButtons::YesNo,
       clickButton("Ei"),
       QMessageBox::Critical,
       {"Kyllä", "Ei"},
       MessageAnswer::No},
      {"Enter takes the first button",
       MessageIcon::Question,
       MessageButtons::YesNo,
       [](QMessageBox& box) { pressKey(&box, Qt::Key_Return); },
       QMessageBox::Question,
       {"Kyllä", "Ei"},
       MessageAnswer::Yes},
      {"Escape declines",
       MessageIcon::Question,
       MessageButtons::OkCancel,
       [](QMessageBox& box) { pressKey(&box, Qt::Key_Escape); },
       QMessageBox::Question,
       {"OK", "Peruuta"},
       MessageAnswer::Cancel},
      {"Enter takes Peruuta where it is the default",
       MessageIcon::Question,
       MessageButtons::OkCancelDefaultCancel,
       [](QMessageBox& box) { pressKey(&box, Qt::Key_Return); },
       QMessageBox::Question,
       {"OK", "Peruuta"},
       MessageAnswer::Cancel},
      {"OK where Peruuta is the default",
       MessageIcon::Question,
       MessageButtons::OkCancelDefaultCancel,
       clickButton("OK"),
       QMessageBox::Question,
       {"OK", "Peruuta"},
       MessageAnswer::Ok},
  };
  // The locals are fresh for each case, so a value left from the case before cannot satisfy a
  // check.
  for (const Case& c : cases) {
    QString caption, text;
    QStringList buttons;
    std::optional<QMessageBox::Icon> icon;
    const QWidget* parent = nullptr;
    // The hand must exist before showMessageBox is called, since that call returns only when the
    // box is closed. Its destructor at the end of the case fails the test if no box came.
    const WhenShown<QMessageBox> hand([&](QMessageBox& box) {
      caption = box.windowTitle();
      text = box.text();
      icon = box.icon();
      parent = box.parentWidget();
      EXPECT_EQ(box.textFormat(), Qt::PlainText) << c.name;
      for (QAbstractButton* button : box.buttons()) buttons << button->text();
      // Comes last, because the choice closes the box and the properties above are read from the
      // open one.
      c.choose(box);
    });
    // The caption carries markup and an ä: both must come out as plain characters, so that <b>
    // shows as typed.
    const MessageAnswer answer =
        showMessageBox(&owner, "Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                       "/koti/<b>kylä</b>.tvk"_w, c.icon, c.buttons);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(caption, QString::fromUtf8("/koti/<b>kylä</b>.tvk")) << c.name;
    EXPECT_EQ(text,
              QStringLiteral("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?"))
        << c.name;
    EXPECT_EQ(icon, c.shownIcon) << c.name;
    EXPECT_EQ(buttons, c.shownButtons) << c.name;
    EXPECT_EQ(parent, &owner) << c.name;
  }
}

// Two modal loops run inside each other here: host.run holds the dialog, and the box opened from
// its notification holds a second loop until Peruuta is clicked.
TEST_F(QtWindows, ADialogsBoxesAreModalOverTheDialog) {
  static constexpr ControlTemplate kControls[] = {
      {51, ControlKind::PushButton, "Kysy", 4, 4, 40, 14, kDefaultButton | kTabStop}};
  static constexpr DialogTemplate kAsking{4246, "Kysyjä", 0, 0, 50, 24, false, kControls};
  class Asking final : public DialogProcedure {
   public:
    void initialize(Dialog&) override {}
    // Runs when the default button is pressed. The box has to be answered before the dialog ends,
    // as messageBox returns only then; ending the dialog lets host.run return.
    void notify(Dialog& dialog, int, Notification) override {
      answer = dialog.messageBox("Jatketaanko?", "Kysymys", MessageIcon::Question,
                                 MessageButtons::OkCancel);
      dialog.end(0);
    }
    // Starts as Ok, so the Cancel expected below can only have come from the box.
    MessageAnswer answer = MessageAnswer::Ok;
  } procedure;
  testing::OwnerWindow owner;
  QtDialogHost host;
  const QWidget* boxParent = nullptr;
  const QWidget* dialogWidget = nullptr;
  const WhenShown<QDialog> dialogHand([&](QDialog& dialog) {
    dialogWidget = &dialog;
    // This hand lives on the stack of the outer action, which stays there while pressKey below
    // runs the box's loop. The outer hand has stopped polling by then, so it does not take the
    // box, itself a QDialog, for its own window.
    const WhenShown<QMessageBox> boxHand([&](QMessageBox& box) {
      boxParent = box.parentWidget();
      EXPECT_EQ(box.windowModality(), Qt::WindowModal);
      clickButton("Peruuta")(box);
    });
    pressKey(&dialog, Qt::Key_Return);
  });
  host.run(kAsking, procedure, owner);
  EXPECT_EQ(procedure.answer, MessageAnswer::Cancel);
  // Only the addresses are compared; neither pointer is followed, as the box is gone by now.
  EXPECT_EQ(boxParent, dialogWidget);
}

TEST_F(QtWindows, TheWaitCursorDoesNotStackAndGivesWayToTheArrowWhileABoxAsks) {
  showCursor(CursorShape::Wait);
  showCursor(CursorShape::Wait);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

  bool arrowWhileAsking = false;
  {
    // The inner block ends the hand before the cursor checks that follow, so a box that never
    // showed is reported first.
    const WhenShown<QMessageBox> hand([&](QMessageBox& box) {
      arrowWhileAsking = QGuiApplication::overrideCursor() == nullptr;
      clickButton("OK")(box);
    });
    showMessageBox(nullptr, "Laskenta ei onnistunut", "", MessageIcon::Stop, MessageButtons::Ok);
  }
  EXPECT_TRUE(arrowWhileAsking);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor comes back";

  showCursor(CursorShape::Arrow);  // one arrow undoes the two waits
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // An arrow with no wait cursor set must change nothing.
  showCursor(CursorShape::Arrow);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace tilivakka::platform
