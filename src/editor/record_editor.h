#pragma once

// The flow that the account and the receipt dialogs share: how they open, which buttons they
// enable, browsing with Previous and Next, deleting and storing. What differs (the fields, their
// checks, the table the records go to) is the dialog's policy.

#include <algorithm>
#include <string>
#include <utility>

#include "model/refusal.h"
#include "platform/dialog.h"
#include "session/shell.h"

namespace tilivakka {

/// How a record dialog opens.
enum class EditorMode {
  Enter,   // one new record: storing it closes the dialog
  Browse,  // the stored records from a slot on: changing, deleting, Previous and Next
};

/// What a store or delete did to a record, as the undo history names it.
enum class RecordChange { Added, Changed, Removed };

/// The editor's state; the enabled buttons are all that is kept of it.
enum class EditorState { Viewing, Changed, Entering };

/// Which of the editor's buttons are enabled.
struct EditorButtons {
  bool ok, okNext, cancel, remove, previous, next, close;
  friend bool operator==(const EditorButtons&, const EditorButtons&) = default;
};

/// The buttons of a state while the record at slot current (1..count) is shown: Viewing allows
/// deleting, closing and a step to each neighbour there is; Changed only OK and Peruuta;
/// Entering also OK seuraava.
EditorButtons editorButtons(EditorState state, int current, int count);

/// A record dialog's controls that the editor runs, and the numbers it hands on.
struct EditorControls {
  int ok, okNext, cancel, remove, previous, next, close, help;
  int helpTopic;     // the help context the help button opens
  int enterCommand;  // the menu command OK seuraava posts: the next dialog opens after this one
  const char* removeCaption;  // the caption of the question before deleting
};

/// What one kind of record brings to the editor. Slots are 1..count(), as in the book's tables.
template <class Record>
class RecordPolicy {
 public:
  virtual ~RecordPolicy() = default;

  virtual int count() const = 0;
  /// Once, when the dialog opens and before any record is shown: lists to fill.
  virtual void prepare(platform::Dialog&) {}
  /// Fills the fields with the stored record at slot index.
  virtual void show(platform::Dialog& dialog, int index) = 0;
  /// Fills the fields that a new record starts from.
  virtual void showNew(platform::Dialog&) {}
  /// Once, after the first record was shown: which fields take input, where the focus goes.
  virtual void opened(platform::Dialog& dialog) = 0;
  /// True when the notification is the user's edit of the shown record.
  virtual bool isEdit(int id, platform::Notification notification) const = 0;
  /// Reads and checks the fields: the record to store, or why it is refused. Checks a new record
  /// (EditorMode::Enter) against the book where a changed one may repeat what it had.
  virtual Result<Record> read(platform::Dialog& dialog, EditorMode mode) = 0;
  /// Adds an empty slot count() + 1 for a new record, or says why there is no room.
  virtual Result<void> append() = 0;
  /// Writes the record into slot index; gives the slot it stands at afterwards.
  virtual int put(int index, const Record& record) = 0;
  /// The question that confirms deleting the record at slot index.
  virtual std::string removeQuestion(int index) const = 0;
  /// Deletes the record at slot index; what was behind it may take the slot.
  virtual void remove(int index) = 0;
  /// The undo step's name of a change to the record at slot index ("Muuta kuittia 12"); for a
  /// removal asked before the record goes.
  virtual std::string changeName(RecordChange, int /*index*/) const { return {}; }
  /// The notifications the editor leaves alone: the dialog's own buttons, live updates.
  virtual void notify(platform::Dialog&, int, platform::Notification) {}
};

/// The dialog procedure of a record dialog. Holds the slot shown and the record being stored;
/// the book's tables hold only stored records. Every stored change sets modified, clears
/// balancesCalculated, is a step of the undo history and lets the recovery copy follow.
template <class Record>
class RecordEditor final : public platform::DialogProcedure {
 public:
  /// Shows the record at slot index (1..count) in Browse mode; index is unused in Enter mode.
  RecordEditor(Shell& shell, RecordPolicy<Record>& policy, const EditorControls& controls,
               EditorMode mode, int index)
      : shell_(shell), policy_(policy), controls_(controls), mode_(mode), current_(index) {}

  void initialize(platform::Dialog& dialog) override {
    policy_.prepare(dialog);
    if (mode_ == EditorMode::Browse && policy_.count() > 0) {
      showAt(dialog, current_);
    } else {
      filling([&] { policy_.showNew(dialog); });
      setButtons(dialog, EditorState::Entering);
    }
    policy_.opened(dialog);
  }

  void notify(platform::Dialog& dialog, int id, platform::Notification notification) override {
    if (policy_.isEdit(id, notification)) {
      if (mode_ == EditorMode::Browse && !filling_) setButtons(dialog, EditorState::Changed);
      return;
    }
    if (notification != platform::Notification::Clicked) {
      policy_.notify(dialog, id, notification);
    } else if (id == controls_.ok || id == controls_.okNext) {
      store(dialog, id == controls_.okNext);
    } else if (id == controls_.cancel) {
      if (mode_ == EditorMode::Enter) {
        dialog.end(0);
      } else {
        showAt(dialog, current_);
      }
    } else if (id == controls_.remove) {
      removeShown(dialog);
    } else if (id == controls_.previous) {
      // The shown record must pass the checks before the dialog leaves it.
      if (accepted(dialog, policy_.read(dialog, mode_)) && current_ > 1) {
        showAt(dialog, current_ - 1);
      }
    } else if (id == controls_.next) {
      if (accepted(dialog, policy_.read(dialog, mode_)) && current_ < policy_.count()) {
        showAt(dialog, current_ + 1);
      }
    } else if (id == controls_.close) {
      dialog.end(0);
    } else if (id == controls_.help) {
      shell_.platform.help().showTopic(dialog, controls_.helpTopic);
    } else {
      // Escape among them: the dialog is left only through its own buttons.
      policy_.notify(dialog, id, notification);
    }
  }

 private:
  // The fields the dialog fills itself notify TextChanged too; those edits are not the user's.
  template <class Fill>
  void filling(Fill&& fill) {
    filling_ = true;
    std::forward<Fill>(fill)();
    filling_ = false;
  }

  void showAt(platform::Dialog& dialog, int index) {
    current_ = index;
    filling([&] { policy_.show(dialog, current_); });
    setButtons(dialog, EditorState::Viewing);
  }

  void setButtons(platform::Dialog& dialog, EditorState state) {
    const EditorButtons enabled = editorButtons(state, current_, policy_.count());
    dialog.enable(controls_.ok, enabled.ok);
    dialog.enable(controls_.okNext, enabled.okNext);
    dialog.enable(controls_.cancel, enabled.cancel);
    dialog.enable(controls_.remove, enabled.remove);
    dialog.enable(controls_.previous, enabled.previous);
    dialog.enable(controls_.next, enabled.next);
    dialog.enable(controls_.close, enabled.close);
  }

  template <class Value>
  static bool accepted(platform::Dialog& dialog, const Result<Value>& result) {
    if (!result.ok()) platform::showRefusal(dialog, result.refusal());
    return result.ok();
  }

  void store(platform::Dialog& dialog, bool thenNext) {
    Result<Record> read = policy_.read(dialog, mode_);
    if (!accepted(dialog, read)) return;
    edited_ = std::move(read.value());
    UndoHistory& undo = shell_.state.undo;
    UndoHistory::Before before = undo.before(shell_.book());
    if (mode_ == EditorMode::Enter) {
      if (!accepted(dialog, policy_.append())) return;
      current_ = policy_.count();
      dialog.end(1);
    }
    current_ = policy_.put(current_, edited_);
    markChanged(shell_.book());
    undo.record(
        std::move(before), shell_.book(),
        policy_.changeName(mode_ == EditorMode::Enter ? RecordChange::Added : RecordChange::Changed,
                           current_));
    shell_.bookChanged();
    // Set after the store so that the neighbours' buttons follow the record's new place.
    if (mode_ == EditorMode::Browse) setButtons(dialog, EditorState::Viewing);
    if (thenNext) shell_.mainWindow.postCommand(controls_.enterCommand);
  }

  void removeShown(platform::Dialog& dialog) {
    if (dialog.messageBox(policy_.removeQuestion(current_), controls_.removeCaption,
                          MessageIcon::Question,
                          platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
      return;
    }
    UndoHistory& undo = shell_.state.undo;
    UndoHistory::Before before = undo.before(shell_.book());
    std::string name = policy_.changeName(RecordChange::Removed, current_);
    markChanged(shell_.book());
    policy_.remove(current_);
    undo.record(std::move(before), shell_.book(), std::move(name));
    shell_.bookChanged();
    if (policy_.count() == 0) {
      dialog.end(0);
      return;
    }
    showAt(dialog, std::min(current_, policy_.count()));
  }

  Shell& shell_;
  RecordPolicy<Record>& policy_;
  const EditorControls controls_;
  const EditorMode mode_;
  int current_;
  bool filling_ = false;
  Record edited_{};
};

}  // namespace tilivakka
