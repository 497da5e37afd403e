/*
 * Turns what the user does in the main window and its views into work on the one open book. Menu
 * commands enter through command(), which applies the review-mode check, lets run() dispatch them
 * and then refreshes the views, the edit menu and the summary. A view's request that needs a
 * dialog for an account or receipt is kept in a field and posted as a command of its own, while
 * requests about documents and the inbox are carried out at once. attach() has to come before any
 * of this, because window_ is null until then.
 */
#include "app/menus/main_window_procedure.h"

#include <cstdio>
#include <new>

#include "accounts/account_dialog.h"
#include "app/dialogs/about_box.h"
#include "app/dialogs/general_info_dialog.h"
#include "app/menus/association_statements_menu.h"
#include "app/menus/budget_menu.h"
#include "app/menus/edit_menu.h"
#include "app/menus/export_menu.h"
#include "app/menus/export_names.h"
#include "app/menus/file_commands.h"
#include "app/menus/import_menu.h"
#include "app/menus/inbox_menu.h"
#include "app/menus/members_menu.h"
#include "app/menus/review_mode.h"
#include "app/menus/tasekirja_menu.h"
#include "app/menus/year_end_menu.h"
#include "app/shared/book_companion.h"
#include "app/shared/document_companion.h"
#include "app/shared/inbox_documents.h"
#include "calc/balance_calculation.h"
#include "documents/document_folder.h"
#include "file/atomic_file.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/mul_div.h"
#include "receipts/receipt_dialog.h"
#include "receipts/renumbering.h"
#include "reports/report_catalogue.h"
#include "resources/resources.h"
#include "session/record_picker.h"
#include "session/recovery_file.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::CursorShape;
using platform::mulDiv;

}  // namespace

// The height is negative, which in Windows fonts asks for the height of the characters and not of
// the line cell. There are 72 points to an inch, so at 96 pixels per inch 16 * 96 / 72 gives 21
// and the height is -21.
platform::FontDescription summaryFont(int logicalPixelsY) {
  return {"Times New Roman", -mulDiv(16, logicalPixelsY, 72), 700};
}

void paintSummary(const Book& book, const platform::FontDescription& font,
                  platform::Painter& painter) {
  painter.selectFont(font);
  painter.setTransparentBackground();
  painter.setTextColor({0, 0, 0});
  // The shorter labels are followed by two tabs and "Tilikausi:" by one, so that the values start
  // in one column once the tabs are expanded.
  const std::string summary =
      "Tilit:\t\t" + std::to_string(book.accountCount()) + " kpl\nKuitit:\t\t" +
      std::to_string(book.receiptCount()) + " kpl\n\nNimi:\t\t" + book.info.associationName.str() +
      "\nTilikausi:\t" + book.info.periodStart.str() + " - " + book.info.periodEnd.str();
  painter.drawTextExpandingTabs({30, 20, 610, 200}, summary);
  if (book.modified) {
    painter.setTextColor({100, 0, 0});
    painter.textOut(30, 250, "(Muutokset tallettamatta)");
  }
}

// window_ is set first, because shell() dereferences it.
void MainWindowProcedure::attach(platform::MainWindow& window) {
  window_ = &window;
  Shell shell = this->shell();
  showEditMenu(shell);
}

// A true result means that the user has been told already, so the caller only has to stop. Outside
// review mode nothing is shown, whatever the id.
bool MainWindowProcedure::refusedInReview(int id) {
  if (!state_.review || allowedInReview(id)) return false;
  window_->messageBox(kReviewRefusal, windowTitle(state_.book, true), platform::MessageIcon::Stop,
                      platform::MessageButtons::Ok);
  return true;
}

// A refused command and one that ran out of memory go through the same refresh as a finished one,
// since a command may have changed the book before it stopped.
void MainWindowProcedure::command(int id) {
  try {
    if (!refusedInReview(id)) run(id);
  } catch (const std::bad_alloc&) {
    // What the command had built is gone with its stack; the book and the program go on.
    window_->setCursor(CursorShape::Arrow);
    window_->messageBox("Muisti ei riitä tähän toimintoon."_w, windowTitle(state_.book),
                        platform::MessageIcon::Stop, platform::MessageButtons::Ok);
  }
  // Whatever the command did, the summary shows the book as it now is, and so do the views, the
  // copy that a crash would leave and the steps the menu offers to undo.
  followPendingReceipts(state_.companion, state_.book);
  Shell shell = this->shell();
  shell.bookChanged();
  showEditMenu(shell);
  window_->redraw();
}

// The dialog is opened by the posted command and not inside the view's call, so it gets the review
// check and the refresh of command(). There is one field for the slot: a second request made
// before the command runs replaces the first.
void MainWindowProcedure::editAccount(int accountSlot) {
  accountOfView_ = accountSlot;
  window_->postCommand(ids::kCommandEditAccountOfView);
}

void MainWindowProcedure::editReceipt(int receiptSlot) {
  receiptOfView_ = receiptSlot;
  window_->postCommand(ids::kCommandEditReceiptOfView);
}

void MainWindowProcedure::editReceiptOfIdentity(std::int64_t identity) {
  // Slots count from 1, and 0 says that no receipt of the book has this identity; the request is
  // then dropped.
  const int slot = receiptSlotOfIdentity(state_.companion, state_.book, identity);
  if (slot != 0) editReceipt(slot);
}

// Gives the linked documents of each receipt plus the inbox files waiting for the next save, with
// slot n at index n - 1. With three receipts, no linked documents and one file waiting for slot 2,
// the empty counts are first filled to 0, 0, 0 and then become 0, 1, 0. If nothing waits, an empty
// result is passed on as it is.
std::vector<int> MainWindowProcedure::documentCountsBySlot() const {
  std::vector<int> counts = documentCountsOf(state_.companion, state_.book, documentCounts_);
  const std::vector<int> waiting = pendingInboxSlots(state_.companion, state_.book);
  if (!waiting.empty() && counts.empty()) {
    counts.assign(static_cast<std::size_t>(state_.book.receiptCount()), 0);
  }
  for (const int slot : waiting) {
    // A waiting slot outside 1 to counts.size() is skipped, as it would index outside the vector.
    if (slot >= 1 && static_cast<std::size_t>(slot) <= counts.size()) {
      ++counts[static_cast<std::size_t>(slot - 1)];
    }
  }
  return counts;
}

// An empty list of files means that the user is to choose one here; files given by the caller skip
// the dialog. The review check comes first, so no dialog opens for something that would be
// refused.
void MainWindowProcedure::attachDocuments(int receiptSlot, std::vector<std::string> files) {
  if (refusedInReview(0)) return;
  if (files.empty()) {
    platform::FileDialogSettings settings;
    settings.initialFolder = fileDialogFolder(state_);
    const auto chosen = platform_.fileDialogs().chooseFileToOpen(*window_, settings);
    if (!chosen) return;
    files.push_back(chosen->path);
  }
  const Result<AttachOutcome> outcome =
      attachInWindow(state_.companion, state_.book, receiptSlot, files);
  if (!outcome) {
    platform::showRefusal(*window_, outcome.refusal());
    return;
  }
  // Attaching changes no receipt, so it is no step of Kumoa and leaves the book as saved.
  if (state_.views != nullptr) state_.views->bookChanged();
}

namespace {

// Used for both attached and loose documents. The file is found by its sha256 in the folder
// derived from the book's path, and record.name serves only for showing. The state text is worked
// out on every call, so a file that has gone since is shown as it is now.
std::vector<ShownDocument> shownDocuments(const std::string& bookPath,
                                          const std::vector<DocumentRecord>& records) {
  const std::string folder = documentFolderOf(bookPath);
  std::vector<ShownDocument> shown;
  for (const DocumentRecord& record : records) {
    shown.push_back({record.id, record.name, record.type,
                     std::string(documentStateText(documentFileState(folder, record.sha256))),
                     documentFilePath(folder, record.sha256), record.sha256});
  }
  return shown;
}

}  // namespace

std::vector<ShownDocument> MainWindowProcedure::documentsOf(int receiptSlot) const {
  std::vector<ShownDocument> shown = shownDocuments(
      state_.book.filePath, documentsInWindow(state_.companion, state_.book, receiptSlot));
  // A new receipt's inbox file, linked at the next save, is shown already from its bytes.
  const std::vector<int> waiting = pendingInboxSlots(state_.companion, state_.book);
  // waiting and inboxDocuments are walked with one index, so pendingInboxSlots has to give one
  // slot for each pending document, in the same order.
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    if (waiting[i] != receiptSlot) continue;
    const PendingInboxDocument& pending = state_.companion.inboxDocuments[i];
    // The id 0 marks a document that has no record yet. documentBytes() relies on it to take the
    // bytes from memory, and the path is that of the inbox file, not one in the document folder.
    shown.push_back({0, pending.document.name, documentTypeOf(*pending.document.bytes),
                     std::string("Liitetään talletettaessa"_w), pending.inboxPath, pending.sha256});
  }
  return shown;
}

std::vector<ShownDocument> MainWindowProcedure::looseDocumentsOfBook() const {
  return shownDocuments(state_.book.filePath, looseInWindow(state_.companion, state_.book));
}

void MainWindowProcedure::linkLooseDocument(int receiptSlot, std::int64_t document) {
  const Result<bool> linked =
      linkLooseInWindow(state_.companion, state_.book, receiptSlot, document);
  // The views are refreshed after a refusal too, so they show what the companion holds now.
  if (!linked) platform::showRefusal(*window_, linked.refusal());
  if (state_.views != nullptr) state_.views->bookChanged();
}

// Any answer but Yes leaves the document alone. The name is converted from UTF-8 for the message
// box, and characters that Windows-1252 lacks are lost in the title only.
void MainWindowProcedure::removeLooseDocument(const ShownDocument& document) {
  if (window_->messageBox("Poistetaanko irrallinen tosite ja sen tiedosto lopullisesti?"_w,
                          utf8ToWindows1252Lossy(document.name), MessageIcon::Question,
                          platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
    return;
  }
  const Result<bool> deleted = deleteLooseInWindow(state_.companion, state_.book, document.id);
  if (!deleted) platform::showRefusal(*window_, deleted.refusal());
  if (state_.views != nullptr) state_.views->bookChanged();
}

// A document with id 0 and a sha256 is looked for among the pending ones in memory; others are
// read from their path, with kLargestDocumentBytes as the limit. An empty string stands for
// failure in both cases, so a caller cannot tell it from an empty file.
std::string MainWindowProcedure::documentBytes(const ShownDocument& document) const {
  if (document.id == 0 && !document.sha256.empty()) {
    for (const PendingInboxDocument& pending : state_.companion.inboxDocuments) {
      if (pending.sha256 == document.sha256) return *pending.document.bytes;
    }
    // A pending document that is no longer waiting gives nothing; falling through would read the
    // inbox path instead.
    return {};
  }
  FileBytes bytes;
  if (!readWholeFile(document.path, bytes, kLargestDocumentBytes)) return {};
  return std::string(bytes.view());
}

void MainWindowProcedure::detachDocument(int receiptSlot, std::int64_t document) {
  if (refusedInReview(0)) return;
  const Result<bool> removed = detachInWindow(state_.companion, state_.book, receiptSlot, document);
  if (!removed) platform::showRefusal(*window_, removed.refusal());
  if (state_.views != nullptr) state_.views->bookChanged();
}

void MainWindowProcedure::saveDocumentCopy(const ShownDocument& document) {
  platform::FileDialogSettings settings;
  settings.initialFolder = fileDialogFolder(state_);
  settings.proposedPath = pathInFolder(settings.initialFolder, document.name);
  // All files are offered and the default suffix is cleared, so the copy keeps the ending of the
  // document's own name.
  settings.fileTypeName = "Kaikki tiedostot";
  settings.fileTypePattern = "*";
  settings.defaultSuffix.clear();
  const auto chosen = platform_.fileDialogs().chooseFileToSave(*window_, settings);
  if (!chosen) return;
  const std::string& path = chosen->path;
  const std::string shownPath = utf8ToWindows1252Lossy(path);
  // Copying over the open book's file would destroy the book, so this check comes before the
  // question of replacing, where a Yes would let it through. The paths are compared as text first,
  // and sameFile is asked only when they differ, since two spellings can lead to one file. An
  // untitled book has no file to protect.
  if (!state_.book.untitled &&
      (path == state_.book.filePath || sameFile(path, state_.book.filePath))) {
    window_->messageBox(
        "Kopiota ei voi tallettaa kirjanpidon omaan tiedostoon.\nValitse toinen nimi."_w, shownPath,
        MessageIcon::Stop, platform::MessageButtons::Ok);
    return;
  }
  if (platform_.fileDialogs().fileExists(path) &&
      window_->messageBox("Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?",
                          shownPath, MessageIcon::Question,
                          platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
    return;
  }
  const Result<> copied =
      copyDocumentFile(documentFolderOf(state_.book.filePath), document.sha256, path);
  if (!copied) platform::showRefusal(*window_, copied.refusal());
}

ShownInbox MainWindowProcedure::inbox() const {
  return shownInbox(state_, settings_);
}

void MainWindowProcedure::chooseInboxFolder() {
  Shell shell = this->shell();
  // The qualifier is needed: inside the class the plain name finds the member function, which
  // hides the free function of inbox_menu.h.
  tilivakka::chooseInboxFolder(shell, settings_);
  if (state_.views != nullptr) state_.views->bookChanged();
}

void MainWindowProcedure::attachInboxFile(int receiptSlot, const std::string& path) {
  if (refusedInReview(0)) return;
  Shell shell = this->shell();
  tilivakka::attachInboxFile(shell, settings_, receiptSlot, path);
  // Like any attach, no step of Kumoa.
  if (state_.views != nullptr) state_.views->bookChanged();
}

// The path waits in a field until the posted command opens the receipt dialog, as with the slots
// in editAccount().
void MainWindowProcedure::newReceiptFromInboxFile(const std::string& path) {
  inboxFileOfView_ = path;
  window_->postCommand(ids::kCommandNewReceiptFromInbox);
}

// No value means that the settings hold no answer yet, which differs from false, a remembered
// choice to copy.
std::optional<bool> MainWindowProcedure::inboxMoves() const {
  const std::optional<InboxTaking> taking = inboxTakingOf(settings_);
  if (!taking) return std::nullopt;
  return *taking == InboxTaking::Move;
}

void MainWindowProcedure::setInboxMoves(bool moves) {
  (void)rememberInboxTaking(settings_, moves ? InboxTaking::Move : InboxTaking::Copy);
}

std::vector<ChangeLogEntry> MainWindowProcedure::changeLog() const {
  return state_.companion.contents.log;
}

// The paths are queued, unlike the slots of the views: if two starts ask for books A and B before
// either command runs, the first command takes A and the second B. A start without a book only
// raises the window.
void MainWindowProcedure::startedAgain(const std::string& bookPath) {
  window_->bringToFront();
  if (bookPath.empty()) return;
  booksOfSecondStarts_.push_back(bookPath);
  window_->postCommand(ids::kCommandOpenBookOfSecondStart);
}

void MainWindowProcedure::showView(BookView view) {
  if (state_.views != nullptr) state_.views->show(view);
}

// Makes no review check of its own for the id it is given, so callers have to call
// refusedInReview() first. An id that no case, menu function or report knows has no effect.
void MainWindowProcedure::run(int id) {
  Shell shell = this->shell();
  Book& book = state_.book;
  platform::MainWindow& window = *window_;
  // If work throws, the arrow is not restored here; command() does it when it catches bad_alloc.
  const auto withWaitCursor = [&window](auto&& work) {
    window.setCursor(CursorShape::Wait);
    work();
    window.setCursor(CursorShape::Arrow);
  };
  // Remembered before the command runs, so a preview that is then refused for lack of data is
  // still the one repeated.
  if (ids::isPreviewCommand(id)) lastPreview_ = id;
  switch (id) {
    case ids::kCommandPreviewAgain:
      // command() has checked only the id of the repeating command, so the remembered one is
      // checked here. isPreviewCommand must not hold for kCommandPreviewAgain, or run() would call
      // itself without end.
      if (lastPreview_ != 0 && !refusedInReview(lastPreview_)) run(lastPreview_);
      break;
    case ids::kCommandNewBook:
      if (confirmDiscard(shell)) newBook(shell);
      break;
    case ids::kCommandOpenBook:
      if (confirmDiscard(shell)) openBook(shell);
      break;
    case ids::kCommandOpenBookOfSecondStart: {
      if (booksOfSecondStarts_.empty()) break;
      // The path leaves the queue before the user is asked, so a book turned down is not offered
      // again by the next posted command.
      const std::string path = std::move(booksOfSecondStarts_.front());
      booksOfSecondStarts_.pop_front();
      if (confirmOpenOfSecondStart(shell, path)) openBookFile(shell, path);
      break;
    }
    case ids::kCommandSave:
      saveBook(shell);
      tellSafeguardProblems(shell);
      break;
    case ids::kCommandSaveAs:
      saveBookAs(shell, BookFileContent::WholeBook);
      tellSafeguardProblems(shell);
      break;
    case ids::kCommandSaveChart:
      saveBookAs(shell, BookFileContent::ChartOfAccounts);
      tellSafeguardProblems(shell);
      break;
    case ids::kCommandQuit:
      // Help and the window are closed only after the user has agreed; otherwise the command ends
      // with everything still open.
      if (confirmDiscard(shell)) {
        platform_.help().quit();
        window.close();
      }
      break;
    case ids::kCommandNewReceipt:
      openReceiptDialog(shell, EditorMode::Enter, 0);
      break;
    case ids::kCommandChangeReceipt:
      if (passes(window, commandGuard(book, kNeedReceipts))) {
        // The picker gives a slot counting from 1, or 0 when nothing was chosen. A new record uses
        // that same 0 with EditorMode::Enter.
        const int index = pickRecord(platform_.dialogs(), window, book, PickerList::Receipts);
        if (index != 0) openReceiptDialog(shell, EditorMode::Browse, index);
      }
      break;
    case ids::kCommandRenumberReceipts:
      if (passes(window, commandGuard(book, kNeedReceipts))) {
        // The earlier state has to be taken before the book is changed, since record() gets it
        // together with the book as it is afterwards.
        UndoHistory::Before before = state_.undo.before(book);
        withWaitCursor([&] { renumberReceipts(book, window); });
        state_.undo.record(std::move(before), book, "Numeroi kuitit");
      }
      break;
    case ids::kCommandNewAccount:
      openAccountDialog(shell, EditorMode::Enter, 0);
      break;
    case ids::kCommandChangeAccount:
      if (passes(window, commandGuard(book, kNeedAccounts))) {
        const int index = pickRecord(platform_.dialogs(), window, book, PickerList::Accounts);
        if (index != 0) openAccountDialog(shell, EditorMode::Browse, index);
      }
      break;
    case ids::kCommandCalculate:
      if (passes(window, checkOpeningBalances(book))) {
        withWaitCursor([&] {
          const Result<void> calculated = calculateBalances(book);
          // Success is told through showRefusal as well, with calculationDoneMessage() in the
          // place of a refusal.
          showRefusal(window, calculated ? calculationDoneMessage() : calculated.refusal());
        });
      }
      break;
    case ids::kCommandGeneralInfo: {
      UndoHistory::Before before = state_.undo.before(book);
      editGeneralInfo(platform_.dialogs(), platform_.help(), window, book);
      state_.undo.record(std::move(before), book, "Yleistiedot");
      break;
    }
    case ids::kCommandShowBalances:
      showView(BookView::Balances);
      break;
    case ids::kCommandShowReceiptList:
      showView(BookView::ReceiptList);
      break;
    case ids::kCommandShowAccountPostings:
      showView(BookView::AccountPostings);
      break;
    case ids::kCommandShowChangeHistory:
      showView(BookView::ChangeHistory);
      break;
    // A view shows the book as it was when the user chose; a record gone since is not opened.
    case ids::kCommandEditAccountOfView:
      if (accountOfView_ >= 1 && accountOfView_ <= book.accountCount()) {
        openAccountDialog(shell, EditorMode::Browse, accountOfView_);
      }
      break;
    case ids::kCommandEditReceiptOfView:
      if (receiptOfView_ >= 1 && receiptOfView_ <= book.receiptCount()) {
        openReceiptDialog(shell, EditorMode::Browse, receiptOfView_);
      }
      break;
    case ids::kCommandNewReceiptFromInbox:
      if (!inboxFileOfView_.empty()) {
        tilivakka::newReceiptFromInboxFile(shell, settings_, inboxFileOfView_);
      }
      break;
    case ids::kCommandHelp:
      platform_.help().showIndex(window);
      break;
    case ids::kCommandAbout:
      showAbout(platform_.dialogs(), window);
      break;
    default:
      // Each function gives true when the id is its own, even if it then did nothing, and the ||
      // chain stops there. Reports are looked up last, so an id claimed by a menu function never
      // reaches them.
      if (runEditMenuCommand(shell, id) || runExportMenuCommand(shell, settings_, id) ||
          runYearEndMenuCommand(shell, settings_, id)) {
        break;
      }
      if (runAssociationStatementCommand(shell, settings_, id) ||
          runTasekirjaCommand(shell, settings_, id) ||
          runAuditMenuCommand(shell, auditPackWriter_, id) ||
          runImportMenuCommand(shell, settings_, importWindows_, id) ||
          runBudgetMenuCommand(shell, settings_, budgetWindows_, id) ||
          runMembersMenuCommand(shell, settings_, memberWindows_, id)) {
        break;
      }
      if (const ReportEntry* report = findReportByCommand(id)) {
        if (passes(window, commandGuard(book, report->needs))) {
          // The file name has to be suggested before make() starts printing. The guard above has
          // already turned away a book that lacks what the report needs.
          platform_.printing().suggestOutputFile(printToFilePath(state_, report->name));
          withWaitCursor([&] { passes(window, report->make(book, platform_.printing(), window)); });
        }
      }
      break;
  }
}

void MainWindowProcedure::paint(platform::Painter& painter) {
  paintSummary(state_.book, font_, painter);
}

void MainWindowProcedure::positionChanged(int x, int y, int width, int) {
  // A minimised window reports a tiny width; its position is not the one to keep.
  if (width <= 36) return;
  // The position is only noted here; destroyed() writes it to the settings, and only if
  // positionChanged was set.
  state_.windowX = x;
  state_.windowY = y;
  state_.positionChanged = true;
}

// False keeps the window open. Help is closed only once the user has agreed to lose or has saved
// the changes.
bool MainWindowProcedure::closeRequested() {
  Shell shell = this->shell();
  if (!confirmDiscard(shell)) return false;
  platform_.help().quit();
  return true;
}

void MainWindowProcedure::destroyed() {
  // The run ends as the user chose: whatever was unsaved was given up at the question, and
  // nothing of this run is copied any more.
  if (state_.recovery != nullptr) state_.recovery->remove();
  state_.recovery = nullptr;
  // This return comes after the recovery copy is removed, so a window that was never moved still
  // has its copy cleared away.
  if (!state_.positionChanged) return;
  settings_.write("Tilivakka", "X", std::to_string(state_.windowX));
  settings_.write("Tilivakka", "Y", std::to_string(state_.windowY));
}

}  // namespace tilivakka
