/*
 * Runs dialog templates through the real Qt dialog host and checks both the widgets that come out
 * and the notifications that go back to the dialog's procedure. A test gives the host a Recorder,
 * which writes down what it hears, and a play function that types, clicks and inspects once the
 * dialog is on the screen. The host's run returns only when something calls end on the dialog, so
 * either play or the procedure has to do that. Expectations on the order of notifications are
 * therefore mostly checked after run has returned. The picker and the about box bring procedures
 * of their own and are watched through WhenShown directly.
 */
#include "platform/qt/qt_dialog_host.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/about_box.h"
#include "model/windows1252.h"
#include "platform/control_labels.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "resources/icon.h"
#include "resources/resources.h"
#include "session/record_picker.h"
#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;
using testing::pressKey;
using testing::typeText;
using testing::WhenShown;
using tilivakka::testing::ansi;

const char* nameOf(Notification notification) {
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when a notification is added.
  switch (notification) {
    case Notification::Clicked:
      return "Clicked";
    case Notification::TextChanged:
      return "TextChanged";
    case Notification::FocusLost:
      return "FocusLost";
    case Notification::SelectionChanged:
      return "SelectionChanged";
    case Notification::DoubleClicked:
      return "DoubleClicked";
  }
  return "?";
}

// Writes down every notification, "2903 TextChanged", and does what the test adds.
class Recorder final : public DialogProcedure {
 public:
  // Both hooks are optional. This one runs while the dialog is being opened, which makes it the
  // place to set the focus, fill lists or end the dialog before it shows.
  std::function<void(Dialog&)> onInitialize;
  std::function<void(Dialog&, int, Notification)> onNotify;
  std::vector<std::string> heard;
  // Set when the dialog opens, and meant for use only while that dialog is running.
  Dialog* dialog = nullptr;

  void initialize(Dialog& running) override {
    dialog = &running;
    if (onInitialize) onInitialize(running);
  }
  void notify(Dialog& running, int id, Notification notification) override {
    // The notification is recorded before the hook runs, so one that makes the hook end the dialog
    // is still in the list.
    heard.push_back(std::to_string(id) + " " + nameOf(notification));
    if (onNotify) onNotify(running, id, notification);
  }
};

// Finds a control by widget class and ID together, since the host names each widget after its
// control's ID. A wrong class fails just like a wrong ID, and the pointer returned is then null.
template <class W>
W* control(QWidget& dialog, int id) {
  W* found = dialog.findChild<W*>(controlObjectName(id));
  EXPECT_NE(found, nullptr) << "control " << id;
  return found;
}

// Gives the focused control's ID as text, because that is its object name: "11" for control 11.
QString focusedName(QWidget& dialog) {
  QWidget* focused = dialog.focusWidget();
  return focused != nullptr ? focused->objectName() : QStringLiteral("none");
}

class QtDialogs : public testing::QtWidgetTest {
 protected:
  // An icon control shows the icon the program's windows were given.
  QtDialogs() { QApplication::setWindowIcon(qtIconOf(resources::programIcon())); }
  /// Runs the template; play acts on the shown dialog and must end it.
  int run(const DialogTemplate& dialog, Recorder& procedure,
          std::function<void(QDialog&, Dialog&)> play) {
    // The hand must be in place before host.run, which does not return while the dialog is open.
    // The procedure is captured by reference and its dialog pointer read only when the hand acts,
    // since initialize fills it in during opening.
    const WhenShown<QDialog> hand([&procedure, play](QDialog& shown) {
      shown.activateWindow();
      // Key presses and focus changes depend on the window being active, so play must not start
      // before it is.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
      play(shown, *procedure.dialog);
    });
    return host.run(dialog, procedure, owner);
  }

  testing::OwnerWindow owner;
  QtDialogHost host;
};

// After the kind and text come x, y, width and height in dialog units, then the style flags and,
// for control 11, a greatest length of 38. The tests refer to these entries by index, such as 5
// for the list and 7 for the frame, and expect Tab to follow their order, so a new entry belongs
// at the end unless those are changed too.
constexpr ControlTemplate kEveryKind[] = {
    {kNoControlId, ControlKind::StaticText, "Nimi:", 7, 8, 53, 8, kAlignRight},
    {11, ControlKind::Edit, "alku", 65, 6, 164, 12, kBorder | kTabStop, 38},
    {12, ControlKind::Edit, "", 65, 23, 70, 12, kReadOnly | kAlignRight | kTabStop},
    {13, ControlKind::Edit, "", 65, 40, 70, 12, kBorder | kDisabled | kTabStop},
    {14, ControlKind::Edit, "", 140, 40, 30, 12, kBorder},
    {15, ControlKind::ListBox, "", 8, 64, 150, 60,
     kBorder | kVerticalScroll | kTabStop | kExpandTabs},
    {16, ControlKind::DropDownList, "", 166, 64, 60, 50, kTabStop},
    {kNoControlId, ControlKind::GroupBox, "Ryhmä", 2, 56, 232, 74},
    {kNoControlId, ControlKind::Icon, "2502", 200, 6, 13, 13},
    {17, ControlKind::PushButton, "Ok", 143, 136, 40, 14, kDefaultButton | kTabStop},
    {18, ControlKind::PushButton, "Peruuta", 190, 136, 40, 14, kTabStop},
    {19, ControlKind::PushButton, "Ohjeet", 96, 136, 40, 14},
};
constexpr DialogTemplate kEveryKindDialog{4242, "Kaikki", 10, 20, 240, 156, true, kEveryKind};

// Neither control has kDefaultButton, which gives the Enter test its case without a default.
constexpr ControlTemplate kWithoutDefault[] = {
    {21, ControlKind::Edit, "", 4, 4, 80, 12, kBorder | kTabStop},
    {22, ControlKind::PushButton, "Tee", 4, 20, 40, 14, kTabStop},
};
constexpr DialogTemplate kWithoutDefaultDialog{4243, "Ilman", 0,     0,
                                               100,  40,      false, kWithoutDefault};

TEST(DialogUnits, ConvertWithTheFontsBaseUnitsRoundingToTheNearestPixel) {
  struct Case {
    DialogBaseUnits units;
    int x, y, width, height;
    QRect pixels;
  } cases[] = {
      {{6, 12}, 0, 0, 0, 0, QRect(0, 0, 0, 0)},
      {{6, 12}, 65, 6, 164, 12, QRect(98, 9, 246, 18)},  // 97.5 across rounds up
      {{6, 13}, 3, 25, 57, 8, QRect(5, 41, 86, 13)},
      {{8, 16}, 7, 8, 13, 13, QRect(14, 16, 26, 26)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogUnitsToPixels(c.units, c.x, c.y, c.width, c.height), c.pixels)
        << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

TEST_F(QtDialogs, TheDialogFontHasTheBaseUnitsOfTheOldOne) {
  const QFont font = dialogFont();
  // QFontInfo tells which font was actually matched, not which was asked for, so this fails on a
  // machine without Liberation Sans. The sizes below would then be measured from another font.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
  const DialogBaseUnits units = dialogBaseUnits(font);
  EXPECT_NEAR(units.x, 6, 1);
  EXPECT_NEAR(units.y, 13, 1);
}

TEST_F(QtDialogs, ATemplateBuildsEveryControlInPlaceAndTabsThroughItsTabStops) {
  Recorder procedure;
  std::vector<QString> tabbed;
  run(kEveryKindDialog, procedure, [&](QDialog& shown, Dialog& dialog) {
    // The expected pixels are worked out from the shown dialog's own font, so the test does not
    // depend on the exact base units of the machine.
    const DialogBaseUnits units = dialogBaseUnits(shown.font());
    const auto pixels = [units](const ControlTemplate& c) {
      return dialogUnitsToPixels(units, c.x, c.y, c.width, c.height);
    };
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Kaikki"));
    EXPECT_EQ(shown.size(), dialogUnitsToPixels(units, 0, 0, 240, 156).size());
    // The template's position counts from the corner of the owner's client area and places the
    // outer frame of the dialog, title bar included.
    EXPECT_EQ(shown.frameGeometry().topLeft(),
              owner.clientOrigin() + dialogUnitsToPixels(units, 10, 20, 0, 0).topLeft());
    EXPECT_TRUE(shown.windowFlags() & Qt::WindowCloseButtonHint);

    auto* label = shown.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Nimi:"));
    EXPECT_EQ(label->geometry(), pixels(kEveryKind[0]));
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);

    auto* name = control<QLineEdit>(shown, 11);
    EXPECT_EQ(name->geometry(), pixels(kEveryKind[1]));
    EXPECT_EQ(name->text(), QStringLiteral("alku"));
    EXPECT_EQ(name->maxLength(), 38);
    EXPECT_TRUE(name->hasFrame());
    auto* shownOnly = control<QLineEdit>(shown, 12);
    EXPECT_TRUE(shownOnly->isReadOnly());
    EXPECT_FALSE(shownOnly->hasFrame());
    EXPECT_TRUE(shownOnly->alignment() & Qt::AlignRight);
    EXPECT_FALSE(control<QLineEdit>(shown, 13)->isEnabled());
    EXPECT_FALSE(dialog.isEnabled(13));
    // Control 14 has no kTabStop: a click can focus it, but Tab must pass it by.
    EXPECT_EQ(control<QLineEdit>(shown, 14)->focusPolicy(), Qt::ClickFocus);

    auto* list = control<QListWidget>(shown, 15);
    EXPECT_EQ(list->geometry(), pixels(kEveryKind[5]));
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto* dropDown = control<QComboBox>(shown, 16);
    EXPECT_FALSE(dropDown->isEditable());
    EXPECT_EQ(dropDown->geometry().topLeft(), pixels(kEveryKind[6]).topLeft());
    EXPECT_LT(dropDown->height(), pixels(kEveryKind[6]).height());  // the height is the open list's

    auto* group = shown.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->geometry(), pixels(kEveryKind[7]));
    // The frame lets the clicks through to the controls inside it.
    QWidget* underClick = shown.childAt(list->geometry().center());
    // The topmost widget at that point may be the list's viewport, which is a child of the list,
    // so a descendant counts as well.
    EXPECT_TRUE(underClick == list || list->isAncestorOf(underClick));

    QLabel* icon = nullptr;
    // The static text is a QLabel too, so the icon is recognised by its pixmap.
    for (QLabel* candidate : shown.findChildren<QLabel*>()) {
      if (!candidate->pixmap().isNull()) icon = candidate;
    }
    ASSERT_NE(icon, nullptr);
    // Only the position comes from the template. The icon keeps its 32 by 32 pixels whatever the
    // 13 by 13 units would convert to.
    EXPECT_EQ(icon->geometry(), QRect(pixels(kEveryKind[8]).topLeft(), QSize(32, 32)));

    auto* ok = control<QPushButton>(shown, 17);
    EXPECT_TRUE(ok->isDefault());
    for (int id : {18, 19}) {
      EXPECT_FALSE(control<QPushButton>(shown, id)->isDefault()) << id;
      // Qt turns autoDefault on by itself for push buttons in a dialog, so the host has to turn it
      // off.
      EXPECT_FALSE(control<QPushButton>(shown, id)->autoDefault()) << id;
    }

    // Tab goes round the enabled tab stops in the template's order.
    EXPECT_EQ(focusedName(shown), QStringLiteral("11"));  // the first tab stop by default
    // Six presses make one full round: 13 is disabled, and 14 and 19 are no tab stops, while the
    // read-only 12 is one and does get the focus.
    for (int i = 0; i < 6; ++i) {
      pressKey(&shown, Qt::Key_Tab);
      tabbed.push_back(focusedName(shown));
    }
    dialog.end(5);
  });
  EXPECT_EQ(tabbed, (std::vector<QString>{"12", "15", "16", "17", "18", "11"}));
  // Only the edits tell that they lost the focus.
  EXPECT_EQ(procedure.heard, (std::vector<std::string>{"11 FocusLost", "12 FocusLost"}));
}

TEST_F(QtDialogs, EndingWhileOpeningGivesTheResultWithoutShowingTheDialog) {
  Recorder procedure;
  procedure.onInitialize = [](Dialog& dialog) { dialog.end(7); };
  // The host is called directly, because the fixture's run would set up a hand for a dialog that
  // is never shown.
  EXPECT_EQ(host.run(kEveryKindDialog, procedure, owner), 7);
  EXPECT_EQ(testing::visibleTopLevel<QDialog>(), nullptr);
}

TEST_F(QtDialogs, TypingAndLeavingAFieldNotifyTheChangesAndTheLostFocus) {
  Recorder procedure;
  procedure.onInitialize = [](Dialog& dialog) { dialog.setFocus(ids::kInfoName); };
  // Nothing in play ends this dialog; the click on the cancel button does, through this hook.
  procedure.onNotify = [](Dialog& dialog, int id, Notification) {
    if (id == ids::kInfoCancel) dialog.end(0);
  };
  run(ids::generalInfoDialog(), procedure, [](QDialog& shown, Dialog&) {
    typeText(shown.focusWidget(), QStringLiteral("ab"));
    pressKey(&shown, Qt::Key_Tab);
    typeText(shown.focusWidget(), QStringLiteral("1"));
    QTest::mouseClick(control<QPushButton>(shown, ids::kInfoCancel), Qt::LeftButton);
  });
  // Each typed character is one TextChanged. A click on a button first takes the focus from the
  // field, so its FocusLost comes before the Clicked.
  EXPECT_EQ(procedure.heard,
            (std::vector<std::string>{"2903 TextChanged", "2903 TextChanged", "2903 FocusLost",
                                      "2904 TextChanged", "2904 FocusLost", "2902 Clicked"}));
}

TEST_F(QtDialogs, SetTextNotifiesEveryTimeAndKeepsEveryByte) {
  Recorder procedure;
  // Windows-1252 assigns no character to these five bytes, so they are the ones a conversion to
  // Qt's text and back could lose.
  const std::string undefinedBytes = "\x81\x8D\x8F\x90\x9D";
  std::vector<std::string> texts;
  int cursor = -1;
  procedure.onInitialize = [&](Dialog& dialog) {
    dialog.setText(ids::kInfoName, "Kylä €"_w);
    // QLineEdit signals only a real change of its text, so the second notification has to come
    // from the host itself.
    dialog.setText(ids::kInfoName, "Kylä €"_w);  // the same text again
    dialog.setText(ids::kInfoPeriodStart, undefinedBytes);
    texts = {dialog.text(ids::kInfoName), dialog.text(ids::kInfoPeriodStart)};
    dialog.setText(ids::kInfoPeriodEnd, "Tilikausi, joka ei mahdu kenttään");
    // A long text shows from its start.
    cursor = control<QLineEdit>(*widgetOf(dialog), ids::kInfoPeriodEnd)->cursorPosition();
    dialog.end(0);
  };
  host.run(ids::generalInfoDialog(), procedure, owner);
  EXPECT_EQ(procedure.heard, (std::vector<std::string>{"2903 TextChanged", "2903 TextChanged",
                                                       "2904 TextChanged", "2905 TextChanged"}));
  // The cursor started at -1, so a zero here also proves that the hook ran.
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(texts, (std::vector<std::string>{std::string("Kylä €"_w), undefinedBytes}));
}

TEST_F(QtDialogs, EnterPressesTheDefaultButtonOnlyWhenItIsEnabled) {
  struct Case {
    const char* name;
    const DialogTemplate& dialog;
    int focus;
    bool disableDefault;
    std::vector<std::string> heard;
  } cases[] = {
      {"in a field", ids::generalInfoDialog(), ids::kInfoName, false, {"2901 Clicked"}},
      {"on another button, which is the default while it has the focus",
       ids::generalInfoDialog(),
       ids::kInfoCancel,
       false,
       {"2902 Clicked"}},
      {"default disabled", ids::generalInfoDialog(), ids::kInfoName, true, {}},
      {"no default button", kWithoutDefaultDialog, 21, false, {"1 Clicked"}},
  };
  for (const Case& c : cases) {
    Recorder procedure;
    procedure.onInitialize = [&c](Dialog& dialog) {
      dialog.setFocus(c.focus);
      // The default button is disabled after the focus is set. Enter must then do nothing at all,
      // and not fall back to command 1 or to another button.
      if (c.disableDefault) dialog.enable(ids::kInfoOk, false);
    };
    run(c.dialog, procedure, [](QDialog& shown, Dialog& dialog) {
      pressKey(&shown, Qt::Key_Return);
      dialog.end(0);
    });
    EXPECT_EQ(procedure.heard, c.heard) << c.name;
  }
}

TEST_F(QtDialogs, EscapeAndTheCloseButtonSendCancelAndTheDialogStaysOpen) {
  for (const DialogTemplate* dialog : {&ids::generalInfoDialog(), &ids::pickerDialog()}) {
    Recorder procedure;
    bool stillOpen = false;
    bool closeButton = false;
    run(*dialog, procedure, [&](QDialog& shown, Dialog& running) {
      closeButton = shown.windowFlags() & Qt::WindowCloseButtonHint;
      pressKey(&shown, Qt::Key_Escape);
      shown.close();
      // Lets any events still waiting take effect before the visibility is read, so a dialog that
      // closes with a delay is not taken for an open one.
      QCoreApplication::processEvents();
      stillOpen = shown.isVisible();
      running.end(0);
    });
    // Both ways out arrive as command 2, not as the ID of the cancel button, which is 2902 in the
    // general information dialog. Closing is left to the procedure, and this one does not do it.
    EXPECT_EQ(procedure.heard, (std::vector<std::string>{"2 Clicked", "2 Clicked"})) << dialog->id;
    EXPECT_TRUE(stillOpen) << dialog->id;
    EXPECT_EQ(closeButton, dialog->systemMenu) << dialog->id;
  }
}

TEST_F(QtDialogs, ADisabledButtonTakesNoClick) {
  Recorder procedure;
  procedure.onInitialize = [](Dialog& dialog) { dialog.enable(ids::kInfoOk, false); };
  procedure.onNotify = [](Dialog& dialog, int id, Notification) {
    if (id == ids::kInfoOk) dialog.end(1);
  };
  std::vector<std::string> heardWhileDisabled;
  const int result = run(ids::generalInfoDialog(), procedure, [&](QDialog& shown, Dialog& dialog) {
    auto* ok = control<QPushButton>(shown, ids::kInfoOk);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Copied before the button is enabled, since the second click adds to the same list.
    heardWhileDisabled = procedure.heard;
    dialog.enable(ids::kInfoOk, true);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(heardWhileDisabled, std::vector<std::string>{});
  // Only the last entry is compared, so notifications from other controls before it do not matter.
  EXPECT_EQ(procedure.heard.back(), "2901 Clicked");
  EXPECT_EQ(result, 1);
}

TEST_F(QtDialogs, FieldsRefuseCharactersOutsideWindows1252AndTakeNoMoreThanTheirLength) {
  Recorder procedure;
  procedure.onInitialize = [](Dialog& dialog) { dialog.setFocus(ids::kInfoName); };
  std::string typed;
  std::string tooLong;
  run(ids::generalInfoDialog(), procedure, [&](QDialog& shown, Dialog& dialog) {
    // Of the five characters, "✓" and "ć" do not exist in Windows-1252 and must be dropped one by
    // one, without losing the "b" typed after them.
    typeText(shown.focusWidget(), QString::fromUtf8("a€✓ćb"));
    typed = dialog.text(ids::kInfoName);
    dialog.setText(ids::kInfoName, "");
    typeText(shown.focusWidget(), QString(40, QLatin1Char('x')));
    tooLong = dialog.text(ids::kInfoName);
    dialog.end(0);
  });
  EXPECT_EQ(typed, "a€b"_w);
  EXPECT_EQ(tooLong, std::string(38, 'x'));
  // Three accepted characters, one change for the clearing, then 38 of the 40 letters: 42 changes,
  // with none for the two characters refused by the set or the two refused by the length.
  EXPECT_EQ(std::count(procedure.heard.begin(), procedure.heard.end(), "2903 TextChanged"),
            3 + 1 + 38)
      << "a refused character changes nothing";
}

TEST_F(QtDialogs, ThePickerListsTheRecordsAndGivesTheChosenOne) {
  Book book;
  tilivakka::testing::addAccount(book, 1000, AccountType::Asset, "Kassa");
  tilivakka::testing::addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  const auto line = [](QListWidget* list, int row) {
    // The rectangle is in the viewport's coordinates, so the clicks below are sent to the viewport
    // and not to the list.
    return list->visualItemRect(list->item(row)).center();
  };
  struct Case {
    const char* name;
    std::function<void(QDialog&, QListWidget*)> play;
    // The result is the chosen row counted from 1, so the second row gives 2, and 0 means that
    // nothing was chosen. Enter at once gives 1 because the first row is already selected on
    // opening.
    int result;
  } cases[] = {
      {"Enter at once", [](QDialog& shown, QListWidget*) { pressKey(&shown, Qt::Key_Return); }, 1},
      {"a double click",
       [&line](QDialog&, QListWidget* list) {
         testing::doubleClick(list->viewport(), line(list, 1));
       },
       2},
      {"a click and Ok",
       [&line](QDialog& shown, QListWidget* list) {
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line(list, 1));
         QTest::mouseClick(control<QPushButton>(shown, ids::kPickerOk), Qt::LeftButton);
       },
       2},
      {"the arrow key and Enter",
       [](QDialog& shown, QListWidget*) {
         pressKey(&shown, Qt::Key_Down);
         pressKey(&shown, Qt::Key_Return);
       },
       2},
      {"Peruuta",
       [](QDialog& shown, QListWidget*) {
         QTest::mouseClick(control<QPushButton>(shown, ids::kPickerCancel), Qt::LeftButton);
       },
       0},
  };
  for (const Case& c : cases) {
    QStringList lines;
    QString focused;
    const WhenShown<QDialog> hand([&](QDialog& shown) {
      shown.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
      auto* list = control<QListWidget>(shown, ids::kPickerList);
      for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
      focused = focusedName(shown);
      c.play(shown, list);
    });
    // This call blocks until the case's play has made a choice; lines and focused are filled in
    // meanwhile.
    EXPECT_EQ(pickRecord(host, owner, book, PickerList::Accounts), c.result) << c.name;
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("1000\tKassa"), QString::fromUtf8("3000\tJäsenmaksut")}))
        << c.name;
    EXPECT_EQ(focused, controlObjectName(ids::kPickerList)) << c.name;
  }
}

TEST_F(QtDialogs, SettingASelectionTellsNothingAndUsersChoicesTellTheProcedure) {
  static constexpr ControlTemplate kLists[] = {
      {31, ControlKind::ListBox, "", 4, 4, 80, 40, kBorder | kTabStop},
      {32, ControlKind::DropDownList, "", 90, 4, 60, 50, kTabStop},
  };
  constexpr DialogTemplate kListsDialog{4244, "Listat", 0, 0, 160, 60, true, kLists};
  Recorder procedure;
  std::vector<int> chosen;
  procedure.onInitialize = [](Dialog& dialog) {
    for (int id : {31, 32}) {
      for (const char* line : {"yksi", "kaksi", "kolme"}) dialog.addListLine(id, line);
      // Rows count from 0, so both lists start on "kaksi". Neither this call nor the one with -1
      // below may appear among the notifications.
      dialog.setSelection(id, 1);
    }
    dialog.setFocus(31);
  };
  run(kListsDialog, procedure, [&](QDialog& shown, Dialog& dialog) {
    chosen = {dialog.selection(31), dialog.selection(32)};
    pressKey(&shown, Qt::Key_Down);
    pressKey(&shown, Qt::Key_Tab);
    pressKey(&shown, Qt::Key_Up);
    chosen.push_back(dialog.selection(31));
    chosen.push_back(dialog.selection(32));
    // Clears the selection, so that the double click on the last row has a change to report before
    // its DoubleClicked.
    dialog.setSelection(31, -1);
    chosen.push_back(dialog.selection(31));
    auto* list = control<QListWidget>(shown, 31);
    testing::doubleClick(list->viewport(), list->visualItemRect(list->item(2)).center());
    dialog.end(0);
  });
  // The two starting rows, then the list moved down to 2 and the drop-down moved up to 0, and last
  // the cleared list.
  EXPECT_EQ(chosen, (std::vector<int>{1, 1, 2, 0, -1}));
  EXPECT_EQ(procedure.heard, (std::vector<std::string>{"31 SelectionChanged", "32 SelectionChanged",
                                                       "31 SelectionChanged", "31 DoubleClicked"}));
}

TEST_F(QtDialogs, TheAboutBoxShowsTheProgramIconAndEndsOnAnyCommand) {
  QRect iconPlace;
  QString title;
  const WhenShown<QDialog> hand([&](QDialog& shown) {
    title = shown.windowTitle();
    for (QLabel* label : shown.findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) iconPlace = label->geometry();
    }
    // The about box ends on whatever command it gets, so Escape's is enough to let showAbout
    // return.
    pressKey(&shown, Qt::Key_Escape);
  });
  showAbout(host, owner);
  EXPECT_EQ(title, QStringLiteral("Tilit"));
  const DialogBaseUnits units = dialogBaseUnits(dialogFont());
  // As in the template test, the units give only the corner, and the size stays at 32 by 32
  // pixels.
  EXPECT_EQ(iconPlace, QRect(dialogUnitsToPixels(units, 7, 8, 0, 0).topLeft(), QSize(32, 32)));
}

TEST_F(QtDialogs, AScreenReaderHearsEveryFieldByItsLabel) {
  for (const DialogTemplate* dialog :
       {&ids::receiptDialog(), &ids::accountDialog(), &ids::pickerDialog(),
        &ids::generalInfoDialog(), &ids::nextPeriodDialog(), &ids::tasekirjaDialog(),
        &ids::tasekirjaNotesDialog(), &ids::ownItemisationsDialog()}) {
    // The expected names come from controlLabels itself, so this test shows that they reach the
    // accessibility interface, while the next one fixes some of the wording.
    const std::vector<ControlLabel> labels = controlLabels(*dialog);
    Recorder procedure;
    run(*dialog, procedure, [&](QDialog& shown, Dialog& running) {
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const ControlTemplate& entry = dialog->controls[i];
        if (labels[i].name.empty()) continue;
        QWidget* field = shown.findChild<QWidget*>(controlObjectName(entry.id));
        ASSERT_NE(field, nullptr) << entry.id;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(reader, nullptr) << entry.id;
        // Asked of the accessibility interface, because that is where a screen reader gets the
        // name.
        EXPECT_EQ(reader->text(QAccessible::Name), toQt(labels[i].name)) << entry.id;
        // The label it is read with: the static text before it on its row.
        if (!labels[i].label) continue;
        QStringList labelledBy;
        for (const auto& [other, relation] : reader->relations(QAccessible::Label)) {
          labelledBy << other->text(QAccessible::Name);
        }
        // Exactly one label is allowed, and it is compared with the template's full text, colon
        // included, unlike the field's shortened name.
        EXPECT_EQ(labelledBy, QStringList{toQt(dialog->controls[*labels[i].label].text)})
            << entry.id;
      }
      running.end(0);
    });
  }
}

// Literal names are used here, so an error in controlLabels cannot hide by being on both sides of
// the comparison.
TEST_F(QtDialogs, TheAccountDialogIsReadAsItsTextsSay) {
  Recorder procedure;
  QStringList names;
  run(ids::accountDialog(), procedure, [&](QDialog& shown, Dialog& running) {
    for (const int id :
         {ids::kAccountNumber, ids::kAccountType, ids::kAccountName, ids::kAccountOpeningCredit}) {
      names << QAccessible::queryAccessibleInterface(control<QWidget>(shown, id))
                   ->text(QAccessible::Name);
    }
    running.end(0);
  });
  EXPECT_EQ(names, (QStringList{"Numero", "Tyyppi", "Selite", "Alkusaldo KREDIT"}));
}

TEST_F(QtDialogs, AShownTextWiderThanItsFieldIsNarrowedAsFarAsReadableAndWholeInItsTooltip) {
  static constexpr ControlTemplate kControls[] = {
      {51, ControlKind::Edit, "", 4, 4, 34, 12, kReadOnly},
      {52, ControlKind::Edit, "", 4, 20, 34, 12, kBorder | kTabStop},
  };
  static constexpr DialogTemplate kDialog{4250, "Kapea", 0, 0, 60, 40, false, kControls};
  // All the texts go through the same field one after another, so "Menotili" at the end also shows
  // that the narrowing and the tooltip left by longer texts are taken away again.
  struct Case {
    const char* text;
    bool narrowed;
    bool tooltip;
  } cases[] = {
      {"Kassa", false, false},
      {"Omaisuustili", true, true},
      // Past the narrowest readable width the text stays clipped, whole in the tooltip only.
      {"Omaisuustili ja muuta omaisuutta", false, true},
      {"Menotili", false, false},
  };
  Recorder procedure;
  run(kDialog, procedure, [&](QDialog& shown, Dialog& dialog) {
    auto* edit = control<QLineEdit>(shown, 51);
    for (const Case& c : cases) {
      dialog.setText(51, c.text);
      const int stretch = edit->font().stretch();
      // Qt has two values for a font that is not stretched: AnyStretch when nothing was set and
      // Unstretched for the normal width.
      const bool narrowed = stretch != QFont::AnyStretch && stretch != QFont::Unstretched;
      EXPECT_EQ(narrowed, c.narrowed) << c.text;
      if (narrowed) {
        EXPECT_GE(stretch, kNarrowestStretch) << c.text;
      }
      EXPECT_EQ(edit->toolTip(), c.tooltip ? QString(c.text) : QString()) << c.text;
      // Only a text expected to be narrowed has to fit. The long one is clipped, so measuring it
      // would fail.
      if (c.narrowed) {
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), textRoom(*edit)) << c.text;
      }
    }
    // A field the user types in scrolls instead.
    dialog.setText(52, "Omaisuustili ja muuta omaisuutta");
    // The same long text got a tooltip in the read-only field, so what differs here is only that
    // this field can be edited.
    EXPECT_EQ(control<QLineEdit>(shown, 52)->toolTip(), QString());
    dialog.end(0);
  });
}

}  // namespace
}  // namespace tilivakka::platform
