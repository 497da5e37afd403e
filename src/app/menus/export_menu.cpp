/*
 * Turns the export menu's commands into previews, PDF files and CSV files. A command number gives
 * a report by its offset in one of three groups, and the book is calculated as far as that report
 * needs before a dialog opens. The file then goes through saveStreamedReportFile, which does the
 * dialogs, the checks, the writing and the closing message. saveReportFile leads callers with a
 * file made in memory down the same path. No file content is made until a target has been chosen
 * and accepted.
 */
#include "app/menus/export_menu.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/menus/export_names.h"
#include "app/shared/batch_output.h"
#include "app/shared/calculated_book.h"
#include "app/shared/report_archive.h"
#include "app/shared/report_pdf.h"
#include "export/csv_export.h"
#include "file/atomic_file.h"
#include "file/path_names.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "reports/report_catalogue.h"
#include "resources/resource_ids.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::MessageAnswer;
using platform::MessageButtons;

using FileKind = ReportFileKind;

// Paths belong to the system and may hold any character; boxes show what they can.
std::string shown(const std::string& path) {
  return utf8ToWindows1252Lossy(path);
}

// What the file's own command needs: every report's for the archive.
unsigned exportNeeds(std::string_view name, FileKind kind) {
  // The needs are bit flags, so the archive takes the union of them: reports needing 1 and 2 would
  // together give 3. A CSV file has needs of its own, which may differ from those of the printed
  // report.
  if (kind == FileKind::Csv) return csvExportNeeds(name);
  if (name == kArchiveName) {
    unsigned needs = kNeedsNothing;
    for (const ReportEntry& report : reportCatalogue()) needs |= report.needs;
    return needs;
  }
  const ReportEntry* report = findReportByName(name);
  return report != nullptr ? report->needs : kNeedsNothing;
}

platform::FileDialogSettings saveDialogSettings(const Shell& shell, const SettingsFile& settings,
                                                std::string_view name, FileKind kind) {
  const bool pdf = kind == FileKind::Pdf;
  platform::FileDialogSettings dialog;
  // An empty text stands for no remembered folder, and exportFolder then falls back to the book's
  // folder. The proposed path is built from the same folder, so the two settings agree.
  dialog.initialFolder =
      exportFolder(shell.state, settings.readText(kExportSettingsSection, kExportFolderKey, ""));
  dialog.proposedPath = pathInFolder(dialog.initialFolder,
                                     exportFileName(shell.state.book, name, pdf ? "pdf" : "csv"));
  dialog.fileTypeName = pdf ? "PDF-tiedostot" : "CSV-tiedostot";
  dialog.fileTypePattern = pdf ? "*.pdf" : "*.csv";
  dialog.defaultSuffix = pdf ? "pdf" : "csv";
  return dialog;
}

// "(1 sivu)", "(12 sivua)".
std::string pageCountText(int pages) {
  return "(" + std::to_string(pages) + (pages == 1 ? " sivu)" : " sivua)");
}

// The file of this name and kind, as `--print` and `--export` make it, into write; owner owns the
// print run. A PDF goes out page by page.
Result<StreamedReportFile> streamExportFile(const Book& book, std::string_view name, FileKind kind,
                                            platform::Window& owner, const WriteBytes& write) {
  if (kind == FileKind::Pdf) {
    const Result<StreamedPdf> made = streamReportPdf(name, book, owner, write);
    if (!made) return made.refusal();
    return StreamedReportFile{made.value().pages, made.value().whole};
  }
  // A CSV is made whole in memory and written in one call. An empty one counts as not finished, so
  // the user gets the failure box instead of an empty file. Its page count of 0 is not shown.
  const Result<std::string> made = exportCsv(book, name);
  if (!made) return made.refusal();
  return StreamedReportFile{0, !made.value().empty() && write(made.value())};
}

// The file of this name and kind made of book, written where the user chooses, with owner as
// the owner of the dialogs and boxes: the main window, or the preview the file is saved from.
void writeExportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                     const Book& book, std::string_view name, FileKind kind) {
  // The dialogs belong to owner, but the print run belongs to the main window even when the file
  // is saved from a preview.
  saveStreamedReportFile(shell, settings, owner, name, kind, [&](const WriteBytes& write) {
    return streamExportFile(book, name, kind, shell.mainWindow, write);
  });
}

// The same for the book as it stands, calculated for the file when "Laske" has not been run
// since its last change.
void writeExportFile(Shell& shell, const SettingsFile& settings, std::string_view name,
                     FileKind kind) {
  // The returned pointer may refer to this copy, so the copy has to live until the file has been
  // written.
  std::optional<Book> copy;
  const Result<const Book*> book =
      calculatedForCommand(shell.book(), exportNeeds(name, kind), copy);
  if (!platform::passes(shell.mainWindow, book)) return;
  writeExportFile(shell, settings, shell.mainWindow, *book.value(), name, kind);
}

// The pages on screen and a PDF saved from the preview are made from the same calculated book, so
// their figures agree. That book may be the local copy, which must therefore outlive showPreview.
void previewReport(Shell& shell, const SettingsFile& settings, const ReportEntry& report) {
  platform::MainWindow& window = shell.mainWindow;
  std::optional<Book> copy;
  const Result<const Book*> calculated = calculatedForCommand(shell.book(), report.needs, copy);
  if (!platform::passes(window, calculated)) return;
  const Book& book = *calculated.value();
  const std::string title = "Esikatselu: " + std::string(report.title);
  const Result<void> shown = shell.platform.printing().showPreview(
      window, title,
      [&](platform::Printing& printing) { return report.make(book, printing, window); },
      [&](platform::Window& preview) {
        writeExportFile(shell, settings, preview, book, report.name, FileKind::Pdf);
      });
  platform::passes(window, shown);
}

// The report of the catalogue at this place in the menu's group that starts at first.
const ReportEntry* reportAt(int command, int first) {
  const auto catalogue = reportCatalogue();
  // With first at 500 and three reports in the catalogue, command 502 gives index 2, the last
  // report, and 503 gives none. The menu groups must follow the catalogue's order, and their first
  // numbers must lie at least its length apart, or a command would match the wrong group.
  const int index = command - first;
  if (index < 0 || index >= static_cast<int>(catalogue.size())) return nullptr;
  return &catalogue[static_cast<std::size_t>(index)];
}

}  // namespace

void saveReportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                    std::string_view name, ReportFileKind kind,
                    const std::function<Result<ReportFile>()>& make) {
  // make runs inside the stream callback, so a cancelled dialog costs no work. Empty bytes are
  // reported as an unfinished file.
  saveStreamedReportFile(
      shell, settings, owner, name, kind,
      [&make](const WriteBytes& write) -> Result<StreamedReportFile> {
        const Result<ReportFile> made = make();
        if (!made) return made.refusal();
        const std::string& bytes = made.value().bytes;
        return StreamedReportFile{made.value().pages, !bytes.empty() && write(bytes)};
      });
}

void saveStreamedReportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                            std::string_view name, ReportFileKind kind,
                            const StreamReportFile& stream) {
  const Book& book = shell.book();
  platform::FileDialogs& files = shell.platform.fileDialogs();
  const auto chosen =
      files.chooseFileToSave(owner, saveDialogSettings(shell, settings, name, kind));
  if (!chosen) return;
  const std::string& path = chosen->path;
  // Replacing the book's own file with a report would destroy the bookkeeping. Equal paths are
  // caught by the text, and sameFile catches another path to the same file. An untitled book has
  // no file to protect.
  if (!book.untitled && (path == book.filePath || sameFile(path, book.filePath))) {
    owner.messageBox(
        "Raporttia ei voi tallettaa kirjanpidon omaan tiedostoon.\nValitse toinen nimi."_w,
        shown(path), MessageIcon::Stop, MessageButtons::Ok);
    return;
  }
  // Only an explicit yes goes on; any other answer leaves the existing file untouched.
  if (files.fileExists(path) &&
      owner.messageBox("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                       shown(path), MessageIcon::Question,
                       MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }

  owner.setCursor(platform::CursorShape::Wait);
  int pages = 0;
  // There are two ways to fail: a refusal carries its own text, while a plain false means the file
  // could not be finished or put in place. The page count leaves through the captured variable,
  // because the result has room only for the bool.
  const Result<bool> written = writeStreamed(
      [&path](const StreamedContent& content) {
        return replaceFileFromStream(path, content, SpecialTarget::WriteDirectly);
      },
      [&](const WriteBytes& write) -> Result<bool> {
        const Result<StreamedReportFile> made = stream(write);
        if (!made) return made.refusal();
        pages = made.value().pages;
        return made.value().whole;
      });
  // Restored before any of the boxes below, so that none of them appears under the wait cursor.
  owner.setCursor(platform::CursorShape::Arrow);

  if (!written) {
    platform::showRefusal(owner, written.refusal());
    return;
  }
  if (!written.value()) {
    owner.messageBox("Tiedoston tallettaminen epäonnistui!!!"_w, shown(path), MessageIcon::Stop,
                     MessageButtons::Ok);
    return;
  }
  // Reached only after a whole write, so a failed save never changes the remembered folder. A
  // failure to store the folder is ignored, since the report itself is saved.
  const std::string folder = folderOf(path);
  // A line end in the name would end the settings line; such a folder is not remembered.
  if (folder.find_first_of("\r\n") == std::string::npos) {
    (void)settings.write(kExportSettingsSection, kExportFolderKey, folder);
  }
  std::string done = "Tiedosto " + shown(chosen->title) + " on talletettu";
  if (kind == FileKind::Pdf) done += " " + pageCountText(pages);
  owner.messageBox(done + ".", "Tilivakka", MessageIcon::Information, MessageButtons::Ok);
}

// True means that the command belongs to this menu, also when the user cancelled or a refusal was
// shown. The three report groups are tried in turn, and the first range that holds the number
// wins.
bool runExportMenuCommand(Shell& shell, const SettingsFile& settings, int command) {
  if (command == ids::kCommandPdfAllReports) {
    writeExportFile(shell, settings, kArchiveName, FileKind::Pdf);
    return true;
  }
  if (command == ids::kCommandCsvReceipts) {
    writeExportFile(shell, settings, "kuitit", FileKind::Csv);
    return true;
  }
  if (const ReportEntry* report = reportAt(command, ids::kCommandPreviewFirst)) {
    previewReport(shell, settings, *report);
    return true;
  }
  if (const ReportEntry* report = reportAt(command, ids::kCommandPdfFirst)) {
    writeExportFile(shell, settings, report->name, FileKind::Pdf);
    return true;
  }
  if (const ReportEntry* report = reportAt(command, ids::kCommandCsvFirst)) {
    writeExportFile(shell, settings, report->name, FileKind::Csv);
    return true;
  }
  return false;
}

}  // namespace tilivakka
