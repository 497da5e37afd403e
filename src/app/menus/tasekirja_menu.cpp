/*
 * Takes the tasekirja from the menu command to paper, preview or PDF. Guards and questions come
 * first, and each that fails or is cancelled ends the command before anything is kept. The
 * dialog's details are then stored, and only after that is the output made. What was read from the
 * companion before the dialog and what was chosen in it meet in one TasekirjaSources, which every
 * way of output prints from.
 */
#include "app/menus/tasekirja_menu.h"

#include <ctime>
#include <optional>

#include "app/dialogs/tasekirja_dialog.h"
#include "app/menus/association_statements_menu.h"
#include "app/menus/export_menu.h"
#include "app/shared/budget_file.h"
#include "app/shared/tasekirja_companion.h"
#include "budget/budget_table.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/tasekirja_report.h"
#include "resources/resource_ids.h"
#include "yearend/year_end_checks.h"

namespace tilivakka {

namespace {

Result<ReportFile> tasekirjaPdf(const TasekirjaSources& sources, TasekirjaPart part,
                                platform::Window& owner) {
  platform::PdfPrinting printing;
  if (Result<void> printed = printTasekirja(sources, part, printing, owner); !printed) {
    return printed.refusal();
  }
  // Read before takeDocument: inside the braces the document would be taken first and the pages
  // counted afterwards.
  const int pages = printing.pageCount();
  return ReportFile{printing.takeDocument(), pages};
}

}  // namespace

bool runTasekirjaCommand(Shell& shell, const SettingsFile& settings, int command) {
  if (command != resources::kCommandTasekirja) return false;
  platform::MainWindow& window = shell.mainWindow;
  const Book& book = shell.book();
  // The needs of the first association report in the catalogue stand for the whole tasekirja. The
  // answer is true even on a refusal, since the command was this one and has been dealt with.
  if (!platform::passes(window, commandGuard(book, associationReports().front().needs))) {
    return true;
  }
  const Result<PeriodDates> period = tasekirjaPeriod(book.info);
  if (!period) {
    platform::showRefusal(window, period.refusal());
    return true;
  }

  // False ends the command; true with previousBook left empty goes on without a comparison, and
  // previous is then null. The optional stays in this scope because previous points into it until
  // the output is made.
  std::optional<Book> previousBook;
  if (!askForPreviousBook(shell, "Tasekirja", previousBook)) return true;
  const Book* previous = previousBook ? &*previousBook : nullptr;

  // The companion as the program holds it: what was read with the book and what came since.
  CompanionSession& companion = shell.state.companion;
  const StoredTasekirja stored =
      storedTasekirjaOf(companion.contents, companion.imports, period.value());
  const std::vector<YearEndFinding> findings =
      yearEndChecks(book, previous, stored.statements, period.value());

  // What the itemisations are without the treasurer's own lines, for the treasurer to replace.
  const std::vector<Itemisation> computed =
      itemisations(book, TasekirjaDetails{}, stored.statements, period.value().end);
  std::optional<TasekirjaChosen> chosen = askTasekirja(
      shell.platform.dialogs(), window, stored.details, findings, computed, ZeroLines::LeaveOut);
  // Without an answer nothing is kept. An answer without a way still has its details stored below,
  // and the command ends after that.
  if (!chosen) return true;
  // The details are kept whichever way the tasekirja goes on, so that the next time finds them:
  // in the companion at once when the book has its file (a save leaves the details to their
  // features), and in what the program holds of it, which an untitled book's first save writes.
  keepTasekirjaDetails(companion, chosen->details, period.value());
  // An untitled book has no path to store beside. The result of passes is not used, so a failed
  // write is shown and the output still goes on.
  if (!book.untitled && !companion.keepAsItIs) {
    platform::passes(window, storeTasekirjaDetails(book.filePath, chosen->details, period.value(),
                                                   std::time(nullptr)));
  }
  if (!chosen->way) return true;

  TasekirjaSources sources{book,
                           previous,
                           chosen->details,
                           stored.statements,
                           stored.importedReceipts,
                           {chosen->zeroLines}};
  // Declared outside the branch so that the rows live until the output is made, whatever sources
  // holds of them.
  std::vector<budget::BudgetRow> budgetRows;
  if (chosen->withBudget) {
    // The details are already in the session's companion here, so this return loses only the
    // output.
    if (book.untitled) {
      window.messageBox(
          "Talleta kirjanpito ensin: talousarvio pidetään sen rinnalla omassa tiedostossaan."_w,
          "Tasekirja", platform::MessageIcon::Stop, platform::MessageButtons::Ok);
      return true;
    }
    Result<std::vector<budget::BudgetRow>> rows =
        budgetRowsOfBook(book, book.filePath, period.value().end);
    if (!platform::passes(window, rows)) return true;
    budgetRows = std::move(rows.value());
    addBudgetPart(sources, budgetRows, period.value().end);
  }
  switch (*chosen->way) {
    case TasekirjaWay::Print:
      // The arrow comes back after a refusal too, as nothing returns between the two calls.
      window.setCursor(platform::CursorShape::Wait);
      platform::passes(
          window, printTasekirja(sources, TasekirjaPart::Whole, shell.platform.printing(), window));
      window.setCursor(platform::CursorShape::Arrow);
      break;
    case TasekirjaWay::Preview:
      platform::passes(
          window, shell.platform.printing().showPreview(
                      window, "Esikatselu: Tasekirja",
                      [&](platform::Printing& printing) {
                        // Both callbacks hold the locals by reference, so they can be run only
                        // while this function has not returned.
                        return printTasekirja(sources, TasekirjaPart::Whole, printing, window);
                      },
                      [&](platform::Window& preview) {
                        // Saving from the preview prints the sources afresh into a PDF instead of
                        // reusing the pages shown.
                        saveReportFile(
                            shell, settings, preview, "tasekirja", ReportFileKind::Pdf,
                            [&] { return tasekirjaPdf(sources, TasekirjaPart::Whole, window); });
                      }));
      break;
    case TasekirjaWay::Pdf:
    case TasekirjaWay::ItemisationsPdf: {
      // One flag picks both the file name and the part, so the two cannot disagree.
      const bool whole = *chosen->way == TasekirjaWay::Pdf;
      saveReportFile(shell, settings, window, whole ? "tasekirja" : "tase-erittelyt",
                     ReportFileKind::Pdf, [&] {
                       return tasekirjaPdf(
                           sources, whole ? TasekirjaPart::Whole : TasekirjaPart::Itemisations,
                           window);
                     });
      break;
    }
  }
  return true;
}

}  // namespace tilivakka
