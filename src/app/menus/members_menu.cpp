/*
 * Runs the membership fee command: reads the member register kept beside the saved book, shows the
 * member list and writes the register back if the list changed. While the window is open,
 * MenuMemberActions carries out what its buttons ask, which is printing, previewing or saving fee
 * letters and importing members from a CSV file. An import changes only the list in memory; it
 * reaches the file through the write after showMembers() returns.
 */
#include "app/menus/members_menu.h"

#include "app/menus/export_menu.h"
#include "app/shared/import_settings.h"
#include "app/shared/member_register_file.h"
#include "file/atomic_file.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "resources/resource_ids.h"

namespace tilivakka {

namespace {

constexpr std::string_view kLettersName = "jasenmaksut";
constexpr std::string_view kRemindersName = "maksumuistutukset";

// The buttons of the list, on the book and the window system the menu runs on.
class MenuMemberActions final : public members::MemberActions {
 public:
  // Only references are kept, so the object must not outlive the command that made it.
  MenuMemberActions(Shell& shell, const SettingsFile& settings, members::MemberWindows& windows)
      : shell_(shell), settings_(settings), windows_(windows) {}

  // The letters are made once, before the output is chosen, so preview, printer and PDF file get
  // the same ones. A refusal at that point ends the call before anything is put out.
  void printLetters(const members::MemberList& list, members::LetterKind kind, PackedDate due,
                    const std::vector<std::int64_t>& chosen,
                    members::LetterOutput output) override {
    platform::Window& window = shell_.mainWindow;
    const Result<members::FeeLetters> letters =
        members::feeLetters(list.members(), shell_.book(), kind, due, chosen);
    if (!letters) {
      platform::showRefusal(window, letters.refusal());
      return;
    }
    const std::string_view name =
        kind == members::LetterKind::Reminder ? kRemindersName : kLettersName;
    // The owner is a parameter because the PDF can be asked for from two places: the PdfFile case
    // passes the main window, and the preview calls save with an owner of its own.
    const auto save = [&](platform::Window& owner) {
      saveStreamedReportFile(
          shell_, settings_, owner, name, ReportFileKind::Pdf,
          [&](const WriteBytes& write) -> Result<StreamedReportFile> {
            // The PDF printing is made inside the callback because it needs write, through which
            // its output goes to the file. Page count and wholeness are read after printing, when
            // they are final.
            platform::PdfPrinting printing(write);
            const Result<void> printed = members::printFeeLetters(letters.value(), printing, owner);
            if (!printed) return printed.refusal();
            return StreamedReportFile{printing.pageCount(), printing.documentWhole()};
          });
    };
    switch (output) {
      case members::LetterOutput::Preview: {
        const std::string title = kind == members::LetterKind::Reminder
                                      ? "Esikatselu: maksumuistutukset"
                                      : std::string("Esikatselu: jäsenmaksut"_w);
        platform::passes(window, shell_.platform.printing().showPreview(
                                     window, title,
                                     [&](platform::Printing& printing) {
                                       return members::printFeeLetters(letters.value(), printing,
                                                                       window);
                                     },
                                     save));
        break;
      }
      case members::LetterOutput::Print:
        platform::passes(
            window, members::printFeeLetters(letters.value(), shell_.platform.printing(), window));
        break;
      case members::LetterOutput::PdfFile:
        save(window);
        break;
    }
  }

  // Choosing the file, reading it, matching the columns and checking the rows can each end the
  // import, and the list is not touched before addImported().
  void importMembers(members::MemberList& list) override {
    platform::Window& window = shell_.mainWindow;
    platform::FileDialogSettings dialog;
    dialog.fileMustExist = true;
    dialog.fileTypeName = "CSV-tiedostot";
    dialog.fileTypePattern = "*.csv *.txt";
    dialog.defaultSuffix = "";
    const auto chosen = shell_.platform.fileDialogs().chooseFileToOpen(window, dialog);
    if (!chosen) return;
    FileBytes bytes;
    if (!readStatementFile(chosen->path, bytes)) {
      window.messageBox("Tiedostoa ei voi lukea.", utf8ToWindows1252Lossy(chosen->path),
                        MessageIcon::Stop, platform::MessageButtons::Ok);
      return;
    }
    const CsvTable table = readCsvTable(bytes.view());
    const std::optional<members::MemberCsvColumns> columns =
        windows_.askMemberColumns({chosen->path, &table, members::proposeMemberColumns(table)});
    if (!columns) return;
    const Result<members::MemberCsvImport> imported =
        members::readMemberCsv(table, *columns, list.members());
    if (!imported) {
      platform::showRefusal(window, imported.refusal());
      return;
    }
    const Result<int> added = list.addImported(imported.value());
    if (!added) {
      platform::showRefusal(window, added.refusal());
      return;
    }
    std::string told = "Tuotiin " + std::to_string(added.value()) + std::string(" jäsentä."_w);
    // With 12 members added and 3 skipped the message reads "Tuotiin 12 jäsentä. 3 oli jo
    // jäsenluettelossa."; with none skipped the second sentence is left out.
    if (imported.value().skipped > 0) {
      told += " " + std::to_string(imported.value().skipped) +
              std::string(" oli jo jäsenluettelossa."_w);
    }
    window.messageBox(told, std::string("Jäsenten tuonti"_w), MessageIcon::Information,
                      platform::MessageButtons::Ok);
  }

 private:
  Shell& shell_;
  const SettingsFile& settings_;
  members::MemberWindows& windows_;
};

}  // namespace

// True means that the command was this one, not that it succeeded, so the main dispatch stops
// looking after a refusal too.
bool runMembersMenuCommand(Shell& shell, const SettingsFile& settings,
                           members::MemberWindows* windows, int command) {
  if (command != resources::kCommandMembers) return false;
  if (windows == nullptr) return true;
  const Book& book = shell.book();
  platform::Window& window = shell.mainWindow;
  // The register is found through the book's file path, which an untitled book does not have yet.
  if (book.untitled) {
    window.messageBox(
        "Talleta kirjanpito ensin: jäsenluettelo pidetään sen rinnalla omassa tiedostossaan."_w,
        std::string("Jäsenmaksut"_w), MessageIcon::Stop, platform::MessageButtons::Ok);
    return true;
  }
  Result<members::MemberRegister> kept = readMembersOfBook(book.filePath);
  if (!kept) {
    platform::showRefusal(window, kept.refusal());
    return true;
  }
  // The register is moved into the list, so kept must not be used after this. The account number
  // remembered from the last statement import is passed along, or an empty text if there is none.
  members::MemberList list(book, std::move(kept.value()),
                           settings.readText(kImportSettingsSection, kLastStatementIbanKey, ""));
  MenuMemberActions actions(shell, settings, *windows);
  // list and actions are locals, so the window must be done with both when this call returns; the
  // check for changes below relies on that as well.
  windows->showMembers(list, actions);
  if (list.changed()) platform::passes(window, writeMembersOfBook(book.filePath, list.members()));
  return true;
}

}  // namespace tilivakka
