/*
 * Runs the auditor's commands: writing the audit pack, opening a book for review, noting a receipt
 * and drafting the audit report. They share shell.state.review: openForReview sets it, and
 * noteReceipt and writeReportDraft refuse without it, while makeAuditPack instead needs a book
 * that is saved and unmodified. The notes file beside the book ties two of them together, since
 * noteReceipt rewrites it and writeReportDraft reads it into the draft. A refusal or a cancelled
 * file dialog ends a command before it writes its files.
 */
#include "app/menus/audit_menu.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "app/dialogs/audit_note_dialog.h"
#include "app/menus/association_statements_menu.h"
#include "app/menus/file_commands.h"
#include "app/shared/audit_pack_zip_path.h"
#include "app/shared/audited_book.h"
#include "app/shared/book_companion.h"
#include "app/shared/read_failure_text.h"
#include "audit/audit_checks.h"
#include "audit/audit_notes.h"
#include "audit/audit_report_draft.h"
#include "companion/companion_store.h"
#include "file/atomic_file.h"
#include "file/path_names.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "resources/resource_ids.h"
#include "session/record_picker.h"
#include "session/recovery_file.h"

namespace tilivakka {

namespace {

constexpr std::string_view kPackCaption = "Tarkastusaineisto";
// The texts marked _w hold letters outside ASCII, which the message boxes take as Windows-1252; a
// plain ASCII literal has the same bytes either way and needs no mark.
constexpr std::string_view kNoteCaption = "Tarkastusmerkintä"_w;
constexpr std::string_view kNotesOnlyInReview =
    "Tarkastusmerkinnät tehdään tarkastettavaksi avatussa kirjanpidossa."_w;
constexpr std::string_view kDraftCaption = "Toiminnantarkastuskertomus";
constexpr std::string_view kDraftOnlyInReview =
    "Toiminnantarkastuskertomus tehdään tarkastettavaksi avatusta kirjanpidosta."_w;
constexpr std::string_view kSaveFirst =
    "Talleta kirjanpito ensin: tarkastusaineisto tehdään talletetusta tiedostosta."_w;

// Collects all the answers first and calls writePack once, at the end, so that a cancelled folder
// dialog leaves nothing half made.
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
  // Only previousPath goes on to writePack. The loaded previousBook has done its work here: a book
  // that cannot be read and calculated is refused before a folder is asked for.
  if (!askForPreviousBook(shell, kPackCaption, previousBook, &previousPath)) return;

  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  const std::optional<platform::ChosenFile> folder =
      shell.platform.fileDialogs().chooseFolder(window, settings);
  if (!folder) return;
  std::string zipPath = auditPackZipPathOf(folder->path);
  const std::string zipName = utf8ToWindows1252Lossy(fileNameOf(zipPath));
  if (window.messageBox(
          std::string("Tehdäänkö tarkastusaineistosta myös zip-tiedosto "_w) + zipName + "?",
          std::string(kPackCaption), platform::MessageIcon::Question,
          platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
    // From here on an empty zipPath stands for no zip file, and the closing message tests it in
    // the same way.
    zipPath.clear();
  } else if (shell.platform.fileDialogs().fileExists(zipPath) &&
             window.messageBox("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                               zipName, platform::MessageIcon::Question,
                               platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
    // Refusing to replace the old zip ends the whole command; it does not go on to write the
    // folder alone.
    return;
  }

  window.setCursor(platform::CursorShape::Wait);
  const int made =
      writePack(book.filePath, previousPath, folder->path, zipPath, AuditOptions{}, window);
  window.setCursor(platform::CursorShape::Arrow);
  // The pack logs itself in the companion on disk (also when its zip then failed); the history
  // shows it now, not only after the book is read again.
  takeLinesLoggedOnDisk(shell.state.companion);
  if (shell.state.views != nullptr) shell.state.views->bookChanged();
  // Tested only after the log lines are taken in and the views told, because a pack that failed
  // may have logged itself too. It then ends without the closing message.
  if (made != 0) return;
  std::string written =
      "Tarkastusaineisto on kirjoitettu kansioon " + utf8ToWindows1252Lossy(folder->path);
  if (!zipPath.empty()) written += " ja tiedostoon " + utf8ToWindows1252Lossy(zipPath);
  window.messageBox(written + ".", std::string(kPackCaption), platform::MessageIcon::Information,
                    platform::MessageButtons::Ok);
}

void openForReview(Shell& shell) {
  // Asked before the dialog opens, since the chosen book will take the place of the one in memory.
  if (!confirmDiscard(shell)) return;
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  settings.fileMustExist = true;
  const std::optional<platform::ChosenFile> chosen =
      shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, settings);
  if (!chosen) return;
  const bool wasReview = shell.state.review;
  // Set before the file is read, so that whatever openBookFile runs already sees the review mode.
  // A failed open puts back the earlier value, which is true when a book was already under review.
  shell.state.review = true;
  if (!openBookFile(shell, chosen->path)) {
    shell.state.review = wasReview;
    return;
  }
  // The auditor's look keeps no copy of its own: there is nothing unsaved to bring back.
  if (shell.state.recovery != nullptr) shell.state.recovery->remove();
  // Cleared only after remove(), which needs the pointer.
  shell.state.recovery = nullptr;
}

// The auditor's notes as the file beside the book holds them; none yet is no note. False, after
// telling why, when the file is there but cannot be read: a write would lose what it holds.
bool readAuditNotes(const std::string& path, std::vector<AuditNote>& notes,
                    platform::Window& window) {
  FileBytes bytes;
  if (!readWholeFile(path, bytes, kLargestAuditNotesBytes)) {
    // A missing file is the one read failure that counts as success: notes stays as the caller
    // passed it, and both callers pass an empty list.
    if (whyFileCannotBeRead(path, kLargestAuditNotesBytes) == FileReadFailure::Missing) return true;
    platform::showRefusal(window, Refusal{fileReadFailureText(path, kLargestAuditNotesBytes),
                                          std::string(kNoteCaption), MessageIcon::Stop});
    return false;
  }
  int line = 0;
  std::optional<std::vector<AuditNote>> read = parseAuditNotes(bytes.view(), &line);
  if (!read) {
    platform::showRefusal(
        window, Refusal{std::string("Tarkastusmerkintöjen tiedosto ei ole luettavissa: rivi "_w) +
                            std::to_string(line) + ".",
                        utf8ToWindows1252Lossy(path), MessageIcon::Stop});
    return false;
  }
  // Assigned only once the whole file has parsed, so a caller gets all the notes or none of them.
  notes = std::move(*read);
  return true;
}

// Adds or changes one note by reading the whole list, altering it in memory and writing it back
// whole. Cancelling the picker or the note dialog returns before the write, so the file stays as
// it was.
void noteReceipt(Shell& shell) {
  platform::MainWindow& window = shell.mainWindow;
  const Book& book = shell.book();
  // The notes are the auditor's: kept only beside a book opened for the auditor.
  if (!shell.state.review) {
    window.messageBox(std::string(kNotesOnlyInReview), std::string(kNoteCaption),
                      platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return;
  }
  if (!platform::passes(window, commandGuard(book, kNeedReceipts))) return;
  const std::string path = auditNotesPathOf(book.filePath);
  std::vector<AuditNote> notes;
  if (!readAuditNotes(path, notes, window)) return;
  const int slot = pickRecord(shell.platform.dialogs(), window, book, PickerList::Receipts);
  // Slot 0 means that nothing was picked, so it is never used as an index into receipts.
  if (slot == 0) return;
  const Kirjaus& receipt = book.receipts[slot];
  // The receipt number and the date together are the key of a note. This blank one is what the
  // dialog shows when the receipt has no note yet.
  AuditNote note{receipt.receiptNumber, receipt.date, false, {}};
  // Copied out instead of kept as a pointer into notes, because setAuditNote changes that list
  // before it is written.
  if (const AuditNote* old = findAuditNote(notes, note.receiptNumber, note.date)) note = *old;
  const std::optional<AuditNote> chosen =
      askAuditNote(shell.platform.dialogs(), window, receiptPlace(receipt), note);
  if (!chosen) return;
  setAuditNote(notes, *chosen);
  if (!replaceFileAtomically(path, auditNotesText(notes))) {
    platform::showRefusal(window, Refusal{"Tiedostoa ei voi kirjoittaa.",
                                          utf8ToWindows1252Lossy(path), MessageIcon::Stop});
  }
}

// Whether path may take the draft: never one of the treasurer's files, an existing file only
// after the user said so.
bool mayWriteDraftTo(Shell& shell, const std::string& path) {
  const Book& book = shell.book();
  // Comes before the question about replacing, so for these two paths the user is not offered a
  // Yes at all.
  if (path == book.filePath || path == companionPathOf(book.filePath)) {
    platform::showRefusal(shell.mainWindow,
                          Refusal{"Kirjanpitoa ei voi korvata kertomuksella.",
                                  utf8ToWindows1252Lossy(path), MessageIcon::Stop});
    return false;
  }
  return !shell.platform.fileDialogs().fileExists(path) ||
         shell.mainWindow.messageBox(
             "Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
             utf8ToWindows1252Lossy(fileNameOf(path)), platform::MessageIcon::Question,
             platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

// The same name with another suffix: "kertomus.txt" and "kertomus.pdf".
std::string withSuffix(const std::string& path, std::string_view suffix) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot counts only when it comes after the last separator. In "tilit.2/luonnos" the dot belongs
  // to the folder, so nothing is cut and ".pdf" gives "tilit.2/luonnos.pdf"; "tilit.2/luonnos.txt"
  // loses its ".txt" first.
  const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasSuffix ? path.substr(0, dot) : path) + std::string(suffix);
}

bool endsWithPdf(const std::string& path) {
  // Without this a shorter path would make size() - 4 wrap round to a huge number, and substr
  // would throw.
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // tolower is defined for unsigned char values and EOF only, and a byte outside ASCII may be
  // negative as a char, hence the cast.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".pdf";
}

// The draft as text for the auditor's own editor (UTF-8, as editors take it today) and as a PDF
// beside it, of the same name, to print or hand on as it is.
void writeReportDraft(Shell& shell) {
  // Works in the order review check, book, notes, text, file names, PDF, files, so that the user
  // is asked for a name only when there is a draft to save.
  platform::MainWindow& window = shell.mainWindow;
  const Book& book = shell.book();
  if (!shell.state.review) {
    window.messageBox(std::string(kDraftOnlyInReview), std::string(kDraftCaption),
                      platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return;
  }
  // Given the path alone: the draft rests on the file of the book under review, not on the book
  // object in memory.
  const AuditedBook audited = readAuditedBook(book.filePath, {});
  if (audited.refusal) {
    platform::showRefusal(window, *audited.refusal);
    return;
  }
  std::vector<AuditNote> notes;
  // A book without a notes file still gets its draft, from an empty list; a notes file that cannot
  // be read stops it.
  if (!readAuditNotes(auditNotesPathOf(book.filePath), notes, window)) return;
  const std::string text =
      auditReportDraft(audited.book, auditOf(audited, AuditOptions{}).findings, notes);

  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(shell.state);
  settings.proposedPath =
      settings.initialFolder + kFolderSeparator + "toiminnantarkastuskertomus.txt";
  settings.fileTypeName = "Tekstitiedostot";
  settings.fileTypePattern = "*.txt";
  settings.defaultSuffix = "txt";
  const std::optional<platform::ChosenFile> chosen =
      shell.platform.fileDialogs().chooseFileToSave(window, settings);
  if (!chosen) return;
  // A name ending in .pdf would otherwise make both files the same one: "luonnos.pdf" becomes
  // "luonnos.txt" for the text and "luonnos.pdf" beside it. Other endings are kept for the text,
  // so "luonnos.md" goes with "luonnos.pdf".
  const std::string textPath =
      endsWithPdf(chosen->path) ? withSuffix(chosen->path, ".txt") : chosen->path;
  const std::string pdfPath = withSuffix(textPath, ".pdf");
  // Both names are settled before either file is written, so a No to the PDF leaves the text file
  // unwritten too. When the first is turned down, the second is not asked about.
  if (!mayWriteDraftTo(shell, textPath) || !mayWriteDraftTo(shell, pdfPath)) return;

  platform::PdfPrinting printing;
  // The PDF is drawn in memory before any file is replaced, so a refusal here leaves the old files
  // as they were.
  const Result<void> printed = printAuditReportDraft(text, printing, window);
  if (!printed) {
    platform::showRefusal(window, printed.refusal());
    return;
  }
  // The draft is held in Windows-1252 and turned into UTF-8 for the text file alone. The text goes
  // first, and a failure stops the loop: when the PDF cannot be written, the new text file is
  // already in place.
  for (const auto& [path, bytes] : {std::pair{textPath, windows1252ToUtf8(text)},
                                    std::pair{pdfPath, printing.takeDocument()}}) {
    if (!replaceFileAtomically(path, bytes)) {
      platform::showRefusal(window, Refusal{"Tiedostoa ei voi kirjoittaa.",
                                            utf8ToWindows1252Lossy(path), MessageIcon::Stop});
      return;
    }
  }
  window.messageBox(
      "Toiminnantarkastuskertomuksen luonnos on kirjoitettu tiedostoihin " +
          utf8ToWindows1252Lossy(textPath) + " ja " + utf8ToWindows1252Lossy(pdfPath) + ".",
      std::string(kDraftCaption), platform::MessageIcon::Information, platform::MessageButtons::Ok);
}

}  // namespace

// True means that the command belongs to this menu, not that it succeeded; refusals and cancelled
// dialogs also end in true.
bool runAuditMenuCommand(Shell& shell, AuditPackWriter writePack, int command) {
  switch (command) {
    case resources::kCommandAuditPack:
      // With a null writePack the command does nothing, yet it is still claimed as this menu's
      // own.
      if (writePack != nullptr) makeAuditPack(shell, writePack);
      return true;
    case resources::kCommandOpenForReview:
      openForReview(shell);
      return true;
    case resources::kCommandAuditNote:
      noteReceipt(shell);
      return true;
    case resources::kCommandAuditReportDraft:
      writeReportDraft(shell);
      return true;
    default:
      return false;
  }
}

}  // namespace tilivakka
