#include "app/menus/export_menu.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/menus/export_names.h"
#include "app/shared/batch_output.h"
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

// What the file's own command needs: every report's, in the catalogue's order, for the archive.
Result<void> exportGuard(const Book& book, std::string_view name, FileKind kind) {
  if (kind == FileKind::Csv) return commandGuard(book, csvExportNeeds(name));
  if (name == kArchiveName) {
    for (const ReportEntry& report : reportCatalogue()) {
      if (Result<void> guard = commandGuard(book, report.needs); !guard) return guard;
    }
    return {};
  }
  const ReportEntry* report = findReportByName(name);
  return commandGuard(book, report != nullptr ? report->needs : kNeedsNothing);
}

platform::FileDialogSettings saveDialogSettings(const Shell& shell, const SettingsFile& settings,
                                                std::string_view name, FileKind kind) {
  const bool pdf = kind == FileKind::Pdf;
  platform::FileDialogSettings dialog;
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
  const Result<std::string> made = exportCsv(book, name);
  if (!made) return made.refusal();
  return StreamedReportFile{0, !made.value().empty() && write(made.value())};
}

// The file of this name and kind, written where the user chooses, with owner as the owner of
// the dialogs and boxes: the main window, or the preview the file is saved from.
void writeExportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                     std::string_view name, FileKind kind) {
  if (!platform::passes(owner, exportGuard(shell.book(), name, kind))) return;
  saveStreamedReportFile(shell, settings, owner, name, kind, [&](const WriteBytes& write) {
    return streamExportFile(shell.book(), name, kind, shell.mainWindow, write);
  });
}

void previewReport(Shell& shell, const SettingsFile& settings, const ReportEntry& report) {
  platform::MainWindow& window = shell.mainWindow;
  if (!platform::passes(window, commandGuard(shell.book(), report.needs))) return;
  const Book& book = shell.book();
  const std::string title = "Esikatselu: " + std::string(report.title);
  const Result<void> shown = shell.platform.printing().showPreview(
      window, title,
      [&](platform::Printing& printing) { return report.make(book, printing, window); },
      [&](platform::Window& preview) {
        writeExportFile(shell, settings, preview, report.name, FileKind::Pdf);
      });
  platform::passes(window, shown);
}

// The report of the catalogue at this place in the menu's group that starts at first.
const ReportEntry* reportAt(int command, int first) {
  const auto catalogue = reportCatalogue();
  const int index = command - first;
  if (index < 0 || index >= static_cast<int>(catalogue.size())) return nullptr;
  return &catalogue[static_cast<std::size_t>(index)];
}

}  // namespace

void saveReportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                    std::string_view name, ReportFileKind kind,
                    const std::function<Result<ReportFile>()>& make) {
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
  if (!book.untitled && (path == book.filePath || sameFile(path, book.filePath))) {
    owner.messageBox(
        "Raporttia ei voi tallettaa kirjanpidon omaan tiedostoon.\nValitse toinen nimi."_w,
        shown(path), MessageIcon::Stop, MessageButtons::Ok);
    return;
  }
  if (files.fileExists(path) &&
      owner.messageBox("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                       shown(path), MessageIcon::Question,
                       MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }

  owner.setCursor(platform::CursorShape::Wait);
  int pages = 0;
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
  const std::string folder = folderOf(path);
  // A line end in the name would end the settings line; such a folder is not remembered.
  if (folder.find_first_of("\r\n") == std::string::npos) {
    (void)settings.write(kExportSettingsSection, kExportFolderKey, folder);
  }
  std::string done = "Tiedosto " + shown(chosen->title) + " on talletettu";
  if (kind == FileKind::Pdf) done += " " + pageCountText(pages);
  owner.messageBox(done + ".", "Tilivakka", MessageIcon::Information, MessageButtons::Ok);
}

bool runExportMenuCommand(Shell& shell, const SettingsFile& settings, int command) {
  platform::MainWindow& window = shell.mainWindow;
  if (command == ids::kCommandPdfAllReports) {
    writeExportFile(shell, settings, window, kArchiveName, FileKind::Pdf);
    return true;
  }
  if (command == ids::kCommandCsvReceipts) {
    writeExportFile(shell, settings, window, "kuitit", FileKind::Csv);
    return true;
  }
  if (const ReportEntry* report = reportAt(command, ids::kCommandPreviewFirst)) {
    previewReport(shell, settings, *report);
    return true;
  }
  if (const ReportEntry* report = reportAt(command, ids::kCommandPdfFirst)) {
    writeExportFile(shell, settings, window, report->name, FileKind::Pdf);
    return true;
  }
  if (const ReportEntry* report = reportAt(command, ids::kCommandCsvFirst)) {
    writeExportFile(shell, settings, window, report->name, FileKind::Csv);
    return true;
  }
  return false;
}

}  // namespace tilivakka
