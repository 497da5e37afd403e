/*
 * Opens, saves and clears the shell's one book, and asks before unsaved changes are dropped. Paths
 * come from the platform's file dialogs or the caller; after a successful read or save, takeFile
 * ties the book to its file and sets the window title. The flags steer the rest: saveBook turns to
 * saveBookAs while untitled is set, and confirmDiscard asks only when modified is set. The new and
 * open commands do not ask themselves, so a caller runs confirmDiscard before them.
 */
#include "app/file_commands.h"

#include <unistd.h>

#include <cstdlib>

#include "model/windows1252.h"
#include "resources/resources.h"

namespace tilivakka {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// Empty for a bare name. A file in the root, such as "/kirja", has its slash at 0, where substr
// would give an empty folder, so "/" is returned instead.
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Paths belong to the system and may hold any character; boxes and titles show what they can.
std::string shown(const std::string& path) { return utf8ToWindows1252Lossy(path); }

void showFailure(Shell& shell, std::string_view text, const std::string& path) {
  shell.mainWindow.messageBox(text, shown(path), MessageIcon::Stop, MessageButtons::Ok);
}

// Leaves the flags to the callers, because reading must also reset balancesCalculated and saving
// must not.
void takeFile(Shell& shell, const platform::ChosenFile& file) {
  Book& book = shell.book();
  book.filePath = file.path;
  book.fileTitle = file.title;
  shell.state.lastBookFolder = folderOf(file.path);
  shell.mainWindow.setTitle(windowTitle(book));
}

void readChosenFile(Shell& shell, const platform::ChosenFile& file) {
  Book& book = shell.book();
  // A failed read returns before takeFile, so the title bar and the remembered folder do not move
  // to a file that was not opened.
  if (!readBookFile(book, file.path)) {
    showFailure(shell, "Tiedoston lukeminen epäonnistui!!!"_w, file.path);
    return;
  }
  takeFile(shell, file);
  book.modified = false;
  book.balancesCalculated = false;
  book.untitled = false;
}

}  // namespace

std::string windowTitle(const Book& book) {
  return std::string(resources::string(resources::kStringWindowTitle)) + "  -  " +
         shown(book.fileTitle);
}

void newBook(Shell& shell) {
  clearBook(shell.book());
  shell.mainWindow.setTitle(windowTitle(shell.book()));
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
  const auto chosen =
      shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, settings);
  if (!chosen) return;
  readChosenFile(shell, *chosen);
}

void openBookFile(Shell& shell, const std::string& path) {
  readChosenFile(shell, platform::ChosenFile{path, fileNameOf(path)});
}

void saveBook(Shell& shell) {
  Book& book = shell.book();
  if (book.untitled) {
    // saveBookAs clears the flags itself, and a cancelled dialog there leaves the book untitled
    // and modified.
    saveBookAs(shell, BookFileContent::WholeBook);
    return;
  }
  if (writeBookFile(book, book.filePath, BookFileContent::WholeBook)) {
    book.modified = false;
  } else {
    showFailure(shell, "Tiedoston tallettaminen epäonnistui!!!"_w, book.filePath);
  }
}

void saveBookAs(Shell& shell, BookFileContent content) {
  Book& book = shell.book();
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  if (!book.untitled) settings.proposedPath = book.filePath;
  const auto chosen =
      shell.platform.fileDialogs().chooseFileToSave(shell.mainWindow, settings);
  if (!chosen) return;

  if (shell.platform.fileDialogs().fileExists(chosen->path) &&
      shell.mainWindow.messageBox("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                                  shown(chosen->path), MessageIcon::Question,
                                  MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  if (!writeBookFile(book, chosen->path, content)) {
    showFailure(shell, "Tiedoston tallettaminen epäonnistui!!!"_w, chosen->path);
    return;
  }
  // A chart of accounts saved from a book with receipts is a side copy: the book keeps its own
  // path and stays modified, so a later save still writes the whole book. With receiptCount() 0
  // the new file becomes the book's own.
  if (content == BookFileContent::ChartOfAccounts && book.receiptCount() > 0) {
    shell.state.lastBookFolder = folderOf(chosen->path);
    return;
  }
  takeFile(shell, *chosen);
  book.modified = false;
  book.untitled = false;
}

std::string fileDialogFolder(const ProgramState& state) {
  if (!state.lastBookFolder.empty()) return state.lastBookFolder;
  // The program's directory is proposed only when the user can write there. An unset HOME comes as
  // null, which must not be made into a std::string, hence the last fallback.
  if (!state.programDirectory.empty() && ::access(state.programDirectory.c_str(), W_OK) == 0) {
    return state.programDirectory;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "/";
}

}  // namespace tilivakka
