/*
 * Plays the window system without a screen: dialogs and file dialogs take queued entries from the
 * front, in the order they were queued. For a dialog, run checks the entry's template id, lets the
 * procedure set the dialog up, then hands the same dialog object to the play, which types, clicks
 * and moves the focus while the procedure is notified. Calls that do not fit, such as an
 * unexpected dialog or a click on a disabled control, are reported to the shared Script and do
 * nothing more. The main window passes menu commands, painting and closing on to its procedure,
 * and keeps a queue of posted commands that run once the current one has returned.
 */
#include "platform/script/script_platform.h"

#include <filesystem>

#include "model/windows1252.h"
#include "platform/dialog_rules.h"

namespace tilivakka::platform {

namespace {

// The state of one control that has an id. spec points into the dialog's template, which must
// outlive the dialog; selection is -1 when no line is selected.
struct ScriptControl {
  const ControlTemplate* spec;
  std::string text;  // Windows-1252; none for a list
  bool enabled;
  std::vector<std::string> lines;  // Windows-1252
  int selection = -1;
};

bool isList(const ScriptControl& control) {
  return control.spec->kind == ControlKind::ListBox ||
         control.spec->kind == ControlKind::DropDownList;
}

// One running dialog: what the procedure sees and what the test drives.
class ScriptDialog final : public Dialog, public DialogDriver {
 public:
  // Keeps references to all three arguments, so they must outlive the dialog. Controls without an
  // id are left out of controls_ but still count in template_.controls, so an index into the
  // template is not a position in the map.
  ScriptDialog(Script& script, const DialogTemplate& dialog, DialogProcedure& procedure)
      : script_(script), template_(dialog), procedure_(procedure) {
    for (const ControlTemplate& control : dialog.controls) {
      if (control.id == kNoControlId) continue;
      const bool list =
          control.kind == ControlKind::ListBox || control.kind == ControlKind::DropDownList;
      // If an id occurs twice in the template, emplace keeps the first control.
      controls_.emplace(control.id, ScriptControl{&control,
                                                  list ? "" : std::string(control.text),
                                                  (control.style & kDisabled) == 0,
                                                  {},
                                                  -1});
    }
  }

  int result() const { return result_; }
  std::string name() const { return "dialog " + std::to_string(template_.id); }

  /// A box or another dialog opens over this one: the field with the focus loses it for as long
  /// as that is open, and gets it back untold.
  void coveredOver() {
    if (focused_ != kNoControlId) notifyFocusLost(focused_);
  }

  /// The dialog shows once its procedure has set it up: the focus goes where the rules say if
  /// the procedure gave it to no control, and from now on moving it tells the fields.
  void show() {
    if (focused_ == kNoControlId) focusAt(initialFocus(template_, enabledNow()));
    // Set last, so that focus moves made while the procedure initializes the dialog send no
    // FocusLost.
    shown_ = true;
  }

  // ---- Dialog: the procedure's side ----
  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override {
    // The field hears FocusLost before the answer is taken, so what the procedure does in that
    // notification comes ahead of this box.
    coveredOver();
    return script_.takeAnswer(ShownMessage{name(), std::string(text), std::string(caption), icon,
                                           buttons, MessageAnswer::Ok});
  }
  void setCursor(CursorShape shape) override { script_.recordCursor(shape); }

  // Ignores unknown ids and lists. The new text is stored before the notification, so the
  // procedure reads it back; unlike FocusLost, TextChanged is also sent before the dialog is
  // shown.
  void setText(int id, std::string_view text) override {
    ScriptControl* control = find(id);
    if (control == nullptr || isList(*control)) return;
    control->text = std::string(text);
    if (setTextNotifies(control->spec->kind)) {
      procedure_.notify(*this, id, Notification::TextChanged);
    }
  }
  std::string text(int id) const override {
    const ScriptControl* control = find(id);
    if (control == nullptr) return {};
    // A drop-down list shows its selected line; a list box has no one text.
    if (control->spec->kind == ControlKind::DropDownList && control->selection >= 0) {
      // The index is in range: setSelection and pickLine check it, lines are only appended, and
      // clearList resets it to -1.
      return control->lines[static_cast<std::size_t>(control->selection)];
    }
    return control->text;
  }
  void enable(int id, bool enabled) override {
    ScriptControl* control = find(id);
    if (control == nullptr) return;
    // Stored before the next focus is looked for, since enabledNow reads this state and must
    // already count the control as disabled.
    control->enabled = enabled;
    // The focus does not stay on a control that takes no input.
    if (!enabled && focused_ == id) {
      // The index can be dereferenced: find succeeded, so the template holds a control with this
      // id.
      const ControlIndex next =
          focusAfterDisabling(template_, *controlIndex(template_, id), enabledNow());
      moveFocus(next.has_value() ? template_.controls[*next].id : kNoControlId);
    }
  }
  bool isEnabled(int id) const override {
    const ScriptControl* control = find(id);
    return control != nullptr && control->enabled;
  }
  // A control that is not in the template or may not hold the focus leaves the focus where it was,
  // without a report.
  void setFocus(int id) override {
    const ControlIndex index = controlIndex(template_, id);
    if (index.has_value() && mayHoldFocus(template_, *index, enabledNow())) moveFocus(id);
  }
  void clearList(int id) override {
    if (ScriptControl* control = find(id)) {
      control->lines.clear();
      control->selection = -1;
    }
  }
  void addListLine(int id, std::string_view line) override {
    if (ScriptControl* control = find(id)) control->lines.emplace_back(line);
  }
  // An index outside the lines clears the selection: with three lines, 2 is kept while 3 and -1
  // both give -1. The procedure is not notified, unlike when the test picks a line.
  void setSelection(int id, int index) override {
    ScriptControl* control = find(id);
    if (control == nullptr) return;
    control->selection = index >= 0 && index < static_cast<int>(control->lines.size()) ? index : -1;
  }
  int selection(int id) const override {
    const ScriptControl* control = find(id);
    return control != nullptr ? control->selection : -1;
  }
  // Only marks the dialog as ended; the object lives on until run returns. From here on the test's
  // actions are reported as problems and no FocusLost is sent. A second call replaces the result.
  void end(int result) override {
    ended_ = true;
    result_ = result;
  }

  // ---- DialogDriver: the test's side ----
  void type(int id, std::string_view utf8) override {
    // Replaces the whole text of an edit field rather than adding to it, and sends one TextChanged
    // however long the text is.
    ScriptControl* control = usable(id, "type into");
    if (control == nullptr) return;
    if (control->spec->kind != ControlKind::Edit || (control->spec->style & kReadOnly) != 0) {
      script_.reportProblem(name() + ": control " + std::to_string(id) + " takes no typing");
      return;
    }
    moveFocus(id);
    // The field that lost the focus may have made the procedure end the dialog.
    if (ended_) return;
    // Converted before it is cut, so the limit counts characters, one byte each: "äää" with a
    // limit of 2 becomes "ää", while cutting the UTF-8 at two bytes would leave one letter. A
    // limit of 0 means no limit.
    std::string bytes = keepWindows1252Characters(utf8);
    const auto limit = static_cast<std::size_t>(control->spec->maxLength);
    if (limit > 0 && bytes.size() > limit) bytes.resize(limit);
    control->text = bytes;
    procedure_.notify(*this, id, Notification::TextChanged);
  }
  void focus(int id) override {
    if (usable(id, "focus") != nullptr) moveFocus(id);
  }
  // Sends FocusLost for the control even if it did not have the focus. The focus is cleared first,
  // so during the notification no control holds it if this one did.
  void leave(int id) override {
    if (usable(id, "leave") == nullptr) return;
    if (focused_ == id) focused_ = kNoControlId;
    notifyFocusLost(id);
  }
  void click(int id) override {
    ScriptControl* control = usable(id, "click");
    if (control == nullptr) return;
    if (control->spec->kind != ControlKind::PushButton) {
      script_.reportProblem(name() + ": control " + std::to_string(id) + " is not a button");
      return;
    }
    // A click takes the focus, tab stop or not, so the field being edited loses it first.
    if (takesFocus(control->spec->kind)) moveFocus(id);
    // The FocusLost sent by moveFocus may have ended the dialog, and then the click is lost.
    if (!ended_) procedure_.notify(*this, id, Notification::Clicked);
  }
  void chooseLine(int id, int index) override { pickLine(id, index, false); }
  void doubleClickLine(int id, int index) override { pickLine(id, index, true); }
  // Sends the command without moving the focus, so unlike a click on the button it causes no
  // FocusLost for the field being edited. Nothing happens when enterCommand finds no command.
  void pressEnter() override {
    if (!live("press Enter in")) return;
    const std::optional<int> command =
        enterCommand(template_, controlIndex(template_, focused_), enabledNow());
    if (command.has_value()) procedure_.notify(*this, *command, Notification::Clicked);
  }
  // With no tab stop to go to, the focus stays. Otherwise the field left behind hears FocusLost
  // through moveFocus.
  void pressTab(TabDirection direction) override {
    if (!live("press Tab in")) return;
    const ControlIndex next =
        nextTabStop(template_, controlIndex(template_, focused_), direction, enabledNow());
    if (next.has_value()) focusAt(next);
  }
  // Sends the cancel command whether or not the template has a control with that id, and without
  // checking that it is enabled.
  void pressEscape() override {
    if (live("press Escape in")) procedure_.notify(*this, kCancelCommand, Notification::Clicked);
  }
  // Sends the same command as Escape, but only a dialog with a system menu can be closed this way.
  // The procedure decides whether the dialog ends.
  void close() override {
    if (!live("close")) return;
    if (!template_.systemMenu) {
      script_.reportProblem(name() + " has no close button");
      return;
    }
    procedure_.notify(*this, kCancelCommand, Notification::Clicked);
  }
  std::string fieldText(int id) const override { return windows1252ToUtf8(text(id)); }
  bool controlEnabled(int id) const override { return isEnabled(id); }
  std::vector<std::string> listLines(int id) const override {
    std::vector<std::string> lines;
    if (const ScriptControl* control = find(id)) {
      for (const auto& line : control->lines) lines.push_back(windows1252ToUtf8(line));
    }
    return lines;
  }
  int selectedLine(int id) const override { return selection(id); }
  int focusedControl() const override { return focused_; }
  bool ended() const override { return ended_; }

 private:
  // The pointer stays valid through notifications, because controls_ is filled in the constructor
  // and no control is added or removed later.
  ScriptControl* find(int id) {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : &found->second;
  }
  const ScriptControl* find(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : &found->second;
  }
  // The words in what complete the report: "press Enter in" on dialog 12 gives "cannot press Enter
  // in dialog 12: it has closed".
  bool live(const std::string& what) {
    if (!ended_) return true;
    script_.reportProblem("cannot " + what + " " + name() + ": it has closed");
    return false;
  }
  // Finds a control the test may act on: the dialog must be open, the id known and the control
  // enabled, checked in that order. Null means the problem has been reported already, so callers
  // just return.
  ScriptControl* usable(int id, const std::string& what) {
    if (!live(what)) return nullptr;
    ScriptControl* control = find(id);
    if (control == nullptr) {
      script_.reportProblem(name() + " has no control " + std::to_string(id));
      return nullptr;
    }
    if (!control->enabled) {
      script_.reportProblem("cannot " + what + " the disabled control " + std::to_string(id) +
                            " of " + name());
      return nullptr;
    }
    return control;
  }
  void pickLine(int id, int index, bool doubleClick) {
    ScriptControl* control = usable(id, "choose a line of");
    if (control == nullptr) return;
    if (index < 0 || index >= static_cast<int>(control->lines.size())) {
      script_.reportProblem(name() + ": control " + std::to_string(id) + " has no line " +
                            std::to_string(index));
      return;
    }
    moveFocus(id);
    // Choosing the line that is selected already changes nothing, so it tells nothing.
    const bool changed = control->selection != index;
    control->selection = index;
    if (changed && !ended_) procedure_.notify(*this, id, Notification::SelectionChanged);
    if (doubleClick && !ended_) procedure_.notify(*this, id, Notification::DoubleClicked);
  }
  // Answers by index into the template, as the focus rules ask, and reads the state at the time of
  // each question. A control without an id is not in controls_ and so counts as disabled. The
  // function holds this, so it must not outlive the dialog.
  ControlEnabled enabledNow() const {
    return [this](std::size_t index) {
      const ScriptControl* control = find(template_.controls[index].id);
      return control != nullptr && control->enabled;
    };
  }
  void focusAt(ControlIndex index) {
    if (index.has_value()) moveFocus(template_.controls[*index].id);
  }
  // The new focus is stored before the old field is told, so a procedure that asks or moves the
  // focus in FocusLost starts from the new control. Moving to the control that already has the
  // focus tells nothing.
  void moveFocus(int id) {
    if (focused_ == id) return;
    const int previous = focused_;
    focused_ = id;
    if (previous != kNoControlId) notifyFocusLost(previous);
  }
  // Sends FocusLost only for kinds that report it, and only between show and end, so neither
  // setting up nor ending a dialog triggers a field's check.
  void notifyFocusLost(int id) {
    const ScriptControl* control = find(id);
    if (control != nullptr && notifiesFocusLost(control->spec->kind) && shown_ && !ended_) {
      procedure_.notify(*this, id, Notification::FocusLost);
    }
  }

  Script& script_;
  const DialogTemplate& template_;
  DialogProcedure& procedure_;
  std::map<int, ScriptControl> controls_;
  int focused_ = kNoControlId;
  bool shown_ = false;
  bool ended_ = false;
  int result_ = 0;
};

std::string operationText(std::string_view text) {
  return windows1252ToUtf8(text);
}

}  // namespace

// ---- RecordingPainter ----

void RecordingPainter::selectFont(const FontDescription& font) {
  operations_.push_back("font " + std::string(font.face) + " " + std::to_string(font.height) + " " +
                        std::to_string(font.weight));
}
void RecordingPainter::setTextColor(Rgb color) {
  // Red 255 with no green or blue is recorded as "color 255 0 0".
  operations_.push_back("color " + std::to_string(color.red) + " " + std::to_string(color.green) +
                        " " + std::to_string(color.blue));
}
void RecordingPainter::setTransparentBackground() {
  operations_.push_back("transparent");
}
void RecordingPainter::drawTextExpandingTabs(Rect bounds, std::string_view text) {
  // The tabs are recorded as they are, not expanded, after the four edges of the bounds.
  operations_.push_back("text " + std::to_string(bounds.left) + " " + std::to_string(bounds.top) +
                        " " + std::to_string(bounds.right) + " " + std::to_string(bounds.bottom) +
                        " " + operationText(text));
}
void RecordingPainter::textOut(int x, int y, std::string_view text) {
  operations_.push_back("textout " + std::to_string(x) + " " + std::to_string(y) + " " +
                        operationText(text));
}

// ---- ScriptMainWindow ----

ScriptMainWindow::ScriptMainWindow(Script& script, const MainWindowSpec& spec,
                                   MainWindowProcedure& procedure)
    : script_(script), spec_(spec), procedure_(procedure), title_(spec.title) {}

MessageAnswer ScriptMainWindow::messageBox(std::string_view text, std::string_view caption,
                                           MessageIcon icon, MessageButtons buttons) {
  return script_.takeAnswer(ShownMessage{"main", std::string(text), std::string(caption), icon,
                                         buttons, MessageAnswer::Ok});
}

void ScriptMainWindow::close() {
  if (closed_) return;
  // Set before the procedure is told, so a close made from within destroyed returns at once and
  // destroyed is called only once.
  closed_ = true;
  procedure_.destroyed();
}

void ScriptMainWindow::setMenuItem(int command, std::string_view text, bool enabled) {
  menuItems_[command] = {std::string(text), enabled};
}

// Gives the text as UTF-8, with " (greyed)" after it for a disabled item, as in "Tulosta
// (greyed)". A command that setMenuItem was never called for gives an empty string.
std::string ScriptMainWindow::menuItem(int command) const {
  const auto found = menuItems_.find(command);
  if (found == menuItems_.end()) return {};
  return windows1252ToUtf8(found->second.text) + (found->second.enabled ? "" : " (greyed)");
}

void ScriptMainWindow::chooseMenuCommand(int id) {
  if (closed_) {
    script_.reportProblem("a menu command after the window closed");
    return;
  }
  // Only an item known to be greyed is refused; an id that setMenuItem never set goes through to
  // the procedure.
  if (const auto found = menuItems_.find(id); found != menuItems_.end() && !found->second.enabled) {
    script_.reportProblem("the greyed menu item " + windows1252ToUtf8(found->second.text) +
                          " chosen");
    return;
  }
  procedure_.command(id);
  // Posted commands run only after the chosen one has returned, as they would from a message
  // queue.
  runPostedCommands();
}

void ScriptMainWindow::requestClose() {
  // The procedure may refuse by returning false. If it closes the window itself while being asked,
  // the second close does nothing.
  if (!closed_ && procedure_.closeRequested()) close();
}

void ScriptMainWindow::move(int x, int y, int width, int height) {
  procedure_.positionChanged(x, y, width, height);
}

std::vector<std::string> ScriptMainWindow::paint() {
  // A new painter each time, so the result holds the operations of this one painting.
  RecordingPainter painter;
  procedure_.paint(painter);
  return painter.operations();
}

std::string ScriptMainWindow::title() const {
  return windows1252ToUtf8(title_);
}

void ScriptMainWindow::runPostedCommands() {
  // Checked before each command: once one of them closes the window, the rest stay in the queue
  // and do not run.
  while (!posted_.empty() && !closed_) {
    const int id = posted_.front();
    posted_.pop_front();
    procedure_.command(id);
  }
}

// ---- ScriptPlatform ----

ScriptPlatform::ScriptPlatform(Script& script) : script_(script) {}
ScriptPlatform::~ScriptPlatform() = default;

void ScriptPlatform::expectDialog(int templateId, DialogPlay play) {
  plays_.emplace_back(templateId, std::move(play));
}

// An empty optional stands for a cancelled dialog; takeFileAnswer passes it on without reporting a
// problem.
void ScriptPlatform::answerFileDialog(std::optional<std::string> path) {
  fileAnswers_.push_back(std::move(path));
}

// Valid only after createMainWindow, since the pointer is dereferenced unchecked.
ScriptMainWindow& ScriptPlatform::mainWindow() {
  return *mainWindow_;
}

MainWindow& ScriptPlatform::createMainWindow(const MainWindowSpec& spec,
                                             MainWindowProcedure& procedure) {
  mainWindow_ = std::make_unique<ScriptMainWindow>(script_, spec, procedure);
  return *mainWindow_;
}

int ScriptPlatform::runMessageLoop() {
  // Showing the window is its first move.
  mainWindow_->move(mainWindow_->spec().x, mainWindow_->spec().y);
  // What was posted before the loop began runs ahead of the session, so the session finds those
  // commands done.
  mainWindow_->runPostedCommands();
  if (session_) session_(*mainWindow_);
  // Closes whatever the session left open, so the procedure hears destroyed before the loop
  // returns; a window already closed is left alone.
  mainWindow_->close();
  return 0;
}

int ScriptPlatform::run(const DialogTemplate& dialog, DialogProcedure& procedure, Window& owner) {
  // Recorded before the checks, so an unexpected dialog is listed too.
  dialogsRun_.push_back(dialog.id);
  // An owner that is itself a scripted dialog has its focused field told before the new one
  // starts; for other owners the cast gives null.
  if (auto* under = dynamic_cast<ScriptDialog*>(&owner)) under->coveredOver();
  ScriptDialog running(script_, dialog, procedure);
  // On a mismatch the play stays queued: if 5 is expected and 7 opens, 7 gets -1 and the play for
  // 5 still waits for its dialog.
  if (plays_.empty() || plays_.front().first != dialog.id) {
    script_.reportProblem("unexpected dialog " + std::to_string(dialog.id));
    return -1;
  }
  // Taken off the queue before the procedure runs, so that a dialog opened from within initialize
  // or the play finds its own entry at the front.
  DialogPlay play = std::move(plays_.front().second);
  plays_.pop_front();
  procedure.initialize(running);
  // A procedure may end the dialog while setting it up; its play is then dropped without being
  // run.
  if (!running.ended()) {
    running.show();
    play(running);
  }
  if (!running.ended()) {
    script_.reportProblem(running.name() + " was left open");
    return -1;
  }
  return running.result();
}

std::optional<ChosenFile> ScriptPlatform::takeFileAnswer() {
  // An empty queue is a problem to report, while a queued empty answer is a cancelled dialog; the
  // caller gets nullopt for both.
  if (fileAnswers_.empty()) {
    script_.reportProblem("unexpected file dialog");
    return std::nullopt;
  }
  auto answer = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  if (!answer) return std::nullopt;
  // As UTF-8 both ways, as the real dialogs give names.
  const std::u8string name =
      std::filesystem::path(std::u8string(answer->begin(), answer->end())).filename().u8string();
  // The path is returned as it was queued, with its last part as the name: "/tmp/kassa.tvk" gives
  // "kassa.tvk".
  return ChosenFile{*answer, std::string(name.begin(), name.end())};
}

std::optional<ChosenFile> ScriptPlatform::chooseFileToOpen(Window&,
                                                           const FileDialogSettings& settings) {
  fileDialogsShown_.push_back("open " + settings.initialFolder);
  fileSettings_.push_back(settings);
  return takeFileAnswer();
}

std::optional<ChosenFile> ScriptPlatform::chooseFileToSave(Window&,
                                                           const FileDialogSettings& settings) {
  // Unlike the entries for opening and for folders, this one also ends with the proposed path.
  fileDialogsShown_.push_back("save " + settings.initialFolder + " " + settings.proposedPath);
  fileSettings_.push_back(settings);
  return takeFileAnswer();
}

std::optional<ChosenFile> ScriptPlatform::chooseFolder(Window&,
                                                       const FileDialogSettings& settings) {
  fileDialogsShown_.push_back("folder " + settings.initialFolder);
  fileSettings_.push_back(settings);
  return takeFileAnswer();
}

bool ScriptPlatform::fileExists(const std::string& path) const {
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing,
  // and so does a folder. With the error code nothing is thrown for a path that cannot be
  // examined; the result is false.
  return std::filesystem::exists(
      std::filesystem::symlink_status(std::u8string(path.begin(), path.end()), error));
}

}  // namespace tilivakka::platform
