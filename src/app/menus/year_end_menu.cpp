#include "app/menus/year_end_menu.h"

#include <optional>

#include "app/dialogs/next_period_dialog.h"
#include "app/menus/chart_templates.h"
#include "app/menus/file_commands.h"
#include "app/shared/book_companion.h"
#include "app/shared/budget_file.h"
#include "app/shared/calculated_book.h"
#include "app/shared/member_register_file.h"
#include "file/path_names.h"
#include "members/member.h"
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
  std::optional<Book> copy;
  const Result<const Book*> calculated = calculatedForCommand(shell.book(), kNeedBalances, copy);
  if (!passes(window, calculated)) return;
  const Book& old = *calculated.value();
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
  next.proposedPath = folder.empty() ? name : pathInFolder(folder, name);
  shell.state.lastBookFolder = folder;
  // The rules and the association's details go on to the next period, written beside its book
  // at its first save; the log and the statements stay with the old one.
  CompanionContents carried =
      nextPeriodCompanion(shell.state.companion, old.untitled ? std::string() : old.filePath);
  // The proposal typed for the next period becomes its budget.
  carryProposal(carried.details, old.untitled ? std::string() : old.filePath, old.info, next.info);
  // So do the members, their references and the counters that keep a reference from being
  // given twice; an old book whose register cannot be read starts the new one without it.
  std::optional<members::MemberRegister> members;
  if (!old.untitled) {
    if (Result<members::MemberRegister> kept = readMembersOfBook(old.filePath);
        kept && !members::isEmptyRegister(kept.value())) {
      members = members::nextPeriodRegister(kept.value());
    }
  }
  shell.state.book = std::move(next);
  startCompanion(shell.state.companion, shell.book(), std::move(carried));
  shell.state.pendingMembers = std::move(members);
  shell.state.undo.restart(shell.book());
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
  startCompanion(shell.state.companion, shell.book());
  shell.state.pendingMembers.reset();
  shell.state.undo.restart(shell.book());
  shell.mainWindow.setTitle(windowTitle(shell.book()));
}

}  // namespace tilivakka
