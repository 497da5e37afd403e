// The dialog manager's rules on both backends: the same template and the same acts give the
// same focus and the same notifications on real widgets as through the script, so that what a
// test through the script sees is what a user sees.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "platform/dialog_rules.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_shell_fixture.h"
#include "platform/qt/qt_test_application.h"
#include "platform/script/script_platform.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;

// The two groups differ in who carries them out. The user's acts are played by onQt and onScript,
// each with its own means, and the procedure's acts go to Recorder::act, which calls the Dialog
// interface. Only the second group may stand in a case's opening: any other act that reaches
// Recorder::act fails the test.
enum class Act {
  // What the user does, once the dialog shows.
  Tab,
  BackTab,
  Enter,
  Escape,
  Click,       // a button, with the mouse
  // On Qt this is the same mouse click as Click; through the script it only moves the focus, since
  // a field has nothing to press.
  ClickIn,     // a field, with the mouse
  ChooseLine,  // a list's line, with the mouse
  // What the procedure does, as it sets the dialog up or later.
  SetText,
  SetFocus,
  Disable,
  Enable,
  ShowMessage,  // an Ok box over the dialog
  FillList,     // "yksi", "kaksi", "kolme"
  Select,
  ReadText,  // the trail gets "text 16 kaksi"
};

// Key presses need only the act and leave id and line at their defaults.
struct Step {
  Act act;
  int id = kNoControlId;
  int line = -1;  // ChooseLine, Select
};

// The switch has no default, so a compiler that checks enum switches can point out a notification
// that is added but not named here. "?" is reached only by a value outside the enum.
const char* nameOf(Notification notification) {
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

// Does the opening steps as it sets the dialog up and writes down what it is told:
// "11 FocusLost". The trail also gets the focus once the dialog shows and after every step.
class Recorder final : public DialogProcedure {
 public:
  // Keeps a reference to the opening steps, so they must outlive the recorder; those of the cases
  // live in a static table.
  explicit Recorder(const std::vector<Step>& opening) : opening_(opening) {}

  void initialize(Dialog& running) override {
    // Must come before the steps, because act() reaches the dialog through this pointer, which is
    // null until the dialog is set up.
    dialog_ = &running;
    for (const Step& step : opening_) act(step);
  }
  void notify(Dialog&, int id, Notification notification) override {
    trail.push_back(std::to_string(id) + " " + nameOf(notification));
  }
  // Called by the two runners, as the focus is not something the procedure is told of.
  void focusIs(const std::string& id) { trail.push_back("focus " + id); }

  void act(const Step& step) {
    Dialog& dialog = *dialog_;
    switch (step.act) {
      case Act::SetText:
        // The text is the same every time. A second SetText therefore writes what the control
        // already holds, and the cases still expect another TextChanged from an edit.
        dialog.setText(step.id, "teksti");
        break;
      case Act::SetFocus:
        dialog.setFocus(step.id);
        break;
      case Act::Disable:
        dialog.enable(step.id, false);
        break;
      case Act::Enable:
        dialog.enable(step.id, true);
        break;
      case Act::ShowMessage:
        dialog.messageBox("Tieto", "Kokeilu", MessageIcon::Information, MessageButtons::Ok);
        break;
      case Act::FillList:
        for (const char* line : {"yksi", "kaksi", "kolme"}) dialog.addListLine(step.id, line);
        break;
      case Act::Select:
        dialog.setSelection(step.id, step.line);
        break;
      case Act::ReadText:
        // An empty text leaves the separating space at the end, as in "text 19 " for a drop-down
        // list with no line selected.
        trail.push_back("text " + std::to_string(step.id) + " " + dialog.text(step.id));
        break;
      default:
        ADD_FAILURE() << "not the procedure's act";
    }
  }
  // Lets the host's run() return. A runner must call it after the last step, or the dialog would
  // stay open.
  void end() { dialog_->end(0); }

  std::vector<std::string> trail;

 private:
  const std::vector<Step>& opening_;
  Dialog* dialog_ = nullptr;
};

// One scenario for both backends: the template, what the procedure does while setting up, what
// happens once the dialog shows, and the one trail that both must leave.
struct Case {
  const char* name;
  // A reference, so the template must outlive the table; those defined below have static storage.
  const DialogTemplate& dialog;
  std::vector<Step> opening;
  std::vector<Step> steps;
  // Starts with what the opening steps brought about, then the focus as the dialog shows, then for
  // each step its notifications and the focus after it. A step that changes nothing still adds a
  // focus entry.
  std::vector<std::string> trail;
};

// The order of this list, not the ids, is the order of Tab. Controls 19 and 18 are tab stops but
// disabled, and 12 and 14 are enabled but no tab stops, so Tab goes 11, 13, 15, 16, 17 and back to
// 11. Moving or enabling a control changes most of the trails below.
constexpr ControlTemplate kControls[] = {
    {kNoControlId, ControlKind::StaticText, "Nimi:", 4, 6, 30, 8},
    {11, ControlKind::Edit, "", 36, 4, 80, 12, kBorder | kTabStop},
    {12, ControlKind::PushButton, "Kopioi", 36, 18, 40, 14},  // no tab stop
    {13, ControlKind::Edit, "", 36, 34, 80, 12, kBorder | kTabStop},
    {14, ControlKind::Edit, "", 120, 34, 40, 12, kReadOnly},  // shows a value, no tab stop
    {15, ControlKind::ListBox, "", 4, 50, 112, 40, kBorder | kTabStop},
    {19, ControlKind::DropDownList, "", 120, 50, 40, 40, kTabStop | kDisabled},
    {16, ControlKind::PushButton, "Ok", 120, 4, 40, 14, kDefaultButton | kTabStop},
    {17, ControlKind::PushButton, "Peruuta", 120, 20, 40, 14, kTabStop},
    {18, ControlKind::PushButton, "Ohjeet", 120, 76, 40, 14, kTabStop | kDisabled},
};
// The id is what the script matches when it waits for the dialog, so it has to agree with the
// template that is run.
constexpr DialogTemplate kDialog{4250, "Kokeilu", 0, 0, 170, 96, true, kControls};

// No button here is a default button, so the 1 in the expected "1 Clicked" is the OK command and
// not a control of this template.
constexpr ControlTemplate kWithoutDefaultControls[] = {
    {21, ControlKind::Edit, "", 4, 4, 80, 12, kBorder | kTabStop},
    {22, ControlKind::PushButton, "Tee", 4, 20, 40, 14, kTabStop},
};
constexpr DialogTemplate kWithoutDefault{4251, "Ilman", 0,     0,
                                         100,  40,      false, kWithoutDefaultControls};

// The button can be clicked but is no tab stop, so the dialog opens without a focus and Tab does
// not bring one.
constexpr ControlTemplate kWithoutTabStopControls[] = {
    {kNoControlId, ControlKind::StaticText, "Tieto", 4, 4, 80, 8},
    {31, ControlKind::PushButton, "Sulje", 4, 20, 40, 14},
};
constexpr DialogTemplate kWithoutTabStop{4252, "Tieto", 0,    0,
                                         100,  40,      true, kWithoutTabStopControls};

// With a single tab stop Tab comes back to where it started, and the edit must not be told that it
// lost the focus. Button 42 takes the focus only by a click.
constexpr ControlTemplate kOneFieldControls[] = {
    {41, ControlKind::Edit, "", 4, 4, 80, 12, kBorder | kTabStop},
    {42, ControlKind::PushButton, "?", 86, 4, 10, 12},
};
constexpr DialogTemplate kOneField{4253, "Yksi", 0, 0, 100, 20, true, kOneFieldControls};

// To read a trail, take the one for Tab going round: "focus 11" is the state as the dialog shows,
// the first Tab adds "11 FocusLost" and "focus 13", and the third, from list 15 to button 16, adds
// only "focus 16". The trails expect FocusLost from edits, read-only 14 among them, but not from
// the list or the buttons. What the procedure does while setting up moves the focus untold, while
// SetText on an edit is told even then.
const std::vector<Case>& cases() {
  // Built once and kept, so the references that recorders and callbacks hold into it stay valid.
  static const std::vector<Case> table = {
      // Where the focus is when the dialog shows.
      {"the first tab stop when the procedure chose none", kDialog, {}, {}, {"focus 11"}},
      {"the first enabled tab stop", kDialog, {{Act::Disable, 11}}, {}, {"focus 13"}},
      {"the procedure's choice", kDialog, {{Act::SetFocus, 15}}, {}, {"focus 15"}},
      {"no disabled control, whoever chose it",
       kDialog,
       {{Act::Disable, 13}, {Act::SetFocus, 13}},
       {},
       {"focus 11"}},
      {"moving the focus while setting up tells nothing",
       kDialog,
       {{Act::SetFocus, 11}, {Act::SetFocus, 13}},
       {},
       {"focus 13"}},
      {"none in a dialog without a tab stop",
       kWithoutTabStop,
       {},
       {{Act::Tab}},
       {"focus none", "focus none"}},

      // Tab and Shift+Tab.
      {"Tab goes round the enabled tab stops in the template's order",
       kDialog,
       {},
       {{Act::Tab}, {Act::Tab}, {Act::Tab}, {Act::Tab}, {Act::Tab}},
       {"focus 11", "11 FocusLost", "focus 13", "13 FocusLost", "focus 15", "focus 16", "focus 17",
        "focus 11"}},
      {"Shift+Tab goes round the other way",
       kDialog,
       {},
       {{Act::BackTab}, {Act::BackTab}},
       {"focus 11", "11 FocusLost", "focus 17", "focus 16"}},
      {"the only tab stop keeps the focus",
       kOneField,
       {},
       {{Act::Tab}, {Act::BackTab}},
       {"focus 41", "focus 41", "focus 41"}},
      {"and Tab from a button beside it goes back to it",
       kOneField,
       {},
       {{Act::Click, 42}, {Act::Tab}},
       {"focus 41", "41 FocusLost", "42 Clicked", "focus 42", "focus 41"}},
      {"Tab from a button that is no tab stop goes on to the tab stop after it",
       kDialog,
       {},
       {{Act::Click, 12}, {Act::Tab}},
       {"focus 11", "11 FocusLost", "12 Clicked", "focus 12", "focus 13"}},
      {"Shift+Tab from a button that is no tab stop goes back to the tab stop before it",
       kDialog,
       {{Act::SetFocus, 13}},
       {{Act::Click, 12}, {Act::BackTab}},
       {"focus 13", "13 FocusLost", "12 Clicked", "focus 12", "focus 11"}},
      {"Tab from a shown field that is no tab stop goes on to the tab stop after it",
       kDialog,
       {},
       {{Act::ClickIn, 14}, {Act::Tab}},
       {"focus 11", "11 FocusLost", "focus 14", "14 FocusLost", "focus 15"}},
      {"Tab from \"Kopioi selitys\" goes on to \"Päiväys\"",
       ids::receiptDialog(),
       {{Act::Enable, ids::kReceiptCopyText}, {Act::SetFocus, ids::kReceiptText}},
       {{Act::Click, ids::kReceiptCopyText}, {Act::Tab}},
       {"focus 2303", "2303 FocusLost", "2306 Clicked", "focus 2306", "focus 2304"}},

      // A control that loses its use while it has the focus.
      {"disabling the focused field hands the focus on to the next tab stop",
       kDialog,
       {{Act::SetFocus, 13}},
       {{Act::Disable, 13}},
       {"focus 13", "13 FocusLost", "focus 15"}},
      {"and round past the end",
       kDialog,
       {{Act::SetFocus, 17}},
       {{Act::Disable, 17}},
       {"focus 17", "focus 11"}},

      // Enter and Escape.
      {"Enter in a field presses the default button",
       kDialog,
       {},
       {{Act::Enter}},
       {"focus 11", "16 Clicked", "focus 11"}},
      {"Enter on a button presses that button",
       kDialog,
       {{Act::SetFocus, 17}},
       {{Act::Enter}},
       {"focus 17", "17 Clicked", "focus 17"}},
      {"Enter on a button that is no tab stop presses that button",
       kDialog,
       {},
       {{Act::Click, 12}, {Act::Enter}},
       {"focus 11", "11 FocusLost", "12 Clicked", "focus 12", "12 Clicked", "focus 12"}},
      {"Enter with the default button disabled presses nothing",
       kDialog,
       {{Act::Disable, 16}},
       {{Act::Enter}},
       {"focus 11", "focus 11"}},
      {"Enter in a dialog without a default button sends the OK command",
       kWithoutDefault,
       {},
       {{Act::Enter}},
       {"focus 21", "1 Clicked", "focus 21"}},
      {"Escape sends the cancel command",
       kDialog,
       {},
       {{Act::Escape}},
       {"focus 11", "2 Clicked", "focus 11"}},

      // What opens over the dialog takes the focus from its field for as long as it is open.
      {"a message box over the dialog",
       kDialog,
       {},
       {{Act::ShowMessage}, {Act::Tab}},
       {"focus 11", "11 FocusLost", "focus 11", "11 FocusLost", "focus 13"}},
      {"a message box over the dialog with a button focused",
       kDialog,
       {{Act::SetFocus, 17}},
       {{Act::ShowMessage}},
       {"focus 17", "focus 17"}},

      // Lists.
      {"choosing a line tells of the change, choosing it again tells nothing",
       kDialog,
       {{Act::FillList, 15}},
       {{Act::ChooseLine, 15, 1}, {Act::ChooseLine, 15, 1}},
       {"focus 11", "11 FocusLost", "15 SelectionChanged", "focus 15", "focus 15"}},
      {"the procedure's selection tells nothing",
       kDialog,
       {{Act::FillList, 15}, {Act::Select, 15, 2}},
       {{Act::ChooseLine, 15, 2}},
       {"focus 11", "11 FocusLost", "focus 15"}},
      {"a drop-down list's text is its selected line, a list box's none",
       kDialog,
       {{Act::FillList, 15}, {Act::Select, 15, 1}, {Act::FillList, 19}},
       {{Act::ReadText, 19},
        {Act::Select, 19, 1},
        {Act::ReadText, 19},
        {Act::SetText, 15},
        {Act::ReadText, 15}},
       {"focus 11", "text 19 ", "focus 11", "focus 11", "text 19 kaksi", "focus 11", "focus 11",
        "text 15 ", "focus 11"}},

      // setText.
      {"setText tells an edit's change every time, while setting up as well",
       kDialog,
       {{Act::SetText, 11}},
       {{Act::SetText, 11}, {Act::SetText, 14}},
       {"11 TextChanged", "focus 11", "11 TextChanged", "focus 11", "14 TextChanged", "focus 11"}},
      {"and a button's text changes untold",
       kDialog,
       {},
       {{Act::SetText, 12}},
       {"focus 11", "focus 11"}},
  };
  return table;
}

// "none" must be the same word that focusedOn gives, as both backends are held against one trail.
std::string idText(int id) {
  return id == kNoControlId ? "none" : std::to_string(id);
}

std::string focusedOn(QWidget& dialog) {
  // focusWidget gives the control that holds the focus within this window. Its object name goes
  // into the trail as it is, so the host has to name each control by its id in decimal for "focus
  // 11" to match.
  const QWidget* focused = dialog.focusWidget();
  return focused != nullptr ? focused->objectName().toStdString() : "none";
}

QWidget* controlOf(QWidget& dialog, int id) {
  QWidget* found = dialog.findChild<QWidget*>(controlObjectName(id));
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The caller
  // gets null for a missing control and has to check for it.
  EXPECT_NE(found, nullptr) << "control " << id;
  return found;
}

void pressOn(QWidget& dialog, Qt::Key key) {
  testing::pressKey(&dialog, key);
}

// Has one runner for each backend. Both take the same case, run its dialog to the end and return
// the recorded trail.
class DialogRules : public testing::QtWidgetTest {
 protected:
  std::vector<std::string> onQt(const Case& c) {
    Recorder procedure(c.opening);
    // Must be set up before run(), which comes back only after the dialog has ended: the steps are
    // played from inside it, once the dialog shows.
    const testing::WhenShown<QDialog> hand([&](QDialog& shown) {
      shown.activateWindow();
      // Qt sends focus events only in the active window. Steps played before that could leave
      // FocusLost out of the trail.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
      procedure.focusIs(focusedOn(shown));
      for (const Step& step : c.steps) {
        switch (step.act) {
          case Act::Tab:
            pressOn(shown, Qt::Key_Tab);
            break;
          case Act::BackTab:
            pressOn(shown, Qt::Key_Backtab);
            break;
          case Act::Enter:
            pressOn(shown, Qt::Key_Return);
            break;
          case Act::Escape:
            pressOn(shown, Qt::Key_Escape);
            break;
          case Act::Click:
          case Act::ClickIn:
            // A missing control has already been reported by controlOf; the step is then passed
            // over and the rest of the case goes on.
            if (QWidget* control = controlOf(shown, step.id)) {
              QTest::mouseClick(control, Qt::LeftButton);
            }
            break;
          case Act::ChooseLine:
            // The lines are drawn in the list's viewport, and visualItemRect gives a line's place
            // in the viewport's coordinates, so the click goes there and not to the list itself.
            // Only a QListWidget is clicked, so ChooseLine is of use for list boxes and not for
            // drop-down lists.
            if (auto* list = qobject_cast<QListWidget*>(controlOf(shown, step.id))) {
              QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                list->visualItemRect(list->item(step.line)).center());
            }
            break;
          case Act::ShowMessage: {
            // The box holds up procedure.act until it is answered, so the answer has to be waiting
            // before the box opens. It has an Ok button only, which is the front one.
            const testing::WhenShown<QMessageBox> answer(
                [](QMessageBox& box) { box.buttons().front()->click(); });
            procedure.act(step);
            // The dialog has to be the active window again before its focus is read and further
            // keys are sent.
            EXPECT_TRUE(testing::activate(shown));
            break;
          }
          default:
            // What is left are the procedure's acts, carried out while the dialog is open.
            procedure.act(step);
        }
        procedure.focusIs(focusedOn(shown));
      }
      procedure.end();
    });
    QtDialogHost host;
    host.run(c.dialog, procedure, owner);
    return procedure.trail;
  }

  static std::vector<std::string> onScript(const Case& c) {
    // What the script finds wrong becomes a failure of the test under the case's name, besides any
    // difference in the trail.
    Script script([&c](const std::string& problem) { ADD_FAILURE() << c.name << ": " << problem; });
    ScriptPlatform platform(script);
    ScriptWindow window(script, "main");
    Recorder procedure(c.opening);
    // The expectation comes before run(), as on Qt: the steps are played through the driver while
    // the dialog runs.
    platform.expectDialog(c.dialog.id, [&](DialogDriver& driver) {
      procedure.focusIs(idText(driver.focusedControl()));
      for (const Step& step : c.steps) {
        switch (step.act) {
          case Act::Tab:
            driver.pressTab(TabDirection::Forward);
            break;
          case Act::BackTab:
            driver.pressTab(TabDirection::Backward);
            break;
          case Act::Enter:
            driver.pressEnter();
            break;
          case Act::Escape:
            driver.pressEscape();
            break;
          case Act::Click:
            driver.click(step.id);
            break;
          case Act::ClickIn:
            // There is no mouse here, so a click in a field is played as the move of focus it
            // causes.
            driver.focus(step.id);
            break;
          case Act::ChooseLine:
            driver.chooseLine(step.id, step.line);
            break;
          // ShowMessage comes here with the procedure's other acts; unlike on Qt, no answer is
          // arranged for it.
          default:
            procedure.act(step);
        }
        procedure.focusIs(idText(driver.focusedControl()));
      }
      procedure.end();
    });
    platform.dialogs().run(c.dialog, procedure, window);
    return procedure.trail;
  }

  // The Qt dialogs' owner; onScript is static and makes a window of its own.
  testing::OwnerWindow owner;
};

TEST_F(DialogRules, BothBackendsFollowThemAlike) {
  // Each backend is compared with the written trail and not with the other, so a failure tells
  // which of them strays and a mistake shared by both shows too. EXPECT lets the remaining cases
  // run.
  for (const Case& c : cases()) {
    EXPECT_EQ(onQt(c), c.trail) << "Qt: " << c.name;
    EXPECT_EQ(onScript(c), c.trail) << "script: " << c.name;
  }
}

}  // namespace
}  // namespace tilivakka::platform
