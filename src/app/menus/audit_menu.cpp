#include "app/menus/audit_menu.h"

#include <optional>
#include <string>

#include "app/menus/association_statements_menu.h"
#include "app/menus/file_commands.h"
#include "model/windows1252.h"
#include "resources/resource_ids.h"
#include "session/recovery_file.h"

namespace tilivakka {

namespace {

constexpr std::string_view kPackCaption = "Tarkastusaineisto";
constexpr std::string_view kSaveFirst =
    "Talleta kirjanpito ensin: tarkastusaineisto tehdään talletetusta tiedostosta."_w;

void makeAuditPack(Shell& shell, AuditPackWriter writePack) {
  platform::MainWindow& window = shell.mainWindow;
  const Book& book = shell.book();
  // The pack proves what was handed over: the file as saved, never what is only in memory.
  if (book.untitled || book.modified) {
    window.messageBox(std::string(kSaveFirst), std::string(kPackCaption),
                      platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return;
  }
  std::optional<Book> previousBook;
  std::string previousPath;
  if (!askForPreviousBook(shell, kPackCaption, previousBook, &previousPath)) return;

  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  const std::optional<platform::ChosenFile> folder =
      shell.platform.fileDialogs().chooseFolder(window, settings);
  if (!folder) return;

  window.setCursor(platform::CursorShape::Wait);
  const int made = writePack(book.filePath, previousPath, folder->path, AuditOptions{}, window);
  window.setCursor(platform::CursorShape::Arrow);
  if (made != 0) return;
  window.messageBox(
      "Tarkastusaineisto on kirjoitettu kansioon " + utf8ToWindows1252Lossy(folder->path) + ".",
      std::string(kPackCaption), platform::MessageIcon::Information, platform::MessageButtons::Ok);
}

void openForReview(Shell& shell) {
  if (!confirmDiscard(shell)) return;
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  settings.fileMustExist = true;
  const std::optional<platform::ChosenFile> chosen =
      shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, settings);
  if (!chosen) return;
  const bool wasReview = shell.state.review;
  shell.state.review = true;
  if (!openBookFile(shell, chosen->path)) {
    shell.state.review = wasReview;
    return;
  }
  // The auditor's look keeps no copy of its own: there is nothing unsaved to bring back.
  if (shell.state.recovery != nullptr) shell.state.recovery->remove();
  shell.state.recovery = nullptr;
}

}  // namespace

bool runAuditMenuCommand(Shell& shell, AuditPackWriter writePack, int command) {
  switch (command) {
    case resources::kCommandAuditPack:
      if (writePack != nullptr) makeAuditPack(shell, writePack);
      return true;
    case resources::kCommandOpenForReview:
      openForReview(shell);
      return true;
    default:
      return false;
  }
}

}  // namespace tilivakka
