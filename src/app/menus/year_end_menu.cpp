#include "app/menus/year_end_menu.h"

#include "app/dialogs/next_period_dialog.h"
#include "app/menus/chart_templates.h"
#include "app/menus/file_commands.h"
#include "bankimport/import_rules.h"
#include "file/path_names.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "resources/resource_ids.h"
#include "yearend/next_period.h"
#include "yearend/period_texts.h"

namespace tilivakka {

namespace ids = resources;

bool runYearEndMenuCommand(Shell& shell, const SettingsFile& settings, int command) {
  switch (command) {
    case ids::kCommandNextPeriod:
      startNextPeriod(shell, settings);
      return true;
    case ids::kCommandNewFromTemplate:
      newBookFromTemplate(shell);
      return true;
    default:
      return false;
  }
}

void startNextPeriod(Shell& shell, const SettingsFile& settings) {
  platform::MainWindow& window = shell.mainWindow;
  const Book& old = shell.book();
  if (!passes(window, commandGuard(old, kNeedBalances))) return;
  if (capitalAccountSlots(old).empty()) {
    window.messageBox("Tilikartassa ei ole pääomatiliä,\njolle tilikauden tulos siirrettäisiin."_w,
                      "Uusi tilikausi", platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return;
  }
  if (!confirmDiscard(shell)) return;
  std::optional<NextPeriodChosen> chosen = askNextPeriod(
      shell.platform.dialogs(), window, old, rememberedResultAccount(settings, old.info));
  if (!chosen) return;
  rememberResultAccount(settings, old.info, chosen->resultAccount);

  Book& next = chosen->book;
  const std::string folder = old.untitled ? fileDialogFolder(shell.state) : folderOf(old.filePath);
  const std::string name = suggestedFileName(
      old.untitled ? std::string() : fileNameOf(old.filePath), old.info, next.info);
  next.proposedPath = folder.empty() || folder.ends_with('/') ? folder + name : folder + "/" + name;
  shell.state.lastBookFolder = folder;
  // The bank import's rules go on to the next period, written beside its book at its first save.
  std::string rules = shell.state.pendingImportRules;
  if (!old.untitled) {
    const Result<ImportRules> read = readImportRules(rulesPathFor(old.filePath));
    rules = read && !read.value().rules().empty() ? formatImportRules(read.value()) : "";
  }
  shell.state.book = std::move(next);
  shell.state.undo.restart(shell.book());
  shell.state.pendingImportRules = std::move(rules);
  shell.mainWindow.setTitle(windowTitle(shell.book()));
}

void newBookFromTemplate(Shell& shell) {
  if (!confirmDiscard(shell)) return;
  platform::FileDialogSettings settings;
  settings.initialFolder = templateFolder(shell.state.programDirectory);
  if (settings.initialFolder.empty()) settings.initialFolder = fileDialogFolder(shell.state);
  settings.fileMustExist = true;
  const auto chosen = shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, settings);
  if (!chosen) return;
  Result<Book> book = bookFromTemplate(chosen->path);
  if (!book) {
    platform::showRefusal(shell.mainWindow, book.refusal());
    return;
  }
  // A new book as "Uusi" makes one: the recovery copy and the views see a book of their own.
  book.value().storedChanges = shell.book().storedChanges + 1;
  shell.state.book = std::move(book.value());
  shell.state.undo.restart(shell.book());
  shell.state.pendingImportRules.clear();
  shell.mainWindow.setTitle(windowTitle(shell.book()));
}

}  // namespace tilivakka
