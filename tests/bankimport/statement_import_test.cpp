/*
 * Follows a camt.053 statement from its XML to receipts in the book. The XML is read into
 * transactions, importRows gives each one a receipt text, a date, a counter account and a
 * duplicate mark, and addReceipts then stores all the rows or none. The main check enters the same
 * rows through the receipt dialog and wants an identical book file. Other cases cover where a
 * suggested account comes from, what makes a row unfit, how the text is cut, and how chosen
 * accounts are taught to the rules for the next import.
 */
#include "bankimport/statement_import.h"

#include <gtest/gtest.h>

#include "bankimport/camt_statement.h"
#include "bankimport/statement_printing.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "receipts/receipt_dialog.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

// Has to be an asset account in the chart below, since addReceipts refuses any other kind as the
// bank's side.
constexpr std::int16_t kBank = 1910;

// A month of the treasurer's statement: a member fee in, an invoice out, the bank's fee, and a
// payer whose name and message run past what a receipt's text holds.
const std::string kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08"><BkToCstmrStmt><Stmt>
<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>Matti Meikäläinen</Nm></Pty></Dbtr></RltdPties>
<RmtInf><Strd><CdtrRefInf><Ref>1232</Ref></CdtrRefInf></Strd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">1234.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-01-07</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Cdtr><Pty><Nm>Sähkö Oy</Nm></Pty></Cdtr></RltdPties>
<RmtInf><Ustrd>Lasku 4411 tammikuu</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">3.90</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-01-31</Dt></BookgDt>
<AddtlNtryInf>PALVELUMAKSU</AddtlNtryInf></Ntry>
<Ntry><Amt Ccy="EUR">100</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-31</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>Łukasz Wiśniewski-Kowalczyk</Nm></Pty></Dbtr></RltdPties>
<RmtInf><Ustrd>Kevään kurssimaksu ja tarvikkeet</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";

// ASSERT macros can't be used in a function that returns a value, so a failed read is recorded
// with EXPECT and an empty statement is returned. Callers that index into the rows count on the
// read having worked.
Statement statementOf(const std::string& bytes) {
  Result<Statement> read = readCamtStatement(bytes);
  EXPECT_TRUE(read) << read.refusal().text;
  return read ? std::move(read.value()) : Statement{};
}

// The refusals further down depend on what this chart leaves out: 1234, 7777 and 8888 must stay
// unused. Accounts 1000 and 1910 are its only asset accounts, which the list of bank account
// choices relies on.
void addChart(Book& book) {
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1000, AccountType::Asset, "Kassa");
  addAccount(book, kBank, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 3500, AccountType::Income, "Kurssit");
  addAccount(book, 4100, AccountType::Expense, "Sähkö");
  addAccount(book, 4900, AccountType::Expense, "Pankkikulut");
  addAccount(book, 9000, AccountType::Sum, "Summa", 0, 0, 1000, 3999);
}

// Teaches one account for each row of the statement, so that importRows can fill in all four
// without a default. The rows are told apart by counterparty: the bank's fee has none and goes to
// 4900, and the payer left over goes to 3500. Testing for a plain "S" avoids the letter ä and with
// it the question of encoding.
ImportRules learntRules() {
  ImportRules rules;
  for (const BankTransaction& row : statementOf(kStatement).rows) {
    const std::int16_t account = row.counterparty.starts_with("Matti") ? 3000
                                 : row.counterparty.starts_with("S")   ? 4100
                                 : row.counterparty.empty()            ? 4900
                                                                       : 3500;
    rules.learn(row, account);
  }
  return rules;
}

class ReceiptsFromStatement : public testing::ShellTest {
 protected:
  ReceiptsFromStatement() {
    addChart(book());
    addReceipt(book(), {{1000, 5000}, {3000, 0, 5000}}, "Aiempi kuitti", packDate(2, 1, 2026));
    // Adding the chart and the receipt may have touched these flags. They are set to the state of
    // a saved, calculated book so that a later change in them can only come from the import or the
    // dialog.
    book().modified = false;
    book().balancesCalculated = true;
  }

  // What the treasurer would type into "Uusi kuitti" for the row.
  void typeIntoTheDialog(const ImportRow& row) {
    // The dialog has separate debit and credit fields, so the sign is taken off the amount and
    // decides the side instead. Money in debits the bank and credits the counter account; money
    // out does the reverse. The invoice of -123450 is thus typed as a credit of 1234,50 on the
    // bank's line and a debit on the second.
    const std::string amount = formatMoney(row.row.amount < 0 ? -row.row.amount : row.row.amount);
    const bool in = row.row.amount > 0;
    // The script must be registered before openReceiptDialog is called below, because it is what
    // answers the dialog once that opens.
    platform.expectDialog(ids::kReceiptDialog, [&](platform::DialogDriver& d) {
      // The row's text is held in Windows-1252, while the driver types UTF-8.
      d.type(ids::kReceiptText, windows1252ToUtf8(row.text));
      d.type(ids::kReceiptDate, formatCalendarDate(row.row.bookingDate));
      d.type(ids::kReceiptLineAccount, std::to_string(kBank));
      d.type(ids::kReceiptLineDebit, in ? amount : "");
      d.type(ids::kReceiptLineCredit, in ? "" : amount);
      d.type(ids::kReceiptLineAccount + 1, std::to_string(row.account));
      d.type(ids::kReceiptLineDebit + 1, in ? "" : amount);
      d.type(ids::kReceiptLineCredit + 1, in ? amount : "");
      d.click(ids::kReceiptOk);
      // If the dialog refused the input it would stay open after OK, and the row's text then shows
      // which entry was at fault.
      EXPECT_TRUE(d.ended()) << row.text;
    });
    Shell shell = procedure.shell();
    openReceiptDialog(shell, EditorMode::Enter, 0);
  }

  // Lives as long as the fixture, so the amounts are formatted and read back by the dialog with
  // the same separator.
  testing::DecimalSeparatorScope comma{','};
};

TEST_F(ReceiptsFromStatement, AreStoredExactlyAsTheReceiptDialogStoresThem) {
  // Copied before anything is added, so both ways start from the same book with one receipt.
  Book imported = book();
  const std::vector<ImportRow> rows =
      importRows(imported, statementOf(kStatement), kBank, learntRules());
  ASSERT_EQ(rows.size(), 4u);
  const Result<int> added = addReceipts(imported, kBank, rows);
  ASSERT_TRUE(added) << added.refusal().text;
  EXPECT_EQ(added.value(), 4);

  for (const ImportRow& row : rows) typeIntoTheDialog(row);

  // Comparing the whole formatted file catches a difference in any field that is written out,
  // numbering included, without naming each field here.
  EXPECT_EQ(formatBookFile(imported, BookFileContent::WholeBook),
            formatBookFile(book(), BookFileContent::WholeBook));
  EXPECT_EQ(imported.modified, book().modified);
  EXPECT_TRUE(imported.modified);
  EXPECT_FALSE(imported.balancesCalculated);
  EXPECT_FALSE(book().balancesCalculated);
  EXPECT_GT(imported.storedChanges, 0u);
  // What the receipts hold, as the file shows them.
  const Kirjaus& fee = imported.receipts[2];
  // The receipt added by the fixture is number 1, so the first imported row becomes number 2 and
  // is found at index 2.
  EXPECT_EQ(fee.entryNumber, 2);
  EXPECT_EQ(fee.receiptNumber, 2);
  // This payment has no message, so its reference 1232 follows the payer's name.
  EXPECT_EQ(fee.text, ansi("Matti Meikäläinen 1232"));
  EXPECT_EQ(fee.date, packDate(5, 1, 2026));
  EXPECT_EQ(fee.account, (std::array<std::int16_t, 4>{kBank, 3000, 0, 0}));
  EXPECT_EQ(fee.debit, (std::array<Money, 4>{2500, 0, 0, 0}));
  EXPECT_EQ(fee.credit, (std::array<Money, 4>{0, 2500, 0, 0}));
  const Kirjaus& invoice = imported.receipts[3];
  EXPECT_EQ(invoice.debit, (std::array<Money, 4>{0, 123450, 0, 0}));
  EXPECT_EQ(invoice.credit, (std::array<Money, 4>{123450, 0, 0, 0}));
  EXPECT_EQ(imported.receipts[4].text, "PALVELUMAKSU");
  // Ł and ś don't exist in Windows-1252 and become L and s. The text is then cut at 49 characters,
  // which falls exactly after "ja" and drops "tarvikkeet".
  EXPECT_EQ(imported.receipts[5].text, ansi("Lukasz Wisniewski-Kowalczyk Kevään kurssimaksu ja"));
  EXPECT_EQ(imported.receipts[5].text.size(), kReceiptTextLength);
}

TEST(ImportRows, ShowTheSuggestionsTheDuplicatesAndWhatCannotComeIn) {
  Book book;
  addChart(book);
  // The fee is in the book already; the invoice's twins differ in amount or account.
  addReceipt(book, {{kBank, 2500}, {3000, 0, 2500}}, "Matti Meikäläinen 1232",
             packDate(5, 1, 2026));
  // Booked at 1234,00 where the statement has 1234,50, so the row is not a duplicate although
  // text, date and bank account agree.
  addReceipt(book, {{kBank, 0, 123400}, {4100, 123400}}, "Sähkö Oy Lasku 4411 tammikuu",
             packDate(7, 1, 2026));
  // Has the right amount but is paid from cash. A duplicate must be on the account the statement
  // is imported to.
  addReceipt(book, {{1000, 0, 123450}, {4100, 123450}}, "Sähkö Oy Lasku 4411 tammikuu",
             packDate(7, 1, 2026));
  ImportRules rules;
  rules.learn(statementOf(kStatement).rows[1], 4100);
  rules.learn(statementOf(kStatement).rows[2], 7777);  // an account the chart lacks
  // The last argument is the default account, used for rows that get no account from a rule or an
  // earlier receipt.
  const std::vector<ImportRow> rows = importRows(book, statementOf(kStatement), kBank, rules, 3500);
  ASSERT_EQ(rows.size(), 4u);
  // The first row has no rule of its own, yet an account taken from an earlier receipt is also
  // reported as Rule. The third has a rule, but 7777 is not in the chart, so it falls through to
  // the default just as the fourth does, which has no rule at all.
  const struct Expected {
    std::int16_t account;
    AccountSource source;
    bool duplicate;
  } expected[] = {
      {3000, AccountSource::Rule, true},  // its receipt in the book gives the account
      {4100, AccountSource::Rule, false},
      {3500, AccountSource::Default, false},
      {3500, AccountSource::Default, false},
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].account, expected[k].account) << k;
    EXPECT_EQ(rows[k].source, expected[k].source) << k;
    EXPECT_EQ(rows[k].duplicate, expected[k].duplicate) << k;
    EXPECT_EQ(rows[k].problem, "") << k;
  }
  // Without rules, the bill's twin on the bank account is still an earlier choice.
  const std::vector<ImportRow> unruled =
      importRows(book, statementOf(kStatement), kBank, ImportRules());
  EXPECT_EQ(unruled[1].account, 4100);
  EXPECT_EQ(unruled[1].suggestion, (Suggestion{4100, SuggestionGround::Earlier, 1}));
  // With no rule, no earlier receipt and no default account, the row is left without an account.
  EXPECT_EQ(unruled[2].source, AccountSource::None);

  // The dates sit on both sides of each limit: 1.1.2031 and 31.12.1979 are refused, while 1.1.1980
  // passes. The row of 31.12.2030 is reported for its zero amount alone, so that day is accepted
  // too.
  Statement odd;
  odd.rows = {{1, 10, {2031, 1, 1}, 100, "EUR", "A", "", ""},
              {2, 11, {1979, 12, 31}, 100, "EUR", "A", "", ""},
              {3, 12, {2030, 12, 31}, 0, "EUR", "A", "", ""},
              {4, 13, {2026, 2, 1}, 100, "EUR", "", "", ""},
              {5, 14, {1980, 1, 1}, 100, "EUR", "A", "", ""}};
  const std::vector<ImportRow> oddRows = importRows(book, odd, kBank, ImportRules());
  EXPECT_EQ(oddRows[0].problem, ansi("Tapahtuma 1 (rivi 10): päivämäärä 1.1.2031 ei käy kuitille: "
                                     "vuoden on oltava 1980 - 2030."));
  // A date that a receipt can't hold is left as 0 beside the problem text.
  EXPECT_EQ(oddRows[0].date, 0);
  EXPECT_EQ(oddRows[1].problem, ansi("Tapahtuma 2 (rivi 11): päivämäärä 31.12.1979 ei käy "
                                     "kuitille: vuoden on oltava 1980 - 2030."));
  EXPECT_EQ(oddRows[2].problem, "Tapahtuma 3 (rivi 12): summa on nolla.");
  EXPECT_EQ(oddRows[3].problem, ansi("Tapahtuma 4 (rivi 13): tapahtumalla ei ole saajaa, "
                                     "maksajaa eikä viestiä kuitin selitteeksi."));
  EXPECT_EQ(oddRows[4].problem, "");
  EXPECT_EQ(oddRows[4].date, packDate(1, 1, 1980));
}

TEST(ReceiptText, IsThePartyAndTheMessageOrReferenceCutToTheFormat) {
  // 40 letters, a blank and seven more letters make 48 characters. The next blank would be the
  // 49th and last that fits, and it is dropped so that the text doesn't end in a blank.
  const std::string longParty(40, 'a');
  const std::string longText = longParty + " bbbbbbb";
  const struct Case {
    std::string_view counterparty;
    std::string_view message;
    std::string_view reference;
    std::string_view text;
  } cases[] = {
      {"Vesi Oy", "Lasku", "RF12", "Vesi Oy Lasku"},
      {"Vesi Oy", "", "RF12", "Vesi Oy RF12"},
      {"", "PALVELUMAKSU", "", "PALVELUMAKSU"},
      {"Vesi Oy", "", "", "Vesi Oy"},
      {"", "", "", ""},
      // The 49th character is a blank: the text ends before it.
      {longParty, "bbbbbbb cccc", "", longText},
  };
  for (const Case& c : cases) {
    BankTransaction row;
    row.counterparty = c.counterparty;
    row.message = c.message;
    row.reference = c.reference;
    EXPECT_EQ(receiptTextOf(row), c.text) << c.text;
  }
}

TEST(AddReceipts, AddsAllOrNothing) {
  Book book;
  addChart(book);
  const std::vector<ImportRow> good =
      importRows(book, statementOf(kStatement), kBank, learntRules());
  const std::string before = formatBookFile(book, BookFileContent::WholeBook);
  // Takes the rows by value, tries to add them and returns the refusal's text. After each attempt
  // the book is compared with the one state saved before the first, so a change left by any
  // attempt fails here.
  const auto refusedWith = [&](std::vector<ImportRow> rows, std::int16_t bank) {
    const Result<int> added = addReceipts(book, bank, rows);
    EXPECT_EQ(formatBookFile(book, BookFileContent::WholeBook), before);
    EXPECT_FALSE(book.modified);
    return added ? std::string("added") : added.refusal().text;
  };
  std::vector<ImportRow> withoutAccount = good;
  // The faulty row comes after valid ones, so adding row by row and stopping at the fault would
  // leave receipts behind and change the file. The "rivi" number is the line in kStatement where
  // the entry starts; adding or joining lines in that XML changes the expected texts.
  withoutAccount[2].account = 0;
  EXPECT_EQ(refusedWith(withoutAccount, kBank), "Tapahtuma 3 (rivi 10): vastatili puuttuu.");
  std::vector<ImportRow> unknownAccount = good;
  unknownAccount[3].account = 8888;
  EXPECT_EQ(refusedWith(unknownAccount, kBank),
            ansi("Tapahtuma 4 (rivi 12): tiliä 8888 ei ole tilikartassa."));
  std::vector<ImportRow> withProblem = good;
  // A problem already noted on a row is given back word for word as the refusal.
  withProblem[1].problem = "Tapahtuma 2 (rivi 7): summa on nolla.";
  EXPECT_EQ(refusedWith(withProblem, kBank), "Tapahtuma 2 (rivi 7): summa on nolla.");
  EXPECT_EQ(refusedWith(good, 1234), ansi("Tiliä 1234 ei ole tilikartassa."));
  EXPECT_EQ(refusedWith(good, 3000),
            "Tili 3000 ei ole omaisuustili; tiliote tuodaan pankkitilille.");
  // Leaves room for three receipts when four are to come. The count checked afterwards shows that
  // the three that would fit were not added either.
  for (int k = book.receiptCount(); k < kMaxRecords - 3; ++k) book.receipts.append(Kirjaus());
  const Result<int> full = addReceipts(book, kBank, good);
  ASSERT_FALSE(full);
  EXPECT_EQ(full.refusal().text,
            ansi("Kirjanpitoon mahtuu enintään 32767 kuittia; tuotavia on liikaa."));
  EXPECT_EQ(book.receiptCount(), kMaxRecords - 3);
}

TEST(BankAccountChoices, AreTheAssetAccounts) {
  Book book;
  addChart(book);
  EXPECT_EQ(bankAccountChoices(book), (std::vector<std::int16_t>{1000, kBank}));
  EXPECT_TRUE(bankAccountChoices(Book()).empty());
}

TEST(LearnFrom, TeachesTheRulesEveryRowsAccount) {
  Book book;
  addChart(book);
  std::vector<ImportRow> rows = importRows(book, statementOf(kStatement), kBank, ImportRules());
  // Stands in for the treasurer's choices. Only the first two rows get an account; the others keep
  // what importRows gave them without rules.
  rows[0].account = 3000;
  rows[1].account = 4100;
  ImportRules rules;
  learnFrom(rules, rows);
  const std::vector<ImportRow> next = importRows(book, statementOf(kStatement), kBank, rules);
  EXPECT_EQ(next[0].account, 3000);
  EXPECT_EQ(next[0].source, AccountSource::Rule);
  EXPECT_EQ(next[1].account, 4100);
  // The third row had no account when the rules were taught, so it taught them nothing.
  EXPECT_EQ(next[2].source, AccountSource::None);
}

}  // namespace
}  // namespace tilivakka
