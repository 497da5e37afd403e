#include "app/commands/import_command.h"

#include <system_error>

#include "app/shared/batch_output.h"
#include "app/shared/member_register_file.h"
#include "bankimport/camt_statement.h"
#include "bankimport/import_rules.h"
#include "bankimport/statement_import.h"
#include "file/book_file.h"
#include "members/fee_matching.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr const char* kCaption = "Tiliotteen tuonti";
void write(std::FILE* stream, const std::string& windows1252) {
  const std::string text = windows1252ToUtf8(windows1252) + "\n";
  std::fwrite(text.data(), 1, text.size(), stream);
}

void refuse(platform::Window& console, std::string text, std::string caption = kCaption) {
  platform::showRefusal(console, Refusal{std::move(text), std::move(caption), MessageIcon::Stop});
}

std::string describedRow(const ImportRow& row) {
  return rowProblemText(
      row.row.number, row.row.line,
      formatDate(row.date) + "  " + formatMoney(row.row.amount) + "  " + row.text);
}

Result<Statement> readStatement(const ImportOptions& options, const ImportSettings& settings,
                                std::string_view bytes, bool& unknownColumns) {
  if (looksLikeXml(bytes)) return readCamtStatement(bytes);
  std::optional<CsvFormat> format;
  if (options.csvColumns) {
    format = CsvFormat{*options.csvColumns, 0, 0};
  } else {
    format = rememberedCsvFormat(settings, bytes);
  }
  if (!format) {
    unknownColumns = true;
    return statementRefusal(
        "CSV-tiedoston sarakkeita ei tunneta: anna ne valitsimella --csv-columns, esimerkiksi "
        "--csv-columns date=1,amount=2,party=3,message=4.");
  }
  if (options.csvSeparator != 0) format->separator = options.csvSeparator;
  if (options.csvDecimal != 0) format->decimal = options.csvDecimal;
  return readCsvStatement(bytes, *format);
}

}  // namespace

int runImport(const ImportOptions& options, const ImportSettings& settings,
              platform::Window& console, std::FILE* report) {
  FileBytes file;
  if (!readStatementFile(options.statementPath, file)) {
    refuse(console, "Tiliotetta ei voi lukea.", utf8ToWindows1252Lossy(options.statementPath));
    return 2;
  }
  Book book;
  if (const BookFileRead read = readBookFile(book, options.bookPath); !read) {
    platform::showRefusal(console, read.refusal());
    return 2;
  }
  const Result<ImportRules> rules = readImportRules(
      options.rulesPath.empty() ? rulesPathFor(options.bookPath) : options.rulesPath);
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
  if (const Result<void> bank = checkBankAccount(book, options.bankAccount); !bank) {
    platform::showRefusal(console, bank.refusal());
    return 1;
  }
  if (options.defaultAccount != 0 && findAccount(book, options.defaultAccount) == nullptr) {
    refuse(console, std::string("Oletustiliä "_w) + std::to_string(options.defaultAccount) +
                        " ei ole tilikartassa.");
    return 1;
  }
  Result<members::MemberRegister> memberRegister = readMembersOfBook(options.bookPath);
  if (!memberRegister) {
    platform::showRefusal(console, memberRegister.refusal());
    return 2;
  }
  const std::vector<ImportRow> rows = importRows(
      book, statement.value(), options.bankAccount, rules.value(), options.defaultAccount,
      members::knownPayments(memberRegister.value(), book, statement.value()));
  // The rows that cannot come in are told and left out, as the window leaves them unchosen.
  for (const RowProblem& problem : statement.value().problems) {
    write(stderr, "Ohitettu: " + problem.text);
  }
  std::vector<ImportRow> chosen;
  std::vector<const ImportRow*> withoutAccount;
  for (const ImportRow& row : rows) {
    if (!row.problem.empty()) {
      write(stderr, "Ohitettu: " + row.problem);
    } else if (row.duplicate) {
      write(stderr, "Ohitettu, on jo kirjanpidossa: " + describedRow(row));
    } else if (row.account == 0) {
      withoutAccount.push_back(&row);
    } else {
      chosen.push_back(row);
    }
  }
  if (!withoutAccount.empty()) {
    write(stderr, std::string("Näillä tapahtumilla ei ole vastatiliä; anna niille sääntö "_w
                              "(--rules) tai oletustili (--default-account). Mitään ei "_w
                              "tuotu:"_w));
    for (const ImportRow* row : withoutAccount) write(stderr, "  " + describedRow(*row));
    return 1;
  }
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
  const std::size_t paid = memberRegister.value().payments.size() - paymentsBefore;
  if (paid > 0 && !writesToStandardOutput(options.output)) {
    if (const Result<> kept = writeMembersOfBook(options.output, memberRegister.value()); !kept) {
      platform::showRefusal(console, kept.refusal());
      return 1;
    }
  }
  if (!writeBatchOutput(options.output, formatBookFile(book, BookFileContent::WholeBook))) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(options.output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  for (int k = 0; k < added.value(); ++k) {
    const Kirjaus& receipt = book.receipts[firstNumber + k];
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
  return 0;
}

}  // namespace tilivakka
