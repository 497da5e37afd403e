/*
 * Makes a new book out of an old one and a bank statement. The book, the accounts, the statement,
 * the rules and the members' register are read and checked first; each statement row is then
 * chosen, skipped with a message or found to lack an account. The chosen rows become receipts in
 * memory, and only after that are files written: the members' register, the book, its companion
 * and the documents. The receipts and the balance comparisons are reported last, and a differing
 * balance shows in the exit code.
 */
#include "app/commands/import_command.h"

#include <optional>
#include <system_error>

#include "app/shared/batch_output.h"
#include "app/shared/book_companion.h"
#include "app/shared/import_settings.h"
#include "app/shared/member_register_file.h"
#include "app/shared/read_failure_text.h"
#include "bankimport/camt_statement.h"
#include "bankimport/csv_format_form.h"
#include "bankimport/import_rules.h"
#include "bankimport/statement_balances.h"
#include "bankimport/statement_import.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "file/book_file.h"
#include "file/sha256.h"
#include "members/fee_matching.h"
#include "model/account_slots.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr const char* kCaption = "Tiliotteen tuonti";
// Messages are Windows-1252 inside the program; the streams get UTF-8, one line a call.
void write(std::FILE* stream, const std::string& windows1252) {
  const std::string text = windows1252ToUtf8(windows1252) + "\n";
  std::fwrite(text.data(), 1, text.size(), stream);
}

void refuse(platform::Window& console, std::string text, std::string caption = kCaption) {
  platform::showRefusal(console, Refusal{std::move(text), std::move(caption), MessageIcon::Stop});
}

// Gives number, line, date, amount and text, so that the user can find the row in the statement.
std::string describedRow(const ImportRow& row) {
  return rowProblemText(
      row.row.number, row.row.line,
      formatDate(row.date) + "  " + formatMoney(row.row.amount) + "  " + row.text);
}

// Sets unknownColumns to true when the columns are at fault and never back to false, so the caller
// starts it as false. It lets runImport tell a mapping the user can correct (exit 1) from a file
// that cannot be read (exit 2).
Result<Statement> readStatement(const ImportOptions& options, const ImportSettings& settings,
                                std::string_view bytes, bool& unknownColumns) {
  if (looksLikeXml(bytes)) return readCamtStatement(bytes);
  std::optional<CsvFormat> format;
  // Columns given by the user win over the remembered mapping, and that wins over a proposed one.
  // The two zeros leave separator and decimal mark to detection.
  if (options.csvColumns) {
    format = CsvFormat{*options.csvColumns, 0, 0};
  } else {
    format = rememberedCsvFormat(settings, bytes);
  }
  // A header the window would recognise needs no columns given, as it needs no question there.
  if (!format) {
    const CsvFormat proposed = proposeCsvFormat(bytes);
    // A proposal is taken only when it passes the check against these bytes; otherwise the user is
    // asked for the columns.
    if (checkCsvFormat(bytes, proposed)) format = proposed;
  }
  if (!format) {
    unknownColumns = true;
    return statementRefusal(
        "CSV-tiedoston sarakkeita ei tunneta: anna ne valitsimella --csv-columns, esimerkiksi "
        "--csv-columns date=1,amount=2,party=3,message=4.");
  }
  // Applied after the format is found, wherever it came from, so a given separator or decimal mark
  // also overrides a remembered one.
  if (options.csvSeparator != 0) format->separator = options.csvSeparator;
  if (options.csvDecimal != 0) format->decimal = options.csvDecimal;
  Result<Statement> read = readCsvStatement(bytes, *format);
  if (!read) return read;
  // A file can parse and still yield too few rows. The mapping is then blamed, which makes it exit
  // 1, whereas a refusal from readCsvStatement above leaves the flag alone and exits with 2.
  if (const Result<void> rowsRead = checkCsvRowsRead(read.value()); !rowsRead) {
    unknownColumns = true;
    return rowsRead.refusal();
  }
  return read;
}

// The new book keeps the documents of the book it was made from (its receipts keep their
// identities): their records, and the folder's files beside it.
std::optional<Refusal> carryDocuments(const ImportOptions& options, CompanionStore& output,
                                      std::time_t now) {
  // A book without a companion has no document records to carry, which is no failure.
  if (!companionIsThere(options.bookPath)) return std::nullopt;
  CompanionOpening input =
      openCompanion(companionPathOf(options.bookPath), CompanionAccess::ReadOnly, now);
  if (!input.store) return std::nullopt;  // told when the book's companion was read
  Result<DocumentRecords> records = readDocumentRecords(*input.store);
  if (!records) return records.refusal();
  if (records.value().documents.empty()) return std::nullopt;
  // The records go in as one transaction before the folder is handled, and a refusal here returns
  // with the folder untouched.
  const Result<> written = output.transaction(
      [&](CompanionStore& store) { return writeDocumentRecords(store, records.value()); });
  if (!written) return written.refusal();
  const Result<> folder =
      carryDocumentFolder(documentFolderOf(options.bookPath), documentFolderOf(options.output));
  if (!folder) return folder.refusal();
  return std::nullopt;
}

// The documents of the book, and the statement file as a document of every receipt made from
// it.
void keepStatementWithReceipts(const ImportOptions& options, const Book& book,
                               const CompanionSession& companion, int firstSlot, int count,
                               const ChangeStamp& stamp, platform::Window& console) {
  // Identities are looked up by receipt position below, so their count must equal the book's
  // receipt count. On a mismatch the whole step is skipped, rather than tie the statement to the
  // wrong receipts or read past the end.
  if (companion.identities.size() != static_cast<std::size_t>(book.receiptCount())) return;
  // Needs the companion that writeCompanion has just made in runImport, hence Existing. If it does
  // not open, or opens read-only, the step ends without a message.
  CompanionOpening opening =
      openCompanion(companionPathOf(options.output), CompanionAccess::Existing,
                    static_cast<std::time_t>(stamp.time));
  if (!opening.store || opening.store->readOnly()) return;
  // A refusal is told, but the statement is still attached to the new receipts.
  if (const std::optional<Refusal> carried =
          carryDocuments(options, *opening.store, static_cast<std::time_t>(stamp.time))) {
    platform::showRefusal(console, *carried);
  }
  // Tested after the carrying, so a run that added no receipts still takes the old book's
  // documents along.
  if (count == 0) return;
  std::vector<ReceiptOfDocuments> receipts;
  // Receipt slots count from 1 and identities from 0: with firstSlot 41 and count 3, slots 41 to
  // 43 take identities 40 to 42.
  for (int slot = firstSlot; slot < firstSlot + count; ++slot) {
    receipts.push_back({companion.identities[static_cast<std::size_t>(slot - 1)],
                        "Kuitti " + std::to_string(book.receipts[slot].receiptNumber)});
  }
  const Result<AttachOutcome> kept =
      attachToReceipts(*opening.store, documentFolderOf(options.output), receipts,
                       options.statementPath, stamp, nullptr, FileReading::Mapped);
  if (!kept) platform::showRefusal(console, kept.refusal());
}

}  // namespace

// Until the new receipts have been added everything happens in memory, so each return before that
// leaves the output path untouched.
int runImport(const ImportOptions& options, const ImportSettings& settings,
              platform::Window& console, std::FILE* report) {
  Book book;
  std::string bookSha256;
  // The hash taken with the read goes to readCompanion together with the book.
  if (const BookFileRead read =
          readBookFile(book, options.bookPath, FileReading::Copied, &bookSha256);
      !read) {
    Refusal refusal = read.refusal();
    refusal.text += "\n" + bookReadFailureText(options.bookPath, read.error());
    platform::showRefusal(console, refusal);
    return 2;
  }
  // The accounts are the user's choice: told at once, before the statement is read.
  if (const Result<void> bank = checkBankAccount(book, options.bankAccount); !bank) {
    platform::showRefusal(console, bank.refusal());
    return 1;
  }
  // 0 means that no default account was given, so there is nothing to check.
  if (options.defaultAccount != 0) {
    const AccountSlots slots(book);
    const Result<void> counter =
        checkCounterAccount(book, slots, options.defaultAccount, options.bankAccount);
    if (!counter) {
      // One check, two messages: an account missing from the chart is named by its number, any
      // other reason is quoted from the refusal.
      refuse(console, findAccount(book, options.defaultAccount) == nullptr
                          ? std::string("Oletustiliä "_w) + std::to_string(options.defaultAccount) +
                                " ei ole tilikartassa."
                          : "Oletustili ei kelpaa: " + counter.refusal().text);
      return 64;
    }
  }
  // Holds the statement's bytes to the end of the run: they are parsed first and handed to
  // importedStatement once the book is written.
  FileBytes file;
  if (!readStatementFile(options.statementPath, file)) {
    refuse(console,
           "Tiliotetta ei voi lukea.\n" +
               fileReadFailureText(options.statementPath, kLargestStatementBytes),
           utf8ToWindows1252Lossy(options.statementPath));
    return 2;
  }
  // One moment serves the whole run: reading the companion, recording the import and attaching the
  // statement share this stamp.
  const ChangeStamp stamp = changeStampNow();
  CompanionSession companion;
  // A message from the companion is told but does not stop the import, which goes on with what the
  // session holds.
  if (const auto message = readCompanion(companion, book, options.bookPath, bookSha256, stamp,
                                         CompanionAccess::ReadOnly)) {
    platform::showRefusal(console, *message);
  }
  // The rules of the book's companion (or of its rules file, until it has one), or of the
  // text file the user names.
  const Result<ImportRules> rules = !options.rulesPath.empty() ? readImportRules(options.rulesPath)
                                    : companion.contents.rulesText.empty()
                                        ? Result<ImportRules>(ImportRules{})
                                        : parseImportRules(companion.contents.rulesText);

  // Rules that cannot be read stop the run, whereas empty rules text in the companion simply
  // counts as no rules.
  if (!rules) {
    platform::showRefusal(console, rules.refusal());
    return 2;
  }
  bool unknownColumns = false;
  const Result<Statement> statement = readStatement(options, settings, file.view(), unknownColumns);
  if (!statement) {
    platform::showRefusal(console, statement.refusal());
    return unknownColumns ? 1 : 2;
  }
  Result<members::MemberRegister> memberRegister = readMembersOfBook(options.bookPath);
  if (!memberRegister) {
    platform::showRefusal(console, memberRegister.refusal());
    return 2;
  }
  // The accounts come from the rules, the default account and the member payments recognised in
  // the statement; a row that none of them settles keeps account 0.
  const std::vector<ImportRow> rows = importRows(
      book, statement.value(), options.bankAccount, rules.value(), options.defaultAccount,
      members::knownPayments(memberRegister.value(), book, statement.value()));
  // The rows that cannot come in are told and left out, as the window leaves them unchosen.
  for (const RowProblem& problem : statement.value().problems) {
    write(stderr, "Ohitettu: " + problem.text);
  }
  std::vector<ImportRow> chosen;
  // Points into rows, which is const and outlives it. The chosen rows are copies, since they are
  // passed on as a list of their own.
  std::vector<const ImportRow*> withoutAccount;
  for (const ImportRow& row : rows) {
    // A note alone does not exclude a row: it is told, and the row goes on through the tests
    // below.
    if (!row.note.empty() && row.problem.empty()) write(stderr, "Huomautus: " + row.note);
    if (!row.problem.empty()) {
      // The order matters. The period is tested before duplicates, so includeMatches cannot bring
      // in a row from outside it, and the account is tested last, so a row skipped anyway never
      // stops the import for want of one.
      write(stderr, "Ohitettu: " + row.problem);
    } else if (row.outsidePeriod) {
      write(stderr, "Ohitettu, tilikauden ulkopuolella: " + describedRow(row));
    } else if (row.duplicate && !options.includeMatches) {
      write(stderr, (row.possibleMatch.empty()
                         ? std::string("Ohitettu, on jo kirjanpidossa: ")
                         : "Ohitettu, mahdollisesti jo kirjattu (" + row.possibleMatch + "): ") +
                        describedRow(row));
    } else if (row.account == 0) {
      withoutAccount.push_back(&row);
    } else {
      chosen.push_back(row);
    }
  }
  // One row without an account stops everything: with 30 rows chosen and 1 lacking an account,
  // nothing is added and the exit code is 1.
  if (!withoutAccount.empty()) {
    write(stderr, std::string("Näillä tapahtumilla ei ole vastatiliä; anna niille sääntö "_w
                              "(--rules) tai oletustili (--default-account). Mitään ei "_w
                              "tuotu:"_w));
    for (const ImportRow* row : withoutAccount) write(stderr, "  " + describedRow(*row));
    return 1;
  }
  // Compared before addReceipts, while the book still lacks the statement's own receipts.
  const std::optional<BalanceComparison> opening =
      compareOpeningBalance(book, statement.value(), options.bankAccount);
  // The slot of the first new receipt, taken before adding: a book of 120 receipts gives 121, and
  // 5 added receipts fill 121 to 125.
  const int firstNumber = book.receiptCount() + 1;
  const Result<int> added = addReceipts(book, options.bankAccount, chosen);
  if (!added) {
    platform::showRefusal(console, added.refusal());
    return 1;
  }
  // The members' register goes beside the new book with the fees its receipts paid, so that
  // the new book shows them paid; first, since a payment without its receipt pays nothing.
  const std::size_t paymentsBefore = memberRegister.value().payments.size();
  members::recordPayments(memberRegister.value(), chosen);
  // Counted by growth: 12 payments before and 15 after make 3 paid fees.
  const std::size_t paid = memberRegister.value().payments.size() - paymentsBefore;
  // Without a new payment no register is written here, and standard output has no place beside it
  // for one.
  if (paid > 0 && !writesToStandardOutput(options.output)) {
    if (const Result<> kept = writeMembersOfBook(options.output, memberRegister.value()); !kept) {
      platform::showRefusal(console, kept.refusal());
      return 1;
    }
  }
  // Kept in a variable because the same bytes are written to the output and hashed for the
  // companion, so the hash describes exactly the file on disk.
  const std::string bytes = formatBookFile(book, BookFileContent::WholeBook);
  if (!writeBatchOutput(options.output, bytes)) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(options.output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  if (companionGoesBeside(options.output, options.bookPath)) {
    std::vector<Kirjaus> receipts;
    // Copies just the receipts of this run, slots firstNumber to firstNumber + added - 1, into the
    // import's record.
    for (int k = 0; k < added.value(); ++k) receipts.push_back(book.receipts[firstNumber + k]);
    recordImport(companion,
                 importedStatement(options.statementPath, file.view(), statement.value(),
                                   options.bankAccount),
                 std::move(receipts), stamp);
    // The new book's companion has the members' payments already: only this run's values go
    // into it, never a copy of the book's companion over them.
    companion.keepAsItIs = false;
    companion.path.clear();
    // The book is written; a companion that is not is told of, and the exit code stays.
    if (const auto message =
            writeCompanion(companion, book, options.output, sha256Hex(bytes), stamp)) {
      platform::showRefusal(console, *message);
    }
    // Runs even when writeCompanion gave a message; the function itself finds out whether there is
    // a store to write to.
    keepStatementWithReceipts(options, book, companion, firstNumber, added.value(), stamp, console);
  }
  for (int k = 0; k < added.value(); ++k) {
    const Kirjaus& receipt = book.receipts[firstNumber + k];
    // Receipt firstNumber + k is paired with chosen row k, which holds as long as addReceipts adds
    // the rows in their order. The amount and the counter-account are taken from the row.
    const ImportRow& row = chosen[static_cast<std::size_t>(k)];
    write(report, "Kuitti " + std::to_string(receipt.receiptNumber) + "  " +
                      formatDate(receipt.date) + "  " + formatMoney(row.row.amount) + "  " +
                      std::to_string(options.bankAccount) + "/" + std::to_string(row.account) +
                      "  " + receipt.text.str());
  }
  write(report, std::string("Tuotu ") + std::to_string(added.value()) + " kuittia.");
  if (paid > 0) {
    write(report,
          std::string("Jäsenmaksuja merkitty maksetuiksi: "_w) + std::to_string(paid) + ".");
  }
  // The balances are told after the receipts, the closing one with them in the book.
  const std::optional<BalanceComparison> closing =
      compareClosingBalance(book, statement.value(), options.bankAccount);
  if (const std::string balances = statementBalancesLine(statement.value()); !balances.empty()) {
    write(report, balances);
  }
  if (opening) write(report, openingBalanceLine(*opening));
  if (closing) write(report, closingBalanceLine(*closing));
  // A balance that could not be compared is no difference: 3 needs a comparison that was made and
  // disagrees, and the book stays written.
  const bool differs = (opening && !opening->agrees()) || (closing && !closing->agrees());
  return differs ? 3 : 0;
}

}  // namespace tilivakka
