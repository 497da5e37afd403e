/*
 * Prints a statement picked from the menu, alone or beside the previous period's figures. The
 * command number finds its catalogue entry, which supplies the needs to guard, the title and the
 * function that prints. The guard runs before the question, so nobody chooses a comparison for a
 * book that cannot be printed.
 */
#include "app/association_statements_menu.h"

#include <optional>
#include <utility>

#include "app/calculated_book.h"
#include "app/file_commands.h"
#include "model/command_guard.h"
#include "reports/association_catalogue.h"

namespace tilivakka {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

}  // namespace

bool runAssociationStatementCommand(Shell& shell, int command) {
  const AssociationReportEntry* report = findAssociationReportByCommand(command);
  // False only says that the command belongs elsewhere; a refusal or a failed print run still
  // gives true, since the command was handled.
  if (report == nullptr) return false;
  platform::MainWindow& window = shell.mainWindow;
  const Book& book = shell.book();
  if (!platform::passes(window, commandGuard(book, report->needs))) return true;

  std::optional<Book> previous;
  if (window.messageBox("Tulostetaanko edellisen tilikauden luvut rinnalle?", report->title,
                        MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes) {
    platform::FileDialogSettings settings;
    settings.initialFolder = fileDialogFolder(shell.state);
    settings.fileMustExist = true;
    if (const auto chosen = shell.platform.fileDialogs().chooseFileToOpen(window, settings)) {
      CalculatedBook calculated = readCalculatedBook(chosen->path);
      if (!calculated.book) {
        platform::showRefusal(window, calculated.book.refusal());
        return true;
      }
      // Moved out of calculated, which dies with this block, because make gets a pointer to the
      // book afterwards.
      previous = std::move(calculated.book.value());
    }
  }

  window.setCursor(platform::CursorShape::Wait);
  platform::passes(window, report->make(book, previous ? &*previous : nullptr,
                                        shell.platform.printing(), window));
  window.setCursor(platform::CursorShape::Arrow);
  return true;
}

}  // namespace tilivakka
