/*
 * Turns the rows that the report builders make from a book into CSV text, one function per report.
 * Each function writes its titles, then walks the rows and emits every one as a chain of CsvWriter
 * calls closed by endRow(), and finally moves the finished text out of its local writer. Figures
 * and totals are taken from the report rows as they stand; nothing is added up here. Fields go by
 * position alone, so empty() holds the place of a column that a kind of row has no value for.
 */
#include "export/report_csv.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "model/windows1252.h"
#include "reports/chart_of_accounts_report.h"
#include "reports/general_ledger_report.h"
#include "reports/income_statement_report.h"
#include "reports/journal_report.h"
#include "reports/two_section_statement.h"

namespace tilivakka {
namespace {

// The titles fix the number and order of columns, but nothing compares later rows with them: a
// title added here needs a field or an empty() in every row of that report.
void titles(CsvWriter& csv, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) csv.text(name);
  csv.endRow();
}

// A label as the statements print it, without the blanks that place it and the colon after it:
// "  VASTAAVAA yhteensä:" is "VASTAAVAA yhteensä".
std::string_view labelText(std::string_view label) {
  const std::size_t first = label.find_first_not_of(' ');
  // A label of blanks only ends here, since remove_prefix(npos) would be undefined.
  if (first == std::string_view::npos) return {};
  label.remove_prefix(first);
  // Trailing blanks go before the colon is looked for, so "Tase: " also becomes "Tase". Only one
  // colon is dropped.
  label = label.substr(0, label.find_last_not_of(' ') + 1);
  if (label.ends_with(':')) label.remove_suffix(1);
  return label;
}

std::string_view typeText(std::int16_t type) {
  if (type == static_cast<std::int16_t>(AccountType::Sum)) return "Summatili";
  return accountTypeName(type);
}

// Each row fills the four columns of statementTitles. A section without accounts still gets its
// heading and total rows.
void statementSection(CsvWriter& csv, const StatementSectionRows& section) {
  csv.text("Otsikko").empty().text(labelText(section.label)).empty().endRow();
  for (const StatementRow& row : section.rows) {
    csv.text("Tili").number(row.number).text(row.name).amount(row.amount).endRow();
  }
  csv.text("Yhteensä"_w).empty().text(labelText(section.totalLabel)).amount(section.total).endRow();
}

void statementTitles(CsvWriter& csv) {
  titles(csv, {"Rivi", "Tili", "Tilin nimi", "Tilin saldo"});
}

}  // namespace

std::string chartOfAccountsCsv(const Book& book) {
  CsvWriter csv;
  titles(csv, {"Tili", "Tilin nimi", "Tyyppi", "Alkusaldo debet", "Alkusaldo kredit",
               "Loppusaldo debet", "Loppusaldo kredit"});
  // The type is looked up in the book by row index, so sorting or filtering these rows first would
  // pair accounts with the wrong types.
  const std::vector<ChartOfAccountsRow> rows = chartOfAccountsRows(book);
  // The rows are the accounts in table order, so slot i + 1 holds the account of row i.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChartOfAccountsRow& row = rows[i];
    csv.number(row.number)
        .text(row.name)
        .text(typeText(book.accounts[static_cast<int>(i) + 1].type))
        .amount(row.openingDebit)
        .amount(row.openingCredit)
        .amount(row.balanceDebit)
        .amount(row.balanceCredit)
        .endRow();
  }
  // The rvalue overload of csv() hands over the buffer; on a plain csv it would be copied.
  return std::move(csv).csv();
}

std::string journalCsv(const Book& book) {
  CsvWriter csv;
  titles(csv, {"Rivi", "Tosite", "Päiväys"_w, "Selitys", "Tili", "Tilin nimi", "Debet", "Kredit"});
  for (const JournalEntry& entry : journalEntries(book)) {
    csv.text("Tosite").number(entry.receiptNumber).date(entry.date).text(entry.text);
    // Four fields above and four empty ones here make up the eight columns.
    csv.empty().empty().empty().empty().endRow();
    for (const JournalLine& line : entry.lines) {
      csv.text("Vienti").number(entry.receiptNumber).date(entry.date).empty();
      csv.number(line.account).text(line.accountName).amount(line.debit).amount(line.credit);
      csv.endRow();
    }
    csv.text("Yhteensä"_w).number(entry.receiptNumber).date(entry.date).empty().empty().empty();
    csv.amount(entry.debitTotal).amount(entry.creditTotal).endRow();
  }
  return std::move(csv).csv();
}

std::string generalLedgerCsv(const Book& book) {
  CsvWriter csv;
  titles(csv, {"Rivi", "Tili", "Tilin nimi", "Tosite", "Päiväys"_w, "Selitys", "Debet", "Kredit"});
  for (const LedgerBlock& block : generalLedgerBlocks(book)) {
    // Begins a row with its first three fields and returns the writer, so the caller must add the
    // other five and end the row.
    const auto account = [&](std::string_view kind) -> CsvWriter& {
      return csv.text(kind).number(block.number).text(block.name);
    };
    account("Alkusaldo").empty().empty().empty();
    csv.amount(block.openingDebit).amount(block.openingCredit).endRow();
    for (const LedgerPosting& posting : block.postings) {
      account("Vienti").number(posting.receiptNumber).date(posting.date).text(posting.text);
      csv.amount(posting.debit).amount(posting.credit).endRow();
    }
    account("Yhteensä"_w).empty().empty().empty();
    csv.amount(block.debitTotal).amount(block.creditTotal).endRow();
    // The closing balance on its side only, as printed: a sum of the column is then the sum of
    // the balances on that side.
    account("Loppusaldo").empty().empty().empty();
    // Both branches write two fields: 500 cents end the row as "5,00;" on debit and ";5,00" on
    // credit.
    if (block.closesOnDebit()) {
      csv.amount(block.closingDebit).empty();
    } else {
      csv.empty().amount(block.closingCredit);
    }
    csv.endRow();
  }
  return std::move(csv).csv();
}

std::string incomeStatementCsv(const Book& book) {
  const IncomeStatement statement = incomeStatement(book);
  CsvWriter csv;
  statementTitles(csv);
  statementSection(csv, statement.income);
  statementSection(csv, statement.expenses);
  // Tests whether there is a result, not its value: a result of 0 still gets its row.
  if (statement.result) {
    csv.text("Tulos").empty().text("TILIKAUDEN TULOS").amount(*statement.result).endRow();
  }
  return std::move(csv).csv();
}

std::string balanceSheetCsv(const Book& book, BalanceSheet which) {
  // The choice of sheet only affects which rows are fetched; the layout is the same for both.
  const BalanceSheetRows sheet = balanceSheetRows(book, which);
  CsvWriter csv;
  statementTitles(csv);
  statementSection(csv, sheet.assets);
  statementSection(csv, sheet.liabilities);
  return std::move(csv).csv();
}

std::string receiptListCsv(const Book& book) {
  CsvWriter csv;
  titles(csv,
         {"Tosite", "Numero", "Päiväys"_w, "Selitys", "Tili", "Tilin nimi", "Debet", "Kredit"});
  const std::vector<JournalEntry> entries = journalEntries(book);
  // The entries are the receipts in table order, so slot i + 1 holds the receipt of entry i.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& entry = entries[i];
    // Writes the first four of eight columns, repeated for each posting line so that a row still
    // names its receipt after sorting or filtering.
    const auto receipt = [&]() -> CsvWriter& {
      return csv.number(entry.receiptNumber)
          .number(book.receipts[static_cast<int>(i) + 1].entryNumber)
          .date(entry.date)
          .text(entry.text);
    };
    for (const JournalLine& line : entry.lines) {
      receipt().number(line.account).text(line.accountName);
      csv.amount(line.debit).amount(line.credit).endRow();
    }
    // Runs only when the loop above wrote nothing; four empty fields stand in for the account and
    // amounts.
    if (entry.lines.empty()) receipt().empty().empty().empty().empty().endRow();
  }
  return std::move(csv).csv();
}

}  // namespace tilivakka
