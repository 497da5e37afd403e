#pragma once

// A headless window system for tests: dialogs run from their templates and are driven by the
// plays a test queues; file dialogs and help answer from queues and records.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_rules.h"
#include "platform/platform.h"
#include "platform/script/script_printing.h"
#include "platform/script/script_window.h"

namespace tilivakka::platform {

/// The test's hands on a running dialog. Texts are UTF-8, as a test writes them. The focus
/// moves as platform/dialog_rules.h says, as on the screen: when the dialog shows it is where
/// the procedure put it, or on the first enabled tab stop.
class DialogDriver {
 public:
  virtual ~DialogDriver() = default;
  /// Replaces an edit's text as a user would: a disabled or read-only field takes nothing, a
  /// field takes no more than its length limit, characters outside Windows-1252 are refused.
  virtual void type(int id, std::string_view utf8) = 0;
  /// Moves the focus to the control, as a click into it would, the one that had it losing it
  /// first.
  virtual void focus(int id) = 0;
  /// Moves the focus away from the control: it notifies FocusLost.
  virtual void leave(int id) = 0;
  /// Clicks a button, which takes the focus whether or not it is a tab stop; a disabled one is
  /// refused (a problem for the test).
  virtual void click(int id) = 0;
  virtual void chooseLine(int id, int index) = 0;
  virtual void doubleClickLine(int id, int index) = 0;
  virtual void pressEnter() = 0;
  /// Tab or Shift+Tab: the focus moves on to the next tab stop as the dialog rules say.
  virtual void pressTab(TabDirection direction) = 0;
  virtual void pressEscape() = 0;
  /// Clicks the close button of the title bar; there is none without a system menu.
  virtual void close() = 0;

  virtual std::string fieldText(int id) const = 0;  // UTF-8
  virtual bool controlEnabled(int id) const = 0;
  virtual std::vector<std::string> listLines(int id) const = 0;  // UTF-8
  virtual int selectedLine(int id) const = 0;
  virtual int focusedControl() const = 0;
  virtual bool ended() const = 0;
};

using DialogPlay = std::function<void(DialogDriver& dialog)>;

/// A painter that writes down what is drawn, one line per operation.
class RecordingPainter final : public Painter {
 public:
  explicit RecordingPainter(int logicalPixelsY = 96) : logicalPixelsY_(logicalPixelsY) {}
  int logicalPixelsY() const override { return logicalPixelsY_; }
  void selectFont(const FontDescription& font) override;
  void setTextColor(Rgb color) override;
  void setTransparentBackground() override;
  void drawTextExpandingTabs(Rect bounds, std::string_view text) override;
  void textOut(int x, int y, std::string_view text) override;

  /// "font Times New Roman -21 700", "color 0 0 0", "transparent",
  /// "text 30 20 610 200 Tilit:\t\t0 kpl...", "textout 30 250 (Muutokset tallettamatta)"; UTF-8.
  const std::vector<std::string>& operations() const { return operations_; }

 private:
  int logicalPixelsY_;
  std::vector<std::string> operations_;
};

class ScriptMainWindow;

/// The script's platform.
class ScriptPlatform final : public Platform,
                             private DialogHost,
                             private FileDialogs,
                             private Help {
 public:
  explicit ScriptPlatform(Script& script);
  ~ScriptPlatform() override;

  // What the test queues.
  /// The next dialog that runs must be this template; the play drives it and must end it.
  void expectDialog(int templateId, DialogPlay play);
  /// The answer of the next Open, Save As or folder dialog: a path, or none for Cancel.
  void answerFileDialog(std::optional<std::string> path);
  std::size_t unusedPlays() const { return plays_.size() + fileAnswers_.size(); }
  /// What the user does while the message loop runs; the window is closed without asking
  /// afterwards if the session left it open.
  void setSession(std::function<void(ScriptMainWindow& window)> session) {
    session_ = std::move(session);
  }

  // What the test reads.
  ScriptMainWindow& mainWindow();
  /// Each file dialog shown: "open FOLDER", "save FOLDER PROPOSED" or "folder FOLDER".
  const std::vector<std::string>& fileDialogsShown() const { return fileDialogsShown_; }
  /// The settings of each file dialog shown, in the order of fileDialogsShown.
  const std::vector<FileDialogSettings>& fileDialogSettings() const { return fileSettings_; }
  /// Each help call: "index", "topic 1002", "quit".
  const std::vector<std::string>& helpCalls() const { return helpCalls_; }
  /// The templates of the dialogs run, in order.
  const std::vector<int>& dialogsRun() const { return dialogsRun_; }
  /// The Print dialog and device that printing() gives: set its answers, read its trace.
  ScriptPrinting& scriptPrinting() { return printing_; }

  // Platform
  MainWindow& createMainWindow(const MainWindowSpec& spec, MainWindowProcedure& procedure) override;
  int runMessageLoop() override;
  int screenLogicalPixelsY() override { return 96; }
  DialogHost& dialogs() override { return *this; }
  FileDialogs& fileDialogs() override { return *this; }
  Help& help() override { return *this; }
  Printing& printing() override { return printing_; }

 private:
  // DialogHost
  int run(const DialogTemplate& dialog, DialogProcedure& procedure, Window& owner) override;
  // FileDialogs
  std::optional<ChosenFile> chooseFileToOpen(Window& owner,
                                             const FileDialogSettings& settings) override;
  std::optional<ChosenFile> chooseFileToSave(Window& owner,
                                             const FileDialogSettings& settings) override;
  std::optional<ChosenFile> chooseFolder(Window& owner,
                                         const FileDialogSettings& settings) override;
  bool fileExists(const std::string& path) const override;
  std::optional<ChosenFile> takeFileAnswer();
  // Help
  void showIndex(Window&) override { helpCalls_.push_back("index"); }
  void showTopic(Window&, int context) override {
    helpCalls_.push_back("topic " + std::to_string(context));
  }
  void quit() override { helpCalls_.push_back("quit"); }

  Script& script_;
  std::unique_ptr<ScriptMainWindow> mainWindow_;
  std::deque<std::pair<int, DialogPlay>> plays_;
  std::deque<std::optional<std::string>> fileAnswers_;
  std::vector<std::string> fileDialogsShown_;
  std::vector<FileDialogSettings> fileSettings_;
  std::vector<std::string> helpCalls_;
  std::vector<int> dialogsRun_;
  ScriptPrinting printing_;
  std::function<void(ScriptMainWindow&)> session_;
};

/// The main window of the script: what the program did to it.
class ScriptMainWindow final : public MainWindow {
 public:
  ScriptMainWindow(Script& script, const MainWindowSpec& spec, MainWindowProcedure& procedure);

  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  void setCursor(CursorShape shape) override { script_.recordCursor(shape); }
  void setTitle(std::string_view title) override { title_ = std::string(title); }
  void redraw() override { ++redraws_; }
  void postCommand(int id) override { posted_.push_back(id); }
  void close() override;
  void bringToFront() override { ++broughtToFront_; }
  void setMenuItem(int command, std::string_view text, bool enabled) override;

  /// Runs a menu command as the menu would, then the commands it posted; a greyed item is
  /// refused (a problem for the test).
  void chooseMenuCommand(int id);
  /// The window manager's close button: the program may refuse.
  void requestClose();
  void move(int x, int y, int width = 630, int height = 350);
  /// Paints the client area with a recording painter.
  std::vector<std::string> paint();

  std::string title() const;  // UTF-8
  /// The menu item of a command as the program last set it: its text (UTF-8) and " (greyed)"
  /// when it is greyed; empty when the program never set it.
  std::string menuItem(int command) const;
  int redraws() const { return redraws_; }
  int timesBroughtToFront() const { return broughtToFront_; }
  bool closed() const { return closed_; }
  const MainWindowSpec& spec() const { return spec_; }
  MainWindowProcedure& procedure() { return procedure_; }
  /// Runs the posted commands until none is left.
  void runPostedCommands();

 private:
  Script& script_;
  MainWindowSpec spec_;
  MainWindowProcedure& procedure_;
  std::string title_;
  int redraws_ = 0;
  int broughtToFront_ = 0;
  bool closed_ = false;
  std::deque<int> posted_;
  struct SetMenuItem {
    std::string text;
    bool enabled;
  };
  std::map<int, SetMenuItem> menuItems_;
};

}  // namespace tilivakka::platform
