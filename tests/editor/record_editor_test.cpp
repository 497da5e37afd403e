/*
 * Runs RecordEditor through scripted dialogs, with a policy whose records are plain numbers. The
 * policy stores, checks and shows the notes, the editor decides on modes, buttons and steps, and a
 * small main window collects the commands posted to it. The large test is a table of cases: each
 * gives the notes at the start, the user's actions as words and the expected outcome, and the same
 * loop plays and checks them. As notes stay in ascending order, a stored record may change its
 * slot, and the editor has to follow it there.
 */
#include "editor/record_editor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/script/script_platform.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using platform::ControlKind;
using platform::DialogDriver;
using platform::MessageAnswer;
using platform::Notification;

// A dialog of one number per record, kept in ascending order like the chart of accounts, so
// that storing may move the record to another slot.
struct Note {
  // read refuses 0, so a note typed by the user is never 0; a test can still store one to see how
  // the editor treats it.
  int value = 0;
};

constexpr int kField = 101;
constexpr int kOk = 111;
constexpr int kOkNext = 112;
constexpr int kCancel = 113;
constexpr int kDelete = 114;
constexpr int kPrevious = 115;
constexpr int kNext = 116;
constexpr int kClose = 117;
constexpr int kHelp = 118;
// OK seuraava does not open the next dialog itself but posts this command to the main window.
constexpr int kNewNoteCommand = 4242;

constexpr platform::ControlTemplate kNoteControls[] = {
    {kField, ControlKind::Edit, "", 5, 5, 40, 12, platform::kBorder | platform::kTabStop, 6},
    {kOk, ControlKind::PushButton, "OK", 5, 20, 30, 14, platform::kTabStop},
    {kOkNext, ControlKind::PushButton, "OK, seuraava", 40, 20, 30, 14, platform::kTabStop},
    {kCancel, ControlKind::PushButton, "Peruuta", 75, 20, 30, 14, platform::kTabStop},
    {kDelete, ControlKind::PushButton, "Poista", 110, 20, 30, 14, platform::kTabStop},
    {kPrevious, ControlKind::PushButton, "Edellinen", 5, 40, 30, 14, platform::kTabStop},
    {kNext, ControlKind::PushButton, "Seuraava", 40, 40, 30, 14, platform::kTabStop},
    {kClose, ControlKind::PushButton, "Lopeta", 75, 40, 30, 14, platform::kTabStop},
    {kHelp, ControlKind::PushButton, "Apua", 110, 40, 30, 14, platform::kTabStop},
};
constexpr platform::DialogTemplate kNoteDialog{9001, "Muistio", 0,     0,
                                               150,  60,        false, kNoteControls};

// Tells the editor which control plays which part. The field is not among them: the editor learns
// of edits through the policy's isEdit.
constexpr EditorControls kNoteEditorControls{
    .ok = kOk,
    .okNext = kOkNext,
    .cancel = kCancel,
    .remove = kDelete,
    .previous = kPrevious,
    .next = kNext,
    .close = kClose,
    .help = kHelp,
    .helpTopic = 77,
    .enterCommand = kNewNoteCommand,
    .removeCaption = "Muistion poisto",
};

// Both read and append return this, as a Refusal converts to a Result of either type.
Refusal noteRefusal(const char* text) {
  return {text, "Muistio", MessageIcon::Stop};
}

// Slots run from 1 to count(). A new note takes two steps: append makes a slot without a value,
// and put writes the note there and moves it to its place.
class NotePolicy final : public RecordPolicy<Note> {
 public:
  // The room limits append alone; the starting values are stored without asking.
  NotePolicy(const std::vector<int>& values, int room) : room_(room) {
    for (const int value : values) notes.append(Note{value});
  }

  int count() const override { return notes.count(); }
  void show(platform::Dialog& dialog, int index) override {
    dialog.setText(kField, std::to_string(notes[index].value));
  }
  // No number, so pressing OK on the untouched field is refused by read.
  void showNew(platform::Dialog& dialog) override { dialog.setText(kField, "uusi"); }
  void opened(platform::Dialog& dialog) override { dialog.setFocus(kField); }
  // show sets the same field as the user does. The editor must tell its own filling from typing,
  // or the dialog would open in the state of an edit; the case "the filling is no edit" guards
  // this.
  bool isEdit(int id, Notification notification) const override {
    return id == kField && notification == Notification::TextChanged;
  }
  // Numbers above 0; a new note must not repeat one stored, a changed one may.
  Result<Note> read(platform::Dialog& dialog, EditorMode mode) override {
    const std::string text = dialog.text(kField);
    // An empty text or one with anything but digits becomes 0, and the test below then refuses it
    // together with a typed 0. std::stoi would throw on an empty text. A minus sign is no digit,
    // so "-5" is refused the same way.
    const int value = text.empty() || text.find_first_not_of("0123456789") != std::string::npos
                          ? 0
                          : std::stoi(text);
    if (value <= 0) return noteRefusal("Ei kelpaa");
    // The mode is part of the loop's condition, so a changed note is not compared with the others.
    // Changing 2 to 3 in "1 2 3" therefore gives "1 3 3", while entering 5 beside a stored 5 is
    // refused.
    for (int i = 1; mode == EditorMode::Enter && i <= notes.count(); ++i) {
      if (notes[i].value == value) return noteRefusal("Jo on");
    }
    return Note{value};
  }
  Result<void> append() override {
    // Checked before the slot is made, so a refusal leaves the table as it was.
    if (notes.count() >= room_) return noteRefusal("Ei mahdu");
    notes.append();
    return {};
  }
  // Writes the note and swaps it with its neighbours until the order holds again, then returns the
  // slot it ended in. With 1 2 3, putting 9 in slot 2 skips the first loop, as 9 is not below 1,
  // and the second swaps it past 3: the result is 1 3 9 and slot 3. The comparisons are strict, so
  // a note equal to its neighbour stays where it is. The other notes must be in order beforehand.
  int put(int index, const Note& note) override {
    notes[index] = note;
    while (index > 1 && notes[index].value < notes[index - 1].value) {
      std::swap(notes[index], notes[index - 1]);
      --index;
    }
    while (index < notes.count() && notes[index].value > notes[index + 1].value) {
      std::swap(notes[index], notes[index + 1]);
      ++index;
    }
    return index;
  }
  std::string removeQuestion(int index) const override {
    return "Poistetaanko " + std::to_string(notes[index].value) + "?";
  }
  // The notes after it move down one slot, so the same index then means the next note, or lies
  // past the end if the last was removed.
  void remove(int index) override { notes.remove(index); }

  std::vector<int> values() const {
    std::vector<int> values;
    for (const Note& note : notes.all()) values.push_back(note.value);
    return values;
  }

  RecordTable<Note> notes;

 private:
  int room_;
};

// The main window's part: the commands posted to it.
class PostingWindow final : public platform::MainWindow {
 public:
  explicit PostingWindow(platform::Script& script) : boxes_(script, "main") {}
  // Boxes go to a ScriptWindow on the same script, so that the script's queued answers apply to
  // them.
  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           platform::MessageButtons buttons) override {
    return boxes_.messageBox(text, caption, icon, buttons);
  }
  void setCursor(platform::CursorShape shape) override { boxes_.setCursor(shape); }
  void setTitle(std::string_view) override {}
  void redraw() override {}
  // Recorded and not carried out, so no second dialog opens during a test.
  void postCommand(int id) override { posted.push_back(id); }
  void close() override {}

  std::vector<int> posted;

 private:
  platform::ScriptWindow boxes_;
};

// Enabled: OK, OK seuraava, Peruuta, Poista, Edellinen, Seuraava, Lopeta.
std::string buttons(const DialogDriver& d) {
  std::string states;
  // The order here is the order of the digits: "0001101" means that Poista, Edellinen and Lopeta
  // are enabled, as on the last of several records. Apua is not part of the string.
  for (const int id : {kOk, kOkNext, kCancel, kDelete, kPrevious, kNext, kClose}) {
    states += d.controlEnabled(id) ? '1' : '0';
  }
  return states;
}

// Splits at white space. An empty text gives no words, which in the cases means no actions or no
// notes.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<int> numbersOf(const std::string& text) {
  std::vector<int> numbers;
  for (const std::string& word : wordsOf(text)) numbers.push_back(std::stoi(word));
  return numbers;
}

// One user action: "type=5" ("type=" empties the field), "ok", "oknext", "cancel", "yes" and
// "no" (Poista, answering its question), "previous", "next", "close", "escape".
void play(DialogDriver& d, platform::Script& script, const std::string& action) {
  if (action.starts_with("type=")) {
    d.type(kField, action.substr(5));
  } else if (action == "yes" || action == "no") {
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    script.answer(action == "yes" ? MessageAnswer::Yes : MessageAnswer::No);
    d.click(kDelete);
  } else if (action == "escape") {
    d.pressEscape();
  } else {
    const std::pair<const char*, int> buttons[] = {{"ok", kOk},         {"oknext", kOkNext},
                                                   {"cancel", kCancel}, {"previous", kPrevious},
                                                   {"next", kNext},     {"close", kClose}};
    for (const auto& [name, id] : buttons) {
      if (action == name) d.click(id);
    }
  }
}

TEST(RecordEditor, ModesAndActionsGiveTheButtonsAndTheOutcome) {
  constexpr EditorMode kEnter = EditorMode::Enter;
  constexpr EditorMode kBrowse = EditorMode::Browse;
  // Differs from 0 and 1, the results the cases expect of a dialog that has ended.
  constexpr int kOpen = -1;  // the dialog is still open after the actions
  const struct Case {
    const char* name;
    EditorMode mode;
    const char* stored;  // the notes before, in slot order
    int index;           // the slot Browse starts from
    const char* actions;
    int result;             // what the dialog ended with, or kOpen
    const char* buttons;    // while still open
    const char* shown;      // the field, while still open
    const char* after;      // the notes afterwards
    std::uint64_t changes;  // stored changes: stores and deletions
    const char* messages;   // the boxes shown, "|" between them
    // This and the room have defaults, so a case names them only when they matter to it.
    int posted = 0;         // the command posted, if any
    int room = 5;           // the most notes there is room for
  } cases[] = {
      // Entering one new record.
      {"entering opens with OK, OK seuraava and Peruuta", kEnter, "3", 0, "", kOpen, "1110000",
       "uusi", "3", 0, ""},
      {"typing a new record changes no button", kEnter, "", 0, "type=5", kOpen, "1110000", "5", "",
       0, ""},
      {"OK stores the new record in its place and ends", kEnter, "3 8", 0, "type=5 ok", 1, "", "",
       "3 5 8", 1, ""},
      {"OK seuraava stores and posts the next new record", kEnter, "", 0, "type=5 oknext", 1, "",
       "", "5", 1, "", kNewNoteCommand},
      {"a refused new record stays in the dialog", kEnter, "", 0, "type=0 ok", kOpen, "1110000",
       "0", "", 0, "Ei kelpaa"},
      {"a new record is checked as new", kEnter, "5", 0, "type=5 oknext", kOpen, "1110000", "5",
       "5", 0, "Jo on"},
      {"a full table takes no new record", kEnter, "1 2", 0, "type=7 ok", kOpen, "1110000", "7",
       "1 2", 0, "Ei mahdu", 0, 2},
      {"Peruuta leaves without storing", kEnter, "", 0, "type=5 cancel", 0, "", "", "", 0, ""},
      {"Escape does nothing", kEnter, "", 0, "escape", kOpen, "1110000", "uusi", "", 0, ""},
      // Browsing, changing and deleting.
      {"the filling is no edit", kBrowse, "1 2 3", 2, "", kOpen, "0001111", "2", "1 2 3", 0, ""},
      {"the first has no Edellinen", kBrowse, "1 2 3", 1, "", kOpen, "0001011", "1", "1 2 3", 0,
       ""},
      {"the last has no Seuraava", kBrowse, "1 2 3", 3, "", kOpen, "0001101", "3", "1 2 3", 0, ""},
      {"the only record has neither", kBrowse, "1", 1, "", kOpen, "0001001", "1", "1", 0, ""},
      {"an edit leaves OK and Peruuta", kBrowse, "1 2 3", 2, "type=9", kOpen, "1010000", "9",
       "1 2 3", 0, ""},
      {"Peruuta brings the stored record back", kBrowse, "1 2 3", 2, "type=9 cancel", kOpen,
       "0001111", "2", "1 2 3", 0, ""},
      {"OK stores and the buttons follow the record to its new slot", kBrowse, "1 2 3", 2,
       "type=9 ok", kOpen, "0001101", "9", "1 3 9", 1, ""},
      {"a changed record is checked as changed", kBrowse, "1 2 3", 2, "type=3 ok", kOpen, "0001111",
       "3", "1 3 3", 1, ""},
      {"a refused change stays as typed", kBrowse, "1 2 3", 2, "type= ok", kOpen, "1010000", "",
       "1 2 3", 0, "Ei kelpaa"},
      {"Seuraava steps to the next", kBrowse, "1 2 3", 2, "next", kOpen, "0001101", "3", "1 2 3", 0,
       ""},
      {"Edellinen steps to the one before", kBrowse, "1 2 3", 2, "previous next previous", kOpen,
       "0001011", "1", "1 2 3", 0, ""},
      {"a stored record the checks refuse is not left", kBrowse, "0 2", 1, "next", kOpen, "0001011",
       "0", "0 2", 0, "Ei kelpaa"},
      {"Poista shows the record that took the slot", kBrowse, "1 2 3", 2, "yes", kOpen, "0001101",
       "3", "1 3", 1, "Poistetaanko 2?"},
      {"deleting the last shows the one before", kBrowse, "1 2 3", 3, "yes", kOpen, "0001101", "2",
       "1 2", 1, "Poistetaanko 3?"},
      {"deleting the only record ends", kBrowse, "4", 1, "yes", 0, "", "", "", 1,
       "Poistetaanko 4?"},
      {"No keeps the record", kBrowse, "1 2 3", 2, "no", kOpen, "0001111", "2", "1 2 3", 0,
       "Poistetaanko 2?"},
      {"Lopeta ends", kBrowse, "1 2", 2, "close", 0, "", "", "1 2", 0, ""},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so messages, posted commands and the count of changes start from
    // nothing.
    testing::ScriptedUi ui;
    platform::ScriptPlatform platform{ui.script};
    PostingWindow window{ui.script};
    ProgramState state;
    Shell shell{state, platform, window};
    NotePolicy policy(numbersOf(c.stored), c.room);
    RecordEditor<Note> editor(shell, policy, kNoteEditorControls, c.mode, c.index);

    bool endedByTheActions = false;
    // The lambda runs inside run() below, while the dialog is open. Buttons and the field have to
    // be checked there; the stored notes and the messages are checked after the dialog has ended.
    platform.expectDialog(kNoteDialog.id, [&](DialogDriver& d) {
      for (const std::string& action : wordsOf(c.actions)) play(d, ui.script, action);
      // Noted before the clicks below end the dialog, as afterwards one could not tell who ended
      // it.
      endedByTheActions = d.ended();
      if (endedByTheActions) return;
      EXPECT_EQ(buttons(d), c.buttons) << c.name;
      EXPECT_EQ(d.fieldText(kField), c.shown) << c.name;
      // Lopeta is disabled while entering and during an edit. Peruuta ends the dialog in the first
      // case, but in the second only brings the record back, so Lopeta is still needed. Neither
      // stores anything, which keeps the checks after run() valid.
      if (!d.controlEnabled(kClose)) d.click(kCancel);
      if (!d.ended()) d.click(kClose);
    });
    const int result = platform.dialogs().run(kNoteDialog, editor, ui.mainWindow);

    std::string messages;
    for (const std::string& text : ui.messageTexts()) {
      messages += (messages.empty() ? "" : "|") + text;
    }
    // For a dialog the actions left open, the result of run() comes from the closing clicks and
    // says nothing, so kOpen is compared instead.
    EXPECT_EQ(endedByTheActions ? result : kOpen, c.result) << c.name;
    EXPECT_EQ(policy.values(), numbersOf(c.after)) << c.name;
    EXPECT_EQ(state.book.storedChanges, c.changes) << c.name;
    // The book counts as modified exactly when the case stored or deleted something; refused and
    // cancelled edits leave it untouched.
    EXPECT_EQ(state.book.modified, c.changes > 0) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    EXPECT_EQ(window.posted, c.posted == 0 ? std::vector<int>{} : std::vector<int>{c.posted})
        << c.name;
  }
}

TEST(RecordEditor, TheHelpButtonOpensTheDialogsTopic) {
  testing::ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
  PostingWindow window{ui.script};
  ProgramState state;
  Shell shell{state, platform, window};
  NotePolicy policy({1}, 5);
  RecordEditor<Note> editor(shell, policy, kNoteEditorControls, EditorMode::Browse, 1);
  platform.expectDialog(kNoteDialog.id, [](DialogDriver& d) {
    d.click(kHelp);
    // Help leaves the dialog open and its buttons as they were: with one record, Poista and
    // Lopeta.
    EXPECT_EQ(buttons(d), "0001001");
    d.click(kClose);
  });
  platform.dialogs().run(kNoteDialog, editor, ui.mainWindow);
  // 77 is the helpTopic of kNoteEditorControls.
  EXPECT_EQ(platform.helpCalls(), std::vector<std::string>{"topic 77"});
}

}  // namespace
}  // namespace tilivakka
