#pragma once

#include <set>
#include <string>

#include "companion/member_records.h"
#include "model/book.h"
#include "platform/platform.h"
#include "session/book_views.h"
#include "session/companion_session.h"
#include "session/undo_history.h"

namespace tilivakka {

class RecoveryFile;

/// The program-wide state besides the book: where the window stands and what the file
/// dialogs remember. Lives from start-up to the end of the run.
struct ProgramState {
  Book book;
  std::string programDirectory;  // the folder of the program's own file
  /// Where the first save of a new book starts (the user's documents); empty for the folder
  /// the other file dialogs start in.
  std::string documentsFolder;
  int windowX = 75;
  int windowY = 75;
  bool positionChanged = false;  // the position is written to the settings file at the end
  /// The folder of the book file last chosen or opened, where the file dialogs start; empty
  /// until a book has a file.
  std::string lastBookFolder;
  /// The receipt dialog's memory for the whole run, kept through "Uusi" and "Hae levyltä": the
  /// text of the receipt stored last, and the date text of the last accepted date as typed.
  FixedText<kReceiptTextLength> lastStoredText;
  FixedText<13> lastDateText;
  /// The copy of the unsaved book that survives a crash; none when the run keeps no copy.
  RecoveryFile* recovery = nullptr;
  /// Where a save keeps the versions it replaces; empty for none.
  std::string backupFolder;
  /// Folders of the recovery copy and the backups where a copy could not be written, and those
  /// that others may read, not yet told; and what has been told this run, which is told once.
  std::set<std::string> unwritableCopyFolders;
  std::set<std::string> openCopyFolders;
  std::set<std::string> toldCopyFolders;
  /// The windows that show the book beside the main window; none where the window system has
  /// no such windows.
  BookViews* views = nullptr;
  /// Opened for the auditor: the book and its companion are only looked at, and every command
  /// that would change them is refused.
  bool review = false;
  /// The book's companion: the import rules, statements and change log, written beside the
  /// book at each save.
  CompanionSession companion;
  /// The members' register a next period's book started with, written beside it at its first
  /// save; none when there is nothing to carry.
  std::optional<members::MemberRegister> pendingMembers;
  /// "Kumoa" and "Tee uudelleen" of the book open now.
  UndoHistory undo;
};

/// What every command works with: the state, the window system and the main window.
struct Shell {
  ProgramState& state;
  platform::Platform& platform;
  platform::MainWindow& mainWindow;

  Book& book() { return state.book; }
  /// After a stored change: the recovery copy follows the book at once, also while the dialog
  /// that stored it stays open.
  void keepRecoveryCopy();
  /// After a stored change or a command: the recovery copy and the open views follow the book.
  void bookChanged() {
    keepRecoveryCopy();
    if (state.views != nullptr) state.views->bookChanged();
  }
};

}  // namespace tilivakka
