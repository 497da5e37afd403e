#include "app/menus/file_commands.h"

#include <cstdlib>
#include <ctime>
#include <set>

#include "app/menus/import_menu.h"
#include "bankimport/import_rules.h"
#include "file/backups.h"
#include "file/file_system.h"
#include "file/path_names.h"
#include "model/windows1252.h"
#include "resources/resources.h"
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
  shell.mainWindow.setTitle(windowTitle(book));
}

// A failed copy never stops the save: the user asked for the save, the copy is our extra.
void keepBackup(Shell& shell, const std::string& path) {
  const std::string& folder = shell.state.backupFolder;
  if (folder.empty()) return;
  if (!keepBackupOf(path, folder, std::time(nullptr))) {
    shell.state.unwritableCopyFolders.insert(folder);
  } else if (privateFolderState(folder) == PrivateFolder::ReadableByOthers) {
    shell.state.openCopyFolders.insert(folder);
  }
}

bool writeBook(Shell& shell, const std::string& path, BookFileContent content) {
  keepBackup(shell, path);
  return writeBookFile(shell.book(), path, content);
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
  if (const BookFileRead result = readBookFile(read, file.path); !result) {
    platform::showRefusal(shell.mainWindow, result.refusal());
    return false;
  }
  // A book of its own for the recovery copy and the views, as "Uusi" makes one.
  read.storedChanges = shell.book().storedChanges + 1;
  shell.state.book = std::move(read);
  shell.state.pendingImportRules.clear();
  takeFile(shell, file);
  Book& book = shell.book();
  book.modified = false;
  book.balancesCalculated = false;
  book.untitled = false;
  shell.state.undo.restart(book);
  return true;
}

void installRecoveredBook(Shell& shell, Book recovered) {
  shell.state.book = std::move(recovered);
  Book& book = shell.book();
  shell.state.undo.restart(book);
  if (!book.untitled) shell.state.lastBookFolder = folderOf(book.filePath);
  shell.mainWindow.setTitle(windowTitle(book));
}

}  // namespace

std::string windowTitle(const Book& book) {
  return std::string(resources::string(resources::kStringWindowTitle)) + "  -  " +
         shown(book.fileTitle);
}

void newBook(Shell& shell) {
  clearBook(shell.book());
  shell.state.undo.restart(shell.book());
  shell.state.pendingImportRules.clear();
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

void openBookFile(Shell& shell, const std::string& path) {
  readChosenFile(shell, platform::ChosenFile{path, fileNameOf(path)});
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
  } else {
    settings.proposedPath = book.proposedPath;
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
  if (!writeBook(shell, chosen->path, content)) {
    showFailure(shell, "Tiedoston tallettaminen epäonnistui!!!"_w, chosen->path);
    return;
  }
  if (chartCopy) {
    shell.state.lastBookFolder = folderOf(chosen->path);
    return;
  }
  const bool firstSave = book.untitled;
  takeFile(shell, *chosen);
  book.modified = false;
  book.untitled = false;
  shell.state.undo.saved();
  if (firstSave && !keepPendingImportRules(shell.state, chosen->path)) {
    shell.mainWindow.messageBox("Tuonnin sääntöjä ei voitu tallettaa kirjanpidon viereen."_w,
                                shown(rulesPathFor(chosen->path)), MessageIcon::Information,
                                MessageButtons::Ok);
  }
}

bool offerRecoveredBook(Shell& shell) {
  RecoveryFile* recovery = shell.state.recovery;
  if (recovery == nullptr) return false;
  bool toldUnreadable = false;
  while (recovery->leftOver()) {
    Book recovered;
    recovered.storedChanges = shell.book().storedChanges + 1;
    if (!recovery->recover(recovered)) {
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
    installRecoveredBook(shell, std::move(recovered));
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
