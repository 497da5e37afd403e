/*
 * Carries a bank statement from a chosen file to receipts in the book. The file is read once into
 * bytes, which become a Statement; the rules, the members' expected fees and the remembered
 * account then turn it into an ImportList that the user edits in a window. Until importChosenRows
 * succeeds the book and its companion are left alone, though the settings may already have
 * changed. After it the undo step, remembered account, member register and companion follow in
 * turn, with bookChanged last.
 */
#include "app/menus/import_menu.h"

#include <map>
#include <memory>

#include "app/menus/file_commands.h"
#include "app/menus/members_menu.h"
#include "app/shared/book_companion.h"
#include "app/shared/import_settings.h"
#include "app/shared/member_register_file.h"
#include "bankimport/camt_statement.h"
#include "bankimport/csv_format_form.h"
#include "bankimport/import_list.h"
#include "bankimport/import_rules.h"
#include "bankimport/statement_balances.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "file/path_names.h"
#include "file/sha256.h"
#include "members/fee_matching.h"
#include "model/windows1252.h"
#include "resources/resource_ids.h"
#include "session/record_picker.h"

namespace tilivakka {

namespace {

constexpr const char* kCaption = "Tiliotteen tuonti";
constexpr std::string_view kFolderKey = "Kansio";

void refuse(Shell& shell, std::string text, std::string caption = kCaption) {
  platform::showRefusal(shell.mainWindow,
                        Refusal{std::move(text), std::move(caption), MessageIcon::Stop});
}

// The folder is remembered as soon as a file is chosen, before anything is read, so an import that
// is later refused or cancelled still moves the place where the next dialog starts.
std::optional<platform::ChosenFile> chooseStatement(Shell& shell, const SettingsFile& settings) {
  platform::FileDialogSettings dialog;
  dialog.initialFolder = settings.readText(kImportSettingsSection, kFolderKey, "");
  if (dialog.initialFolder.empty()) dialog.initialFolder = fileDialogFolder(shell.state);
  dialog.fileMustExist = true;
  dialog.fileTypeName = "Tiliotteet";
  dialog.fileTypePattern = "*.xml *.csv *.txt";
  dialog.defaultSuffix = "";
  auto chosen = shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, dialog);
  if (chosen) settings.write(kImportSettingsSection, kFolderKey, folderOf(chosen->path));
  return chosen;
}

// The columns of a CSV file: remembered for its header line, else asked. The remembered ones are
// asked again when they read no row at all, as when the bank changed its export.
std::optional<Result<Statement>> readCsv(StatementImportWindows& windows,
                                         ImportSettings& importSettings,
                                         const platform::ChosenFile& file, std::string_view bytes) {
  // The result has two layers: an empty optional means the user cancelled the column question and
  // the caller stops silently, while a refusal inside it carries a text to show.
  std::optional<CsvFormat> format = rememberedCsvFormat(importSettings, bytes);
  if (format) {
    Result<Statement> read = readCsvStatement(bytes, *format);
    if (read && checkCsvRowsRead(read.value())) return read;
  }
  // Remembered columns that read no row still fill in the form, so the user corrects them instead
  // of starting from the proposal.
  const std::optional<CsvFormat> asked =
      windows.askCsvFormat({file.title, bytes, format.value_or(proposeCsvFormat(bytes))});
  if (!asked) return std::nullopt;
  Result<Statement> read = readCsvStatement(bytes, *asked);
  if (!read) return read;
  // Checked before rememberCsvFormat, so that columns reading no row are refused and never replace
  // what was remembered for this header line.
  if (const Result<void> rowsRead = checkCsvRowsRead(read.value()); !rowsRead) {
    return Result<Statement>(rowsRead.refusal());
  }
  rememberCsvFormat(importSettings, bytes, *asked);
  return read;
}

// An empty text is a book without rules yet. A text that does not parse stops the import, which
// keeps importStatement from overwriting it with newly formatted rules.
Result<ImportRules> rulesOf(const ProgramState& state) {
  const std::string& rules = state.companion.contents.rulesText;
  if (rules.empty()) return ImportRules{};
  return parseImportRules(rules);
}

// A document chosen for a row, read now through the safeguards every attach has: the file may
// be gone when the book is saved.
Result<RowDocument> rowDocumentOf(const std::string& path) {
  Result<std::string> bytes = readDocumentFile(path);
  if (!bytes) return bytes.refusal();
  // The hash must be taken before the next statement moves the bytes into the shared pointer.
  const std::string sha256 = sha256Hex(bytes.value());
  return RowDocument{originalNameOf(path), sha256,
                     std::make_shared<const std::string>(std::move(bytes.value()))};
}

// What the receipts made by "Tuo" get with the next save: the statement file, each of them, and
// the documents chosen for their rows, one file once however many rows it was chosen for.
std::vector<PendingDocument> importDocuments(const std::string& statementPath,
                                             std::string_view statementBytes,
                                             const std::vector<std::vector<RowDocument>>& chosen) {
  // Receipts are named here by position in `chosen`, counted from 0, not by receipt number. With
  // file A chosen for rows 0 and 2 and file B for row 1, the result is the statement {0, 1, 2}, A
  // {0, 2} and B {1}.
  std::vector<PendingDocument> documents;
  PendingDocument statement{
      originalNameOf(statementPath), std::make_shared<const std::string>(statementBytes), {}};
  for (std::size_t k = 0; k < chosen.size(); ++k) statement.receipts.push_back(k);
  documents.push_back(std::move(statement));
  std::map<std::pair<std::string, std::string>, std::size_t> known;  // by SHA-256 and name
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    for (const RowDocument& document : chosen[k]) {
      // documents.size() is the index the document gets if it is new; the statement holds index 0,
      // so the first one gets 1. For a pair already known emplace changes nothing, and at->second
      // leads to the earlier entry. The same bytes under two names stay two documents.
      const auto [at, added] =
          known.emplace(std::pair(document.sha256, document.name), documents.size());
      if (added) documents.push_back({document.name, document.bytes, {}});
      documents[at->second].receipts.push_back(k);
    }
  }
  return documents;
}

}  // namespace

bool runImportMenuCommand(Shell& shell, const SettingsFile& settings,
                          StatementImportWindows* windows, int command) {
  if (command != resources::kCommandImportStatement) return false;
  if (windows != nullptr) importStatement(shell, settings, *windows);
  return true;
}

void importStatement(Shell& shell, const SettingsFile& settings, StatementImportWindows& windows) {
  Book& book = shell.book();
  // Asked before the file dialog, so the user does not choose a statement that no account could
  // take.
  if (bankAccountChoices(book).empty()) {
    refuse(shell, std::string("Tilikartassa ei ole omaisuustiliä, jolle tiliotteen voisi "_w
                              "tuoda."));
    return;
  }
  const std::optional<platform::ChosenFile> file = chooseStatement(shell, settings);
  if (!file) return;
  FileBytes fileBytes;
  if (!readStatementFile(file->path, fileBytes)) {
    refuse(shell, "Tiliotetta ei voi lukea.", utf8ToWindows1252Lossy(file->path));
    return;
  }
  // A view into fileBytes, used down to importDocuments at the end; fileBytes must stay alive and
  // unchanged until then.
  const std::string_view bytes = fileBytes.view();
  SettingsFileImportSettings importSettings(settings);
  std::optional<Result<Statement>> statement;
  if (looksLikeXml(bytes)) {
    statement = readCamtStatement(bytes);
  } else {
    statement = readCsv(windows, importSettings, *file, bytes);
    if (!statement) return;
  }
  if (!*statement) {
    platform::showRefusal(shell.mainWindow, statement->refusal());
    return;
  }
  // A statement without rows but with problems goes on to the list instead of ending here as an
  // empty one.
  if (statement->value().rows.empty() && statement->value().problems.empty()) {
    shell.mainWindow.messageBox("Tiliotteella ei ole tapahtumia.", kCaption,
                                MessageIcon::Information, platform::MessageButtons::Ok);
    return;
  }
  Result<ImportRules> rules = rulesOf(shell.state);
  if (!rules) {
    platform::showRefusal(shell.mainWindow, rules.refusal());
    return;
  }

  // A CSV export names no account; its header line stands for the bank's account instead.
  const std::string iban = !statement->value().account.empty() || looksLikeXml(bytes)
                               ? statement->value().account
                               : csvMappingKey(csvHeaderLine(bytes));
  // The key in `iban` is also the one rememberBankAccount writes under after the import, so both
  // must use the same value for the next statement to find its account.
  const std::int16_t bankAccount =
      proposedBankAccount(book, rememberedBankAccount(importSettings, iban));
  // The members' fees are known by their references, ahead of every rule.
  members::MemberRegister memberRegister;
  // An untitled book has no path to find a register by. One that cannot be read is told to the
  // user, but the import goes on with an empty register.
  if (!book.untitled) {
    Result<members::MemberRegister> kept = readMembersOfBook(book.filePath);
    if (kept) {
      memberRegister = std::move(kept.value());
    } else {
      platform::showRefusal(shell.mainWindow, kept.refusal());
    }
  }
  // Must come before the list is built, since that moves the statement away; from there on it is
  // reached through list.statement().
  std::vector<KnownPayment> known =
      members::knownPayments(memberRegister, book, statement->value());
  ImportList list(book, std::move(statement->value()), rules.value(), bankAccount, 0,
                  std::move(known));
  // Slot 0 means that nothing was picked and is passed on as account number 0.
  const auto pickAccount = [&shell, &book]() -> std::int16_t {
    const int slot =
        pickRecord(shell.platform.dialogs(), shell.mainWindow, book, PickerList::Accounts);
    return slot == 0 ? std::int16_t{0} : book.accounts[slot].number;
  };
  // An empty optional is a cancelled dialog, a refusal a file that could not be read. The folder
  // chosen here is not remembered for statements.
  const auto chooseDocument = [&shell]() -> std::optional<Result<RowDocument>> {
    platform::FileDialogSettings dialog;
    dialog.initialFolder = fileDialogFolder(shell.state);
    const auto chosen = shell.platform.fileDialogs().chooseFileToOpen(shell.mainWindow, dialog);
    if (!chosen) return std::nullopt;
    return rowDocumentOf(chosen->path);
  };
  if (!windows.chooseRows(list, pickAccount, chooseDocument)) return;

  // A copy for importChosenRows to teach; it reaches the companion only after the receipts are in
  // the book.
  ImportRules learnt = rules.value();
  // Must be counted before the import. With 40 receipts and 3 added, firstNumber is 41 and the
  // loop further down copies slots 41 to 43.
  const int firstNumber = book.receiptCount() + 1;
  // Taken before importChosenRows touches the book, but recorded only on success, so a refused
  // import adds no undo step.
  UndoHistory::Before before = shell.state.undo.before(book);
  const Result<int> added = importChosenRows(book, list, learnt);
  if (!added) {
    platform::showRefusal(shell.mainWindow, added.refusal());
    return;
  }
  shell.state.undo.record(std::move(before), book,
                          "Tuo tiliote (" + std::to_string(added.value()) +
                              (added.value() == 1 ? " kuitti)" : " kuittia)"));
  // The list's account is stored, not the proposed one, since the list holds what the import used.
  rememberBankAccount(importSettings, iban, list.bankAccount());
  // "Jäsenmaksut" proposes the account the members' money came to.
  if (!list.statement().account.empty()) {
    settings.write(kImportSettingsSection, kLastStatementIbanKey, list.statement().account);
  }
  // The register is written only when recordPayments added something, and then at once, not with
  // the book's next save.
  const std::size_t paymentsBefore = memberRegister.payments.size();
  members::recordPayments(memberRegister, list.chosenRows());
  if (memberRegister.payments.size() != paymentsBefore) {
    if (const Result<> kept = writeMembersOfBook(book.filePath, memberRegister); !kept) {
      // The receipts are in the book; the fees show open until they are marked again.
      platform::showRefusal(shell.mainWindow, kept.refusal());
    }
  }
  std::string done = importedReceiptsLine(firstNumber, added.value());
  if (const auto closing = compareClosingBalance(book, list.statement(), list.bankAccount())) {
    done += "\n\n" + closingBalanceLine(*closing);
  }
  shell.mainWindow.messageBox(done, kCaption, MessageIcon::Information,
                              platform::MessageButtons::Ok);
  // The rules and the statement go into the companion with the book's next save.
  shell.state.companion.contents.rulesText = formatImportRules(learnt);
  // Slots start at 1, hence the inclusive end. The copies go in slot order, so position 0 is
  // receipt firstNumber.
  std::vector<Kirjaus> receipts;
  for (int slot = firstNumber; slot <= book.receiptCount(); ++slot) {
    receipts.push_back(book.receipts[slot]);
  }
  recordImport(shell.state.companion,
               importedStatement(file->path, bytes, list.statement(), list.bankAccount()),
               std::move(receipts), changeStampNow(),
               importDocuments(file->path, bytes, list.chosenDocuments()));
  shell.bookChanged();
}

}  // namespace tilivakka
