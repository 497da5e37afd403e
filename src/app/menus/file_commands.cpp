#include "app/menus/file_commands.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <set>

#include "app/menus/export_names.h"
#include "app/shared/book_companion.h"
#include "app/shared/member_register_file.h"
#include "file/backups.h"
#include "file/file_system.h"
#include "file/path_names.h"
#include "members/member.h"
#include "model/windows1252.h"
#include "resources/resources.h"
#include "session/recovery_companion.h"
#include "session/recovery_file.h"

namespace tilivakka {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// Paths belong to the system and may hold any character; boxes and titles show what they can.
std::string shown(const std::string& path) {
  return utf8ToWindows1252Lossy(path);
}

void showFailure(Shell& shell, std::string_view text, const std::string& path) {
  shell.mainWindow.messageBox(text, shown(path), MessageIcon::Stop, MessageButtons::Ok);
}

void takeFile(Shell& shell, const platform::ChosenFile& file) {
  Book& book = shell.book();
  book.filePath = file.path;
  book.fileTitle = file.title;
  shell.state.lastBookFolder = folderOf(file.path);
  shell.mainWindow.setTitle(windowTitle(book, shell.state.review));
}

// A failed copy never stops the save: the user asked for the save, the copy is our extra.
void keepBackup(Shell& shell, const std::string& path) {
  const std::string& folder = shell.state.backupFolder;
  if (folder.empty()) return;
  const std::vector<std::string> before = backupsOf(path, folder);
  const std::time_t now = std::time(nullptr);
  if (!keepBackupOf(path, folder, now)) {
    shell.state.unwritableCopyFolders.insert(folder);
    return;
  }
  if (privateFolderState(folder) == PrivateFolder::ReadableByOthers) {
    shell.state.openCopyFolders.insert(folder);
  }
  // The backup is the pair: the companion as it went with the version kept.
  for (const std::string& name : backupsOf(path, folder)) {
    if (std::find(before.begin(), before.end(), name) == before.end()) {
      keepCompanionBackup(path, folder + kFolderSeparator + name, now);
    }
  }
}

void showMessage(Shell& shell, const std::optional<Message>& message) {
  if (message && !message->text.empty()) platform::showRefusal(shell.mainWindow, *message);
}

// The members' register goes with the book: to a new name when it is saved as one, and to a
// next period's book at its first save. Told of when it cannot be written; the book is saved.
void carryMembers(Shell& shell, const std::string& path) {
  std::optional<members::MemberRegister> carried = std::move(shell.state.pendingMembers);
  shell.state.pendingMembers.reset();
  const Book& book = shell.book();
  if (!carried && !book.untitled && book.filePath != path && !sameFile(path, book.filePath)) {
    Result<members::MemberRegister> kept = readMembersOfBook(book.filePath);
    if (kept && !members::isEmptyRegister(kept.value())) carried = std::move(kept.value());
  }
  if (!carried) return;
  if (const Result<> written = writeMembersOfBook(path, *carried); !written) {
    platform::showRefusal(shell.mainWindow, written.refusal());
  }
}

// The companion follows the book's file once that is in place; a companion that cannot be
// written is told of, but the book is saved.
bool writeBook(Shell& shell, const std::string& path, BookFileContent content,
               bool withCompanion = true) {
  keepBackup(shell, path);
  std::string sha256;
  if (!writeBookFile(shell.book(), path, content, Durability::Synced, 0666, &sha256)) return false;
  if (withCompanion) {
    showMessage(
        shell, writeCompanion(shell.state.companion, shell.book(), path, sha256, changeStampNow()));
    carryMembers(shell, path);
    // "Muutoshistoria" shows what the save logged.
    if (shell.state.views != nullptr) shell.state.views->bookChanged();
  }
  return true;
}

void tellOnce(Shell& shell, std::set<std::string>& found, std::string_view text) {
  for (const std::string& folder : found) {
    if (!shell.state.toldCopyFolders.insert(std::string(text) + folder).second) continue;
    shell.mainWindow.messageBox(std::string(text) + shown(folder) + ".",
                                shown(shell.book().fileTitle), MessageIcon::Information,
                                MessageButtons::Ok);
  }
  found.clear();
}

// "kassa.tvk" gives "kassa-tilikartta.tvk" beside it.
std::string chartPathBeside(const std::string& bookPath) {
  std::string name = fileNameOf(bookPath);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  const auto slash = bookPath.find_last_of('/');
  return bookPath.substr(0, slash == std::string::npos ? 0 : slash + 1) + name + "-tilikartta.tvk";
}

// The book in place only once the file is read whole: a file that cannot be read leaves the
// book as it was, unsaved work and its recovery copy with it.
bool readChosenFile(Shell& shell, const platform::ChosenFile& file) {
  Book read;
  std::string sha256;
  if (const BookFileRead result = readBookFile(read, file.path, FileReading::Copied, &sha256);
      !result) {
    platform::showRefusal(shell.mainWindow, result.refusal());
    return false;
  }
  // A book of its own for the recovery copy and the views, as "Uusi" makes one.
  read.storedChanges = shell.book().storedChanges + 1;
  shell.state.book = std::move(read);
  takeFile(shell, file);
  Book& book = shell.book();
  book.modified = false;
  book.balancesCalculated = false;
  book.untitled = false;
  // The auditor's look writes nothing, not even the line of a book changed outside.
  showMessage(shell, readCompanion(shell.state.companion, book, file.path, sha256, changeStampNow(),
                                   shell.state.review ? CompanionAccess::ReadOnly
                                                      : CompanionAccess::Existing));
  shell.state.undo.restart(book);
  return true;
}

void installRecoveredBook(Shell& shell, Book recovered,
                          const RecoveryFile::CompanionPart& companionPart) {
  shell.state.book = std::move(recovered);
  Book& book = shell.book();
  // The changes are logged at the next save against the book's file as it stands.
  Book onDisk;
  std::string sha256;
  if (!book.untitled && readBookFile(onDisk, book.filePath, FileReading::Copied, &sha256)) {
    showMessage(shell, readCompanion(shell.state.companion, onDisk, book.filePath, sha256,
                                     changeStampNow()));
  } else {
    startCompanion(shell.state.companion, book);
  }
  // What the companion was to get at the save that never came: the next save writes it.
  if (companionPart.unreadable ||
      (!companionPart.bytes.empty() &&
       !restorePendingCompanion(companionPart.bytes, shell.state.companion))) {
    shell.mainWindow.messageBox(
        "Palautustiedoston liitetiedostoa ei voi lukea.\nKirjanpito palautetaan ilman "
        "viimeisen talletuksen jälkeen opittuja tuontisääntöjä ja tuotuja tiliotteita."_w,
        shown(shell.state.recovery->companionPath()), MessageIcon::Information, MessageButtons::Ok);
  }
  shell.state.undo.restart(book);
  if (!book.untitled) shell.state.lastBookFolder = folderOf(book.filePath);
  shell.mainWindow.setTitle(windowTitle(book));
}

}  // namespace

std::string windowTitle(const Book& book, bool review) {
  return std::string(resources::string(resources::kStringWindowTitle)) + "  -  " +
         shown(book.fileTitle) + (review ? "  (Tarkastus)" : "");
}

void newBook(Shell& shell) {
  clearBook(shell.book());
  startCompanion(shell.state.companion, shell.book());
  shell.state.pendingMembers.reset();
  shell.state.undo.restart(shell.book());
  shell.mainWindow.setTitle(windowTitle(shell.book()));
}

bool confirmOpenOfSecondStart(Shell& shell, const std::string& path) {
  const Book& book = shell.book();
  if (!book.modified) return true;
  return shell.mainWindow.messageBox(std::string("Et ole tallettanut muutoksia!!!\nAvataanko ") +
                                         shown(fileNameOf(path)) + " tallettamatta?",
                                     shown(book.fileTitle), MessageIcon::Question,
                                     MessageButtons::OkCancelDefaultCancel) == MessageAnswer::Ok;
}

void tellSafeguardProblems(Shell& shell) {
  if (RecoveryFile* recovery = shell.state.recovery) {
    // The copy is written beside the work; what its last write came to is known once it is done.
    recovery->flush();
    if (recovery->couldNotWrite()) shell.state.unwritableCopyFolders.insert(recovery->folder());
    if (recovery->folderReadableByOthers()) shell.state.openCopyFolders.insert(recovery->folder());
  }
  tellOnce(shell, shell.state.unwritableCopyFolders, "Varmuuskopiota ei voi kirjoittaa kansioon ");
  tellOnce(shell, shell.state.openCopyFolders,
           "Muut käyttäjät voivat lukea varmuuskopioiden kansiota "_w);
}

bool confirmDiscard(Shell& shell) {
  const Book& book = shell.book();
  if (!book.modified) return true;
  return shell.mainWindow.messageBox("Et ole tallettanut muutoksia!!!\nJatketaanko tallettamatta?",
                                     shown(book.fileTitle), MessageIcon::Question,
                                     MessageButtons::OkCancel) == MessageAnswer::Ok;
}

void openBook(Shell& shell) {
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  settings.fileMustExist = true;
  const auto chosen = shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, settings);
  if (!chosen) return;
  readChosenFile(shell, *chosen);
}

bool openBookFile(Shell& shell, const std::string& path) {
  return readChosenFile(shell, platform::ChosenFile{path, fileNameOf(path)});
}

void saveBook(Shell& shell) {
  Book& book = shell.book();
  if (book.untitled) {
    saveBookAs(shell, BookFileContent::WholeBook);
    return;
  }
  if (writeBook(shell, book.filePath, BookFileContent::WholeBook)) {
    book.modified = false;
    shell.state.undo.saved();
  } else {
    showFailure(shell, "Tiedoston tallettaminen epäonnistui!!!"_w, book.filePath);
  }
}

void saveBookAs(Shell& shell, BookFileContent content) {
  Book& book = shell.book();
  // The chart of a book with receipts is a copy beside the book, never the book's own file:
  // the receipts are not in it.
  const bool chartCopy = content == BookFileContent::ChartOfAccounts && book.receiptCount() > 0;
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  if (!book.untitled) {
    settings.proposedPath = chartCopy ? chartPathBeside(book.filePath) : book.filePath;
  } else if (!book.proposedPath.empty()) {
    settings.proposedPath = book.proposedPath;
  } else {
    // A new book goes among the user's documents, unless the user has chosen a folder of books
    // already, under a name that says whose and which period it is.
    if (shell.state.lastBookFolder.empty() && !shell.state.documentsFolder.empty()) {
      settings.initialFolder = shell.state.documentsFolder;
    }
    settings.proposedPath =
        pathInFolder(settings.initialFolder, newBookFileName(book.info, content));
  }
  const auto chosen = shell.platform.fileDialogs().chooseFileToSave(shell.mainWindow, settings);
  if (!chosen) return;
  if (chartCopy && !book.untitled &&
      (chosen->path == book.filePath || sameFile(chosen->path, book.filePath))) {
    shell.mainWindow.messageBox(
        "Tilikarttaa ei voi tallettaa kirjanpidon omaan tiedostoon,\n"
        "koska kuitit jäisivät siitä pois. Valitse toinen nimi."_w,
        shown(chosen->path), MessageIcon::Stop, MessageButtons::Ok);
    return;
  }

  if (shell.platform.fileDialogs().fileExists(chosen->path) &&
      shell.mainWindow.messageBox("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                                  shown(chosen->path), MessageIcon::Question,
                                  MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  if (!writeBook(shell, chosen->path, content, !chartCopy)) {
    showFailure(shell, "Tiedoston tallettaminen epäonnistui!!!"_w, chosen->path);
    return;
  }
  if (chartCopy) {
    shell.state.lastBookFolder = folderOf(chosen->path);
    return;
  }
  takeFile(shell, *chosen);
  book.modified = false;
  book.untitled = false;
  shell.state.undo.saved();
}

bool offerRecoveredBook(Shell& shell) {
  RecoveryFile* recovery = shell.state.recovery;
  if (recovery == nullptr) return false;
  bool toldUnreadable = false;
  while (recovery->leftOver()) {
    Book recovered;
    recovered.storedChanges = shell.book().storedChanges + 1;
    RecoveryFile::CompanionPart companionPart;
    if (!recovery->recover(recovered, &companionPart)) {
      // It may be the only trace of someone's work: kept for whoever can read it, told once.
      if (!toldUnreadable) {
        shell.mainWindow.messageBox(
            "Edellisen istunnon palautustiedostoa ei voi lukea.\nSe jätetään paikalleen."_w,
            shown(recovery->leftOverPath()), MessageIcon::Information, MessageButtons::Ok);
        toldUnreadable = true;
      }
      recovery->keepLeftOver();
      continue;
    }
    if (shell.mainWindow.messageBox(
            "Edellinen istunto päättyi tallettamatta.\nPalautetaanko tallettamattomat muutokset?"_w,
            shown(recovered.fileTitle), MessageIcon::Question,
            MessageButtons::YesNo) != MessageAnswer::Yes) {
      recovery->dropLeftOver();
      continue;
    }
    installRecoveredBook(shell, std::move(recovered), companionPart);
    return true;
  }
  return false;
}

std::string fileDialogFolder(const ProgramState& state) {
  if (!state.lastBookFolder.empty()) return state.lastBookFolder;
  if (!state.programDirectory.empty() && mayWrite(state.programDirectory)) {
    return state.programDirectory;
  }
  const std::string home = userHomeFolder();
  return !home.empty() ? home : "/";
}

}  // namespace tilivakka
