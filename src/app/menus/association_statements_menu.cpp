/*
 * Turns a menu command into one statement of the association catalogue and one way out: print,
 * preview, PDF or CSV. runAssociationStatementCommand finds the pair with chosenBy, gets a
 * calculated book, asks for the previous period's book and hands both to the report. Print and
 * preview draw through the platform's printing, while statementPdf draws into memory and
 * saveReportFile takes the result. askForPreviousBook stands outside the unnamed namespace so that
 * other menus can ask the same question.
 */
#include "app/menus/association_statements_menu.h"

#include <optional>
#include <string>
#include <utility>

#include "app/menus/export_menu.h"
#include "app/menus/file_commands.h"
#include "app/shared/calculated_book.h"
#include "export/association_csv.h"
#include "model/command_guard.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "resources/resource_ids.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

enum class Way { Print, Preview, Pdf, Csv };

// A null report means that the command is not one of these statements; way counts only when report
// is set.
struct Chosen {
  const AssociationReportEntry* report = nullptr;
  Way way = Way::Print;
};

// The statement and the way out that this menu command asks for.
Chosen chosenBy(int command) {
  if (const AssociationReportEntry* report = findAssociationReportByCommand(command)) {
    return {report, Way::Print};
  }
  const auto reports = associationReports();
  // Each of the three other ways has a run of command numbers in the catalogue's order, so first +
  // 2 means reports[2]. A number outside the run gives an empty Chosen, and the loop below tries
  // the next run.
  const auto at = [&](int first, Way way) -> Chosen {
    const int index = command - first;
    if (index < 0 || index >= static_cast<int>(reports.size())) return {};
    return {&reports[static_cast<std::size_t>(index)], way};
  };
  // The first run that matches wins, so the runs must stay at least as far apart as the catalogue
  // is long.
  for (const auto& [first, way] : {std::pair{ids::kCommandAssociationPreviewFirst, Way::Preview},
                                   std::pair{ids::kCommandAssociationPdfFirst, Way::Pdf},
                                   std::pair{ids::kCommandAssociationCsvFirst, Way::Csv}}) {
    if (const Chosen chosen = at(first, way); chosen.report != nullptr) return chosen;
  }
  return {};
}

}  // namespace

bool askForPreviousBook(Shell& shell, std::string_view caption, std::optional<Book>& previous,
                        std::string* previousPath) {
  platform::MainWindow& window = shell.mainWindow;
  if (window.messageBox("Tulostetaanko edellisen tilikauden luvut rinnalle?", caption,
                        MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
    return true;
  }
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  settings.fileMustExist = true;
  const auto chosen = shell.platform.fileDialogs().chooseFileToOpen(window, settings);
  if (!chosen) return true;
  CalculatedBook calculated = readCalculatedBook(chosen->path);
  if (!calculated.book) {
    platform::showRefusal(window, calculated.book.refusal());
    return false;
  }
  previous = std::move(calculated.book.value());
  if (previousPath != nullptr) *previousPath = chosen->path;
  return true;
}

namespace {

// The statement as the PDF file `--print` makes of it.
Result<ReportFile> statementPdf(const AssociationReportEntry& report, const Book& book,
                                const Book* previous, platform::Window& owner) {
  platform::PdfPrinting printing;
  if (Result<void> printed = report.make(book, previous, {}, printing, owner); !printed) {
    return printed.refusal();
  }
  // Read before takeDocument, so that the count does not depend on what taking the document leaves
  // behind.
  const int pages = printing.pageCount();
  return ReportFile{printing.takeDocument(), pages};
}

}  // namespace

bool runAssociationStatementCommand(Shell& shell, const SettingsFile& settings, int command) {
  const Chosen chosen = chosenBy(command);
  if (chosen.report == nullptr) return false;
  const AssociationReportEntry& report = *chosen.report;
  platform::MainWindow& window = shell.mainWindow;
  // Declared out here because calculatedForCommand gives back only a pointer: a book placed in
  // copy must live until the statement is made.
  std::optional<Book> copy;
  const Result<const Book*> calculated = calculatedForCommand(shell.book(), report.needs, copy);
  // True although nothing is made: the command was recognised and its refusal shown, while false
  // would say that it belongs to another menu.
  if (!platform::passes(window, calculated)) return true;
  const Book& book = *calculated.value();

  std::optional<Book> previousBook;
  if (!askForPreviousBook(shell, report.title, previousBook)) return true;
  // Points into previousBook, or is null when no comparison was wanted; the report gets the same
  // pointer in every way out.
  const Book* previous = previousBook ? &*previousBook : nullptr;

  switch (chosen.way) {
    case Way::Print:
      window.setCursor(platform::CursorShape::Wait);
      // passes takes in a refusal as well as a success, so the arrow cursor comes back after both.
      platform::passes(window, report.make(book, previous, {}, shell.platform.printing(), window));
      window.setCursor(platform::CursorShape::Arrow);
      break;
    case Way::Preview:
      platform::passes(window,
                       shell.platform.printing().showPreview(
                           window, "Esikatselu: " + std::string(report.title),
                           [&](platform::Printing& printing) {
                             // Draws into the printing that the preview hands in, not the printer.
                             // The lambdas hold the books by reference, so they are good only
                             // while this function runs.
                             return report.make(book, previous, {}, printing, window);
                           },
                           [&](platform::Window& preview) {
                             // Saving from the preview makes the statement anew as a PDF, and the
                             // preview window is given to saveReportFile in place of the main one.
                             saveReportFile(
                                 shell, settings, preview, report.name, ReportFileKind::Pdf,
                                 [&] { return statementPdf(report, book, previous, window); });
                           }));
      break;
    case Way::Pdf:
      saveReportFile(shell, settings, window, report.name, ReportFileKind::Pdf,
                     [&] { return statementPdf(report, book, previous, window); });
      break;
    case Way::Csv:
      saveReportFile(shell, settings, window, report.name, ReportFileKind::Csv,
                     [&]() -> Result<ReportFile> {
                       Result<std::string> csv = exportAssociationCsv(book, previous, report.name);
                       if (!csv) return csv.refusal();
                       // A CSV file has no pages, hence the 0 where statementPdf gives its page
                       // count.
                       return ReportFile{std::move(csv.value()), 0};
                     });
      break;
  }
  return true;
}

}  // namespace tilivakka
