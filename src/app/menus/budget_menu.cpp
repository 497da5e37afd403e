/*
 * Opens the budget table of the current book in a window and writes the budget back when it was
 * changed there. The command gets the period, the stored budget and the realisation date in that
 * order, and a refusal on the way is shown and ends it. It then hands the window an editor and an
 * actions object. The window calls the actions object for output, which turns the table as it
 * stands into a print run, a preview, a PDF or a CSV file.
 */
#include "app/menus/budget_menu.h"

#include <ctime>
#include <optional>

#include "app/menus/export_menu.h"
#include "app/shared/budget_file.h"
#include "budget/budget_csv.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "resources/resource_ids.h"

namespace tilivakka {

namespace {

using budget::BudgetOutput;
using budget::BudgetReport;

// The files' names as the batch commands name the reports.
constexpr std::string_view kBudgetName = "talousarvio";
constexpr std::string_view kProposalName = "talousarvioehdotus";

// The report as it is printed, from the table as it stands.
std::vector<budget::BudgetRow> reportRows(const budget::BudgetEditor& editor) {
  // The estimate is filled into this copy, so making a report leaves the editor's own table as it
  // was.
  std::vector<budget::BudgetRow> rows = budget::withoutZeroRows(editor.rows());
  budget::estimateToPeriodEnd(rows, editor.period(), editor.date());
  return rows;
}

class MenuBudgetActions final : public budget::BudgetActions {
 public:
  // Keeps references only, so the shell and the settings must outlive the object.
  MenuBudgetActions(Shell& shell, const SettingsFile& settings)
      : shell_(shell), settings_(settings) {}

  void output(const budget::BudgetEditor& editor, BudgetReport report,
              BudgetOutput output) override {
    platform::Window& window = shell_.mainWindow;
    const Book& book = shell_.book();
    // The callbacks below hold this vector by reference: it is made once per call, so a preview
    // and the PDF saved from it show the same rows.
    const std::vector<budget::BudgetRow> rows = reportRows(editor);
    const std::string_view name = report == BudgetReport::Realisation ? kBudgetName : kProposalName;
    const auto print = [&](platform::Printing& printing, platform::Window& owner) {
      return budget::printBudgetReport(book, rows, report, editor.date(), printing, owner);
    };
    const auto pdf = [&]() -> Result<ReportFile> {
      platform::PdfPrinting printing;
      if (Result<void> printed = print(printing, window); !printed) return printed.refusal();
      const int pages = printing.pageCount();
      return ReportFile{printing.takeDocument(), pages};
    };
    switch (output) {
      case BudgetOutput::Print:
        window.setCursor(platform::CursorShape::Wait);
        platform::passes(window, print(shell_.platform.printing(), window));
        window.setCursor(platform::CursorShape::Arrow);
        break;
      case BudgetOutput::Preview:
        // The preview owns the dialogs of a save started from it, while the PDF is drawn afresh
        // with the main window as owner.
        platform::passes(
            window, shell_.platform.printing().showPreview(
                        window, "Esikatselu: " + budget::budgetReportTitle(report, editor.date()),
                        [&](platform::Printing& printing) { return print(printing, window); },
                        [&](platform::Window& preview) {
                          saveReportFile(shell_, settings_, preview, name, ReportFileKind::Pdf,
                                         pdf);
                        }));
        break;
      case BudgetOutput::Pdf:
        saveReportFile(shell_, settings_, window, name, ReportFileKind::Pdf, pdf);
        break;
      case BudgetOutput::Csv:
        // The CSV ignores which report was asked for and has the one name. Its realisation is
        // computed from the book up to the editor's date, so neither the dropped zero rows nor the
        // estimate of reportRows affects it.
        saveReportFile(shell_, settings_, window, kBudgetName, ReportFileKind::Csv,
                       [&]() -> Result<ReportFile> {
                         Result<budget::AccountFigures> actual =
                             budget::realisationTo(book, editor.period(), editor.date());
                         if (!actual) return actual.refusal();
                         const budget::BudgetChart chart(book);
                         return ReportFile{
                             budget::budgetCsv(book, editor.budget(), chart, actual.value(),
                                               budget::periodMonths(editor.period())),
                             0};
                       });
        break;
    }
  }

 private:
  Shell& shell_;
  const SettingsFile& settings_;
};

}  // namespace

bool runBudgetMenuCommand(Shell& shell, const SettingsFile& settings,
                          budget::BudgetWindows* windows, int command) {
  if (command != resources::kCommandBudget) return false;
  if (windows == nullptr) return true;
  const Book& book = shell.book();
  platform::Window& window = shell.mainWindow;
  if (book.untitled) {
    window.messageBox(
        "Talleta kirjanpito ensin: talousarvio pidetään sen rinnalla omassa tiedostossaan."_w,
        "Talousarvio", MessageIcon::Stop, platform::MessageButtons::Ok);
    return true;
  }
  const Result<PeriodDates> period = budget::budgetPeriod(book.info);
  if (!platform::passes(window, period)) return true;
  Result<budget::Budget> kept = readBudgetOfBook(book.filePath, book.info);
  if (!platform::passes(window, kept)) return true;
  const PackedDate date =
      budget::defaultRealisationDate(period.value(), localDateOf(std::time(nullptr)));
  // The stored budget is moved into the editor, so from here on only the editor holds it.
  Result<budget::BudgetEditor> editor =
      budget::BudgetEditor::open(book, std::move(kept.value()), period.value(), date);
  if (!platform::passes(window, editor)) return true;
  MenuBudgetActions actions(shell, settings);
  // The editor and the actions are locals, so the window must be finished with both when this
  // returns; the change check below reads the final state.
  windows->showBudget(editor.value(), actions);
  if (editor.value().changed()) {
    platform::passes(window, writeBudgetOfBook(book.filePath, editor.value().budget()));
  }
  return true;
}

}  // namespace tilivakka
