/*
 * Runs the built tilivakka program as a child process and checks what a bank statement import
 * does: its exit code, both output streams and the files it leaves in a temporary folder. The
 * fixture writes a book and a statement, and its helpers build the command line, run it and read
 * the new book back. Tests put rules, settings or a member register where the program looks for
 * them, so those files have to exist before the run. One test skips the program and calls the
 * settings functions directly. The exit codes checked are 0, 1, 2, 3 and 64.
 */
#include "app/commands/import_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/shared/member_register_file.h"
#include "companion/companion_contents.h"
#include "companion/companion_store.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "file/book_file.h"
#include "file/sha256.h"
#include "members/member.h"
#include "support/ansi.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::ansi;
using testing::runProcess;
using testing::TemporaryFolder;

// Amounts are whole cents, so the 100000 on account 1910 is 1000,00. An account row holds number,
// type, opening debit and opening credit, and the debits 10000 + 100000 equal the credit 110000.
// The book already has one receipt, which is why imported receipts are numbered from 2. The text
// is UTF-8 here and has to go through ansi() on its way to a book file.
const std::string kBook =
    "Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n"
    "5\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "1910 2      100000           0     0     0 Pankkitili\r\n"
    "2000 3           0      110000     0     0 Oma pääoma\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "4100 1           0           0     0     0 Sähkö\r\n"
    "1\r\n 1 1 23585 1 Aiempi\r\n1 1000 500 0\r\n2 3000 0 500\r\n#\r\n";

// The same with a sum account over the income and expenses and the result account.
const std::string kBookWithTotals =
    "Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n"
    "7\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "1910 2      100000           0     0     0 Pankkitili\r\n"
    "2000 3           0      110000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "4100 1           0           0     0     0 Sähkö\r\n"
    "9000 5           0           0  3000  4999 Tulos yhteensä\r\n"
    "1\r\n 1 1 23585 1 Aiempi\r\n1 1000 500 0\r\n2 3000 0 500\r\n#\r\n";

const std::string kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti Meikäläinen</Nm></Dbtr></RltdPties>
<RmtInf><Strd><CdtrRefInf><Ref>1232</Ref></CdtrRefInf></Strd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">80.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-01-07</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Sähkö Oy</Nm></Cdtr></RltdPties>
<RmtInf><Ustrd>Lasku 44</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="USD">10.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-01-08</Dt></BookgDt></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";

const std::string kCsv =
    "Kirjauspäivä;Määrä;Saaja/Maksaja;Viesti\n"
    "5.1.2026;25,00;Matti Meikäläinen;Jäsenmaksu\n"
    "7.1.2026;-80,00;Sähkö Oy;Lasku 44\n";

// Each test gets a fresh fixture and so a fresh folder; nothing written by one test is seen by
// another. The output path is only named here, which lets a test tell from its existence whether
// the program wrote a book.
class ImportCommand : public ::testing::Test {
 protected:
  ImportCommand()
      : book(folder.write("kassa.tvk", ansi(kBook))),
        statement(folder.write("tiliote.xml", kStatement)),
        output(folder.file("uusi.tvk")) {}

  // HOME and XDG_CONFIG_HOME point into the temporary folder, so the settings of whoever runs the
  // tests neither affect the result nor get changed. The asetukset folder does not exist until a
  // test makes it; without it the program runs with no settings file.
  testing::ProcessResult run(std::vector<std::string> arguments) const {
    return runProcess(TILIVAKKA_BINARY, arguments,
                      {"LC_ALL=C", "HOME=" + folder.path().string(),
                       "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  }
  // Gives the smallest complete import command, with 1910 as the bank account. It names neither
  // rules nor a default account, so a test has to supply one of them for the rows to find their
  // other side.
  std::vector<std::string> importing(const std::string& from,
                                     std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments = {"--import",       from,   "--book",   book,
                                          "--bank-account", "1910", "--output", output};
    // Extras go last, which lets a test repeat an option already in the list: a second
    // --bank-account with 19 is still parsed and refused.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  // A failed read marks the test as failed but does not stop it, so the caller goes on with
  // whatever the book then holds. Callers that index receipts check the count first where a short
  // book would matter.
  static Book read(const std::string& path) {
    Book read;
    EXPECT_TRUE(readBookFile(read, path));
    return read;
  }

  // Has to be declared before the paths: members are initialised in declaration order, and the
  // constructor writes the book and the statement through this folder.
  TemporaryFolder folder;
  std::string book;
  std::string statement;
  std::string output;
};

// The rules are found without --rules because kassa.saannot shares the name of kassa.tvk. A rule
// is an account number, a tab and the payer or payee, so Matti's 25,00 goes to 3000 and the
// electricity bill to 4100.
TEST_F(ImportCommand, AddsTheRowsWithRulesAndTellsWhatItAddedAndLeftOut) {
  folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n4100\tSähkö Oy\n");
  const auto result = run(importing(statement));
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output,
            "Kuitti 2  05.01.2026  25,00  1910/3000  Matti Meikäläinen 1232\n"
            "Kuitti 3  07.01.2026  -80,00  1910/4100  Sähkö Oy Lasku 44\n"
            "Tuotu 2 kuittia.\n");
  // A skipped row is told on standard error and does not count as a failure: the exit code above
  // is still 0, and the two euro rows are imported.
  EXPECT_EQ(result.errors,
            "Ohitettu: Tapahtuma 3 (rivi 10): valuutta on USD; vain euromääräiset tapahtumat voi "
            "tuoda.\n");
  const Book imported = read(output);
  ASSERT_EQ(imported.receiptCount(), 3);
  // Receipts are indexed from 1, so with a count of 3 this is the last one. Its text is the payee
  // and the message joined, in the book's own encoding.
  EXPECT_EQ(imported.receipts[3].text, ansi("Sähkö Oy Lasku 44"));
  // Row 0 of a receipt is the bank account and row 1 the other side. Money out credits the bank:
  // -80,00 becomes 8000 cents of credit on 1910 and 8000 of debit on 4100.
  EXPECT_EQ(imported.receipts[3].credit[0], 8000);
  EXPECT_EQ(imported.receipts[3].debit[1], 8000);
  // The book itself is as it was, and the batch learns nothing into the rules.
  EXPECT_EQ(TemporaryFolder::read(book), ansi(kBook));
  EXPECT_EQ(TemporaryFolder::read(folder.file("kassa.saannot")),
            "3000\tMatti Meikäläinen\n4100\tSähkö Oy\n");

  // The same statement again: every row is in the new book already.
  const std::string again = folder.file("uudestaan.tvk");
  // The book is now uusi.tvk, which has no rules file of its own name, so the rules are named
  // outright. The output gets a third name, as a book may not be written over the one it is read
  // from.
  const auto repeated = run({"--import", statement, "--book", output, "--bank-account", "1910",
                             "--output", again, "--rules", folder.file("kassa.saannot")});
  EXPECT_EQ(repeated.exitCode, 0) << repeated.errors;
  // Nothing to add is still a success.
  EXPECT_EQ(repeated.output, "Tuotu 0 kuittia.\n");
  // Only this part is searched for, since the other rows leave their own lines in the same stream.
  EXPECT_NE(repeated.errors.find("Ohitettu, on jo kirjanpidossa: Tapahtuma 1 (rivi 4): "
                                 "05.01.2026  25,00  Matti Meikäläinen 1232\n"),
            std::string::npos)
      << repeated.errors;
}

// The companion is a second file whose path is derived from the book's path. It records where the
// new receipts came from, so the test compares its parts with each other and with the files on
// disk.
TEST_F(ImportCommand, TheNewBookHasACompanionWithTheStatementItsReceiptsAndTheRules) {
  folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n4100\tSähkö Oy\n");
  ASSERT_EQ(run(importing(statement)).exitCode, 0);
  auto opening = openCompanion(companionPathOf(output), CompanionAccess::ReadOnly, 0);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  const CompanionContents contents = readCompanionContents(*opening.store).value();
  ASSERT_EQ(contents.statements.size(), 1u);
  const ImportedStatement& recorded = contents.statements[0];
  EXPECT_EQ(recorded.fileName, "tiliote.xml");
  // The hash is taken over the statement's bytes exactly as they were on disk, not over anything
  // parsed from them.
  EXPECT_EQ(recorded.sha256, sha256Hex(kStatement));
  EXPECT_EQ(recorded.account, 1910);
  // The dates span only the rows that were imported: the USD row of 8.1.2026 was left out, so the
  // last date is 7.1.2026.
  EXPECT_EQ(recorded.firstDate, "5.1.2026");
  EXPECT_EQ(recorded.lastDate, "7.1.2026");
  ASSERT_EQ(contents.receipts.size(), 3u);
  // The companion's receipts are indexed from 0, unlike the book's. Index 0 is the receipt the
  // book had before, so the two imported ones are 1 and 2.
  EXPECT_EQ(recorded.receipts, (std::vector<std::int64_t>{contents.receipts[1].identity,
                                                          contents.receipts[2].identity}));
  // The import, its receipts, then the statement kept as a document of each of them.
  ASSERT_EQ(contents.log.size(), 5u);
  EXPECT_EQ(contents.log[0].kind, ChangeKind::Import);
  EXPECT_EQ(contents.log[1].kind, ChangeKind::ReceiptAdded);
  EXPECT_EQ(contents.log[2].receipt, contents.receipts[2].identity);
  EXPECT_EQ(contents.log[3].kind, ChangeKind::DocumentAttached);
  const DocumentRecords documents = readDocumentRecords(*opening.store).value();
  // The statement is stored once and linked twice. A copy for each receipt would give two
  // documents here.
  ASSERT_EQ(documents.documents.size(), 1u);
  EXPECT_EQ(documents.documents[0].name, "tiliote.xml");
  EXPECT_EQ(documents.documents[0].sha256, sha256Hex(kStatement));
  EXPECT_EQ(documents.links,
            (std::vector<DocumentLink>{{recorded.receipts[0], documents.documents[0].id},
                                       {recorded.receipts[1], documents.documents[0].id}}));
  // The stored file is found by the hash of its content, not by its original name, and holds the
  // same bytes as the statement.
  EXPECT_EQ(
      TemporaryFolder::read(documentFilePath(documentFolderOf(output), sha256Hex(kStatement))),
      kStatement);
  EXPECT_NE(contents.rulesText.find("4100\tSähkö Oy"), std::string::npos);
  // Ties the companion to the finished book: any byte written to the book after the hash was taken
  // would make the two differ.
  EXPECT_EQ(contents.bookSha256, sha256Hex(TemporaryFolder::read(output)));
  // The command's own book gets none, and standard output none anywhere.
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(book)));
}

// One row without an account stops the whole import, though Matti's row has a rule. The message
// lists just the rows that lack one, here transaction 2.
TEST_F(ImportCommand, RowsWithoutAnAccountStopItWithTheirListAndNoFile) {
  // The name differs from the book's, so these rules take effect only through --rules. The second
  // run leaves the option out and therefore has no rules at all.
  folder.write("omat.saannot", "3000\tMatti Meikäläinen\n");
  const auto result = run(importing(statement, {"--rules", folder.file("omat.saannot")}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find("Näillä tapahtumilla ei ole vastatiliä; anna niille sääntö "
                               "(--rules) tai oletustili (--default-account). Mitään ei tuotu:\n"
                               "  Tapahtuma 2 (rivi 7): 07.01.2026  -80,00  Sähkö Oy Lasku 44\n"),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(std::filesystem::exists(output));

  const auto defaulted = run(importing(statement, {"--default-account", "4100"}));
  EXPECT_EQ(defaulted.exitCode, 0) << defaulted.errors;
  // With no rules, even the membership payment in receipt 2 takes the default account as its other
  // side.
  EXPECT_EQ(read(output).receipts[2].account[1], 4100);
}

// Goes through the sources of the columns one at a time: none at all, the command line, the
// remembered settings, and a proposal made from the header. The last three have to give identical
// output.
TEST_F(ImportCommand, ACsvStatementTakesItsColumnsFromTheCommandLineOrTheSettings) {
  const std::string csv = folder.write("tiliote.csv", kCsv);
  // A header no bank writes: nothing to propose the columns from.
  const std::string unnamed =
      folder.write("nimeton.csv", "A;B;C;D\n5.1.2026;25,00;Matti Meikäläinen;Jäsenmaksu\n");
  // A default account is given so that the unknown columns are the only thing left to refuse.
  const auto unknown = run(importing(unnamed, {"--default-account", "3000"}));
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.errors,
            "CSV-tiedoston sarakkeita ei tunneta: anna ne valitsimella --csv-columns, esimerkiksi "
            "--csv-columns date=1,amount=2,party=3,message=4.\n");
  EXPECT_FALSE(std::filesystem::exists(output));

  // No rules apply here, so the default account takes both rows, the money out as well as the
  // money in.
  const auto given = run(importing(
      csv, {"--default-account", "3000", "--csv-columns", "date=1,amount=2,party=3,message=4",
            "--csv-separator", ";", "--csv-decimal", ","}));
  EXPECT_EQ(given.exitCode, 0) << given.errors;
  EXPECT_EQ(given.output,
            "Kuitti 2  05.01.2026  25,00  1910/3000  Matti Meikäläinen Jäsenmaksu\n"
            "Kuitti 3  07.01.2026  -80,00  1910/3000  Sähkö Oy Lasku 44\n"
            "Tuotu 2 kuittia.\n");

  // What the window remembered for this header line.
  std::filesystem::create_directories(folder.file("asetukset"));
  // The key is computed from the header line by the program's own functions, so a change in how
  // keys are made does not break the test. The value names no decimal sign, and 25,00 still has to
  // come out the same.
  folder.write("asetukset/KOLMU.INI",
               "[Tiliotteet]\n" + csvMappingKey(csvHeaderLine(kCsv)) +
                   "=date=1,amount=2,party=3,message=4,separator=semicolon\n");
  // The output is removed before each further run, so the checks cannot pass on a book left by the
  // run before.
  std::filesystem::remove(output);
  const auto remembered = run(importing(csv, {"--default-account", "3000"}));
  EXPECT_EQ(remembered.exitCode, 0) << remembered.errors;
  EXPECT_EQ(remembered.output, given.output);

  // Nothing remembered, but a header the window recognises: its columns are proposed.
  std::filesystem::remove(folder.file("asetukset/KOLMU.INI"));
  std::filesystem::remove(output);
  const auto proposed = run(importing(csv, {"--default-account", "3000"}));
  EXPECT_EQ(proposed.exitCode, 0) << proposed.errors;
  EXPECT_EQ(proposed.output, given.output);
}

// Columns can be well formed and still point at the wrong data. The command then has to refuse,
// not import zero rows and report success.
TEST_F(ImportCommand, ColumnsThatReadNoRowOrFewAreARefusalWithNoFile) {
  const std::string csv = folder.write("tiliote.csv", kCsv);
  // The first case swaps amount and party, so the amount would be read from "Matti Meikäläinen".
  // The second swaps date and amount, so the date would be read from "25,00"; the date is the
  // problem that gets reported.
  const struct Case {
    const char* columns;
    const char* firstProblem;
  } cases[] = {
      {"date=1,amount=3,party=2,message=4", "Tapahtuma 1 (rivi 2): summa"},
      {"date=2,amount=1,party=3,message=4", "Tapahtuma 1 (rivi 2): päivämäärä"},
  };
  for (const Case& c : cases) {
    const auto result =
        run(importing(csv, {"--default-account", "3000", "--csv-columns", c.columns}));
    EXPECT_EQ(result.exitCode, 1) << c.columns;
    EXPECT_NE(result.errors.find(std::string("ei voi lukea näillä sarakkeilla; ensimmäinen: ") +
                                 c.firstProblem),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(result.output, "") << c.columns;
    EXPECT_FALSE(std::filesystem::exists(output)) << c.columns;
  }
}

// A month with its balances: the electricity bill typed by hand a day before the bank booked it,
// and a row dated after the period.
TEST_F(ImportCommand, LeavesOutWhatTheBookMayHaveAndChecksTheBalances) {
  // Overwrites the fixture's book at the same path, so importing() uses this one. Receipt 1 takes
  // 8000 cents out of 1910, and its day number 23590 is the date printed as 6.1.2026 below. The
  // bank's own row for the same sum is dated 7.1.2026.
  folder.write("kassa.tvk",
               ansi("Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n"
                    "5\r\n"
                    "1000 2       10000           0     0     0 Kassa\r\n"
                    "1910 2      100000           0     0     0 Pankkitili\r\n"
                    "2000 3           0      110000     0     0 Oma pääoma\r\n"
                    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
                    "4100 1           0           0     0     0 Sähkö\r\n"
                    "2\r\n 1 1 23590 1 Sähkölasku\r\n1 1910 0 8000\r\n2 4100 8000 0\r\n#\r\n"
                    " 2 2 23585 1 Aiempi\r\n1 1000 500 0\r\n2 3000 0 500\r\n#\r\n"));
  folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n4100\tSähkö Oy\n");
  const auto month = [](const char* closing) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>
<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">1000.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-01</Dt></Dt></Bal>
<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">)") +
           closing + R"(</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-31</Dt></Dt></Bal>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti Meikäläinen</Nm></Dbtr></RltdPties></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">80.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-01-07</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Sähkö Oy</Nm></Cdtr></RltdPties></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">10.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2027-01-02</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti Meikäläinen</Nm></Dbtr></RltdPties></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";
  };
  // The statement adds up over January: 1000,00 + 25,00 - 80,00 = 945,00. The 10,00 of January
  // 2027 is after the closing date and not part of it.
  const std::string agreeing = folder.write("tammikuu.xml", month("945.00"));
  const auto result = run(importing(agreeing));
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The bill is left out only as a possible match: the sum and the bank account agree, but the day
  // and the text do not. The message names the receipt so that the user can judge.
  EXPECT_EQ(result.errors,
            "Ohitettu, mahdollisesti jo kirjattu (kuitti 1 (6.1.2026 Sähkölasku)): Tapahtuma 2 "
            "(rivi 8): 07.01.2026  -80,00  Sähkö Oy\n"
            "Ohitettu, tilikauden ulkopuolella: Tapahtuma 3 (rivi 10): 02.01.2027  10,00  Matti "
            "Meikäläinen\n");
  // The book reaches 945,00 by its own receipts: 1000,00 - 80,00 typed by hand + 25,00 imported.
  // That is why leaving the bill out makes the balances agree.
  EXPECT_EQ(result.output,
            "Kuitti 3  05.01.2026  25,00  1910/3000  Matti Meikäläinen\n"
            "Tuotu 1 kuittia.\n"
            "Tiliotteen alkusaldo 1000,00, loppusaldo 945,00.\n"
            "Pankkitilin alkusaldo 1.1.2026 on kirjanpidossa 1000,00: täsmää tiliotteeseen.\n"
            "Pankkitilin saldo 31.1.2026 on kirjanpidossa 945,00: täsmää tiliotteeseen.\n");
  EXPECT_EQ(read(output).receiptCount(), 3);

  // Run again on its own output: every row is in the book or outside the period, and the book is
  // written as it was.
  const std::string first = TemporaryFolder::read(output);
  const auto again =
      run({"--import", agreeing, "--book", output, "--bank-account", "1910", "--output",
           folder.file("toinen.tvk"), "--rules", folder.file("kassa.saannot")});
  EXPECT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_NE(again.errors.find("Ohitettu, on jo kirjanpidossa: Tapahtuma 1"), std::string::npos)
      << again.errors;
  EXPECT_EQ(TemporaryFolder::read(folder.file("toinen.tvk")), first);

  // The matches too, on request: the bill comes in twice, and the closing balance tells.
  std::filesystem::remove(output);
  const auto included = run(importing(agreeing, {"--include-matches"}));
  // Now the bill is counted twice: 1000,00 - 80,00 - 80,00 + 25,00 = 865,00, which is 80,00 short.
  // Exit code 3 tells of the difference, but the book is written all the same.
  EXPECT_EQ(included.exitCode, 3) << included.errors;
  EXPECT_NE(included.output.find("Pankkitilin saldo 31.1.2026 on kirjanpidossa 865,00, "
                                 "tiliotteessa 945,00: ero 80,00.\n"),
            std::string::npos)
      << included.output;
  // Two receipts from before and two imported. The row outside the period stays out even with
  // --include-matches.
  EXPECT_EQ(read(output).receiptCount(), 4);
}

// Needs no child process: it writes through the settings object and then compares the whole file,
// so both the values and their layout are fixed.
TEST(SettingsFileImportSettings, KeepTheImportsValuesInTheirOwnSection) {
  const TemporaryFolder folder;
  const SettingsFile file(folder.file("KOLMU.INI"));
  // Puts another section in the file first, to show that the import's values are added after it
  // and leave it alone.
  ASSERT_TRUE(file.write("Tilivakka", "X", "120"));
  SettingsFileImportSettings settings(file);
  // A key that was never written gives no value, which is different from an empty one.
  EXPECT_EQ(settings.recall("tili-FI2112345600000785"), std::nullopt);
  rememberBankAccount(settings, "FI2112345600000785", 1910);
  // The whole CSV text is passed, but the key is made from its header line alone, so next month's
  // file with the same header finds the same columns.
  rememberCsvFormat(settings, kCsv, CsvFormat{{.date = 1, .amount = 2, .party = 3}, ';', ','});
  EXPECT_EQ(rememberedBankAccount(settings, "FI2112345600000785"), 1910);
  EXPECT_EQ(rememberedCsvFormat(settings, kCsv),
            (CsvFormat{{.date = 1, .amount = 2, .party = 3}, ';', ','}));
  // A column that is not set, here the message, is left out of the stored text. The separator and
  // decimal sign are stored as words.
  EXPECT_EQ(TemporaryFolder::read(folder.file("KOLMU.INI")),
            "[Tilivakka]\nX=120\n[Tiliotteet]\ntili-FI2112345600000785=1910\n" +
                csvMappingKey(csvHeaderLine(kCsv)) +
                "=date=1,amount=2,party=3,separator=semicolon,decimal=comma\n");
}

// Exit code 2 is for input that cannot be read or understood. The messages are compared whole, so
// anything extra on standard error fails the case too.
TEST_F(ImportCommand, WhatCannotBeReadEndsItWithTwo) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  const std::string broken = folder.write("rikki.xml", kStatement.substr(0, 400));
  folder.write("huono.saannot", "abc\n");
  const std::string fifo = folder.file("putki.xml");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. If the
  // program opened it that way, this test would hang, not fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // /dev/zero never ends, so rules have to be refused by the kind of file and not after reading to
  // the end. The malformed rules file is reported by its line, 1.
  const struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string errors;
  } cases[] = {
      {"no statement", importing(folder.file("puuttuu.xml")),
       "Tiliotetta ei voi lukea.\n" + folder.file("puuttuu.xml") + ": tiedostoa ei ole\n"},
      // Refused at once: no writer is waited for.
      {"a FIFO", importing(fifo),
       "Tiliotetta ei voi lukea.\n" + fifo + ": on nimetty putki (FIFO), ei tiedosto\n"},
      {"a cut statement", importing(broken),
       "Tiliote on katkennut: tiedosto loppuu kesken rivillä 6. Mitään ei tuotu.\n"},
      {"no book",
       {"--import", statement, "--book", folder.file("puuttuu.tvk"), "--bank-account", "1910",
        "--output", output},
       "Tiedoston lukeminen epäonnistui!!!\n" + folder.file("puuttuu.tvk") +
           ": tiedostoa ei ole\n"},
      {"bad rules", importing(statement, {"--rules", folder.file("huono.saannot")}),
       "Tiliöintisääntöjen rivi 1: tilin numero on 1000 - 9999, ja sen jälkeen sarkain.\n"},
      {"rules that are a FIFO", importing(statement, {"--rules", fifo}),
       "Tiliöintisääntöjen tiedostoa ei voi lukea.\n"},
      {"rules that are a device", importing(statement, {"--rules", "/dev/zero"}),
       "Tiliöintisääntöjen tiedostoa ei voi lukea.\n"},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.name;
    EXPECT_EQ(result.errors, c.errors) << c.name;
    EXPECT_FALSE(std::filesystem::exists(output)) << c.name;
  }
}

// Separates three kinds of refusal: a bank account of the wrong type ends with 1, while an
// unsuitable default account and a wrong set of options both end with 64.
TEST_F(ImportCommand, AWrongAccountEndsItWithOneAndWrongOptionsWithUsage) {
  const auto notAsset = run({"--import", statement, "--book", book, "--bank-account", "3000",
                             "--output", output, "--default-account", "4100"});
  EXPECT_EQ(notAsset.exitCode, 1);
  EXPECT_EQ(notAsset.errors, "Tili 3000 ei ole omaisuustili; tiliote tuodaan pankkitilille.\n");
  // Every default account that cannot take the other side is told before the statement is
  // read: a missing statement file does not hide it.
  folder.write("kassa.tvk", ansi(kBookWithTotals));
  // Account 5000 is missing from the chart, 9000 is a sum account, 2900 is the result account, and
  // 1910 is the bank account itself, which would put both sides of a receipt on one account.
  const struct Default {
    const char* account;
    std::string refusal;
  } defaults[] = {
      {"5000", "Oletustiliä 5000 ei ole tilikartassa."},
      {"9000",
       "Oletustili ei kelpaa: Tili 9000 on summatili; vastatiliksi käy vain tili, jolle "
       "kirjataan."},
      {"2900",
       "Oletustili ei kelpaa: Tili 2900 on tulostili; vastatiliksi käy vain tili, jolle "
       "kirjataan."},
      {"1910",
       "Oletustili ei kelpaa: Tili 1910 on pankkitili, jolle tiliote tuodaan; valitse "
       "vastatili."},
  };
  for (const Default& d : defaults) {
    const auto result =
        run(importing(folder.file("puuttuu.xml"), {"--default-account", d.account}));
    EXPECT_EQ(result.exitCode, 64) << d.account;
    // Compared whole and without the "tilivakka: " prefix that the option errors further down
    // begin with.
    EXPECT_EQ(result.errors, d.refusal + "\n");
    EXPECT_FALSE(std::filesystem::exists(output)) << d.account;
  }
  // The plain book has to be back before the cases below, since the last check of the test
  // compares the file with it.
  folder.write("kassa.tvk", ansi(kBook));

  // The second case gives the book as a bare argument, which does not stand in for --book. A null
  // problem marks the case whose message contains the book's path and so cannot be a literal; the
  // loop builds that text.
  const struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {{"--import", statement, "--book", book, "--output", output},
       "--import tarvitsee valitsimet --book, --bank-account ja --output"},
      {{"--import", statement, book, "--bank-account", "1910", "--output", output},
       "--import tarvitsee valitsimet --book, --bank-account ja --output"},
      {{"--check", "--book", book},
       "--book, --bank-account, --default-account, --rules, --include-matches ja "
       "--csv-* kuuluvat valitsimelle --import"},
      {importing(statement, {"--csv-columns", "date=1"}),
       "--csv-columns: Sarakkeiden määritys on väärin: summan sarake (amount, tai in ja out) "
       "puuttuu."},
      {importing(statement, {"--csv-separator", "x"}), "--csv-separator on ; , | tai tab"},
      {importing(statement, {"--bank-account", "19"}),
       "--bank-account: tilin numeron on oltava 1000 - 9999: 19"},
      {{"--import", statement, "--book", book, "--bank-account", "1910", "--output", book},
       nullptr},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 64) << c.arguments.back();
    const std::string problem =
        c.problem != nullptr ? c.problem : "tuloste ei voi korvata kirjanpitotiedostoa: " + book;
    // Only the beginning is compared, so more text may follow the problem.
    EXPECT_TRUE(result.errors.starts_with("tilivakka: " + problem + "\n")) << result.errors;
  }
  // One of the cases named the book as its own output, so the content is checked and not just the
  // exit code.
  EXPECT_EQ(TemporaryFolder::read(book), ansi(kBook));
}

// Unreadable settings are a warning, unlike an unreadable statement or rules file: the import goes
// on and succeeds.
TEST_F(ImportCommand, ASettingsFileThatCannotBeReadIsToldAndTheDefaultsServe) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n4100\tSähkö Oy\n");
  std::filesystem::create_directory(folder.file("asetukset"));
  const std::string settings = folder.file("asetukset/KOLMU.INI");
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  const auto result = run(importing(statement));
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The warning has to come first; the message about the skipped USD row follows it on the same
  // stream.
  EXPECT_TRUE(
      result.errors.starts_with("tilivakka: " + settings + ": Asetustiedostoa ei voi lukea.\n"))
      << result.errors;
  // The program must not have replaced the FIFO with a settings file of its own.
  EXPECT_TRUE(std::filesystem::is_fifo(settings));
  EXPECT_EQ(read(output).receiptCount(), 3);
}

// Sameness is judged by the file and not by the spelling of the path, which the two links are
// there to prove. The message gives the output as typed and then the input it would destroy.
TEST_F(ImportCommand, AnOutputThatIsOneOfItsInputsIsRefusedNamingBoth) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  // This file is an input even when --rules is not given, because it carries the book's name. The
  // other rules file becomes one only through the option.
  const std::string rules = folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n");
  const std::string ownRules = folder.write("omat.saannot", "3000\tMatti Meikäläinen\n");
  const std::string hardLink = folder.file("sama.xml");
  std::filesystem::create_hard_link(statement, hardLink);
  const std::string symbolicLink = folder.file("linkki.saannot");
  std::filesystem::create_symlink(rules, symbolicLink);
  const struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"--import", statement, "--book", book, "--bank-account", "1910", "--output", statement},
       "tuloste ei voi korvata tiliotetta: " + statement + " on sama tiedosto kuin " + statement},
      {{"--import", statement, "--book", book, "--bank-account", "1910", "--output", hardLink},
       "tuloste ei voi korvata tiliotetta: " + hardLink + " on sama tiedosto kuin " + statement},
      {{"--import", statement, "--book", book, "--bank-account", "1910", "--output", rules},
       "tuloste ei voi korvata tiliöintisääntöjä: " + rules + " on sama tiedosto kuin " + rules},
      {{"--import", statement, "--book", book, "--bank-account", "1910", "--output", symbolicLink},
       "tuloste ei voi korvata tiliöintisääntöjä: " + symbolicLink + " on sama tiedosto kuin " +
           rules},
      {{"--import", statement, "--book", book, "--bank-account", "1910", "--rules", ownRules,
        "--output", ownRules},
       "tuloste ei voi korvata tiliöintisääntöjä: " + ownRules + " on sama tiedosto kuin " +
           ownRules},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 64) << c.problem;
    EXPECT_TRUE(result.errors.starts_with("tilivakka: " + c.problem + "\n")) << result.errors;
  }
  // The refusal has to come before the output is opened for writing; otherwise the inputs would
  // already be emptied by now.
  EXPECT_EQ(TemporaryFolder::read(statement), kStatement);
  EXPECT_EQ(TemporaryFolder::read(rules), "3000\tMatti Meikäläinen\n");
  EXPECT_EQ(TemporaryFolder::read(ownRules), "3000\tMatti Meikäläinen\n");
  EXPECT_EQ(TemporaryFolder::read(book), ansi(kBook));
}

// The reference 1232 and the rule for Matti's name lead to different accounts, so the account
// chosen shows which of the two wins.
TEST_F(ImportCommand, AMembersReferenceGoesToTheFeeAheadOfTheRulesAndPaysItBesideTheNewBook) {
  // The statement's 25,00 carries the reference 1232: Matti's, whose rule says 4100.
  folder.write("kassa.saannot", "4100\tMatti Meikäläinen\n4100\tSähkö Oy\n");
  members::MemberRegister kept;
  // Class 1 has the fee 2500 in cents, equal to the 25,00 on the statement, and the account 3000.
  // Matti belongs to that class and has the reference 1232.
  kept.classes = {{1, "Varsinainen", 2500, 3000}};
  kept.members = {{1, ansi("Matti Meikäläinen"), "", "", 1, "1232"}};
  kept.lastMemberId = 1;
  // The register is stored beside the book, and the command finds it there: no option names it.
  ASSERT_TRUE(writeMembersOfBook(book, kept));

  const testing::ProcessResult result = run(importing(statement));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("1910/3000"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Jäsenmaksuja merkitty maksetuiksi: 1."), std::string::npos);
  const Book imported = read(output);
  const Result<members::MemberRegister> beside = readMembersOfBook(output);
  ASSERT_TRUE(beside);
  // The state is worked out from the register and the new book together, and the payment carries
  // the bank's booking date, 5.1.2026.
  EXPECT_EQ(
      members::feeStateText(members::feeState(beside.value(), beside.value().members[0], imported)),
      "Maksettu 5.1.2026");
  // The book read is as it was, its register without the payment.
  const Result<members::MemberRegister> before = readMembersOfBook(book);
  ASSERT_TRUE(before);
  EXPECT_TRUE(before.value().payments.empty());
}

// Running out of memory has to end in an ordinary message and exit code 1, not in a crash or a
// half-written book.
TEST_F(ImportCommand, MemoryThatRunsOutEndsItWithOneAndTheMessage) {
  TILIVAKKA_UNIX_ONLY("a memory limit set by prlimit in a shell");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address limit";
#else
  // Under the size limit, but more than the memory the run may have: sparse, so free to make.
  const std::string huge = folder.write("suuri.csv", "");
  // 200 MiB against a limit of 120000 KiB, about 117 MiB, so the content cannot be held in memory
  // whole.
  std::filesystem::resize_file(huge, 200 * 1024 * 1024);
  // The limit has to be set inside the process that becomes the program. In sh -c the first
  // argument after the script is $0, the binary, and the rest are $@. With exec the program
  // replaces the shell, so the exit code is its own.
  std::vector<std::string> arguments = {"-c", "ulimit -v 120000 && exec \"$0\" \"$@\"",
                                        TILIVAKKA_BINARY};
  for (const std::string& argument : importing(huge, {"--default-account", "3000"})) {
    arguments.push_back(argument);
  }
  const auto result =
      runProcess("/bin/sh", arguments, {"LC_ALL=C", "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(result.errors, "tilivakka: Muisti ei riitä tähän toimintoon.\n");
  EXPECT_FALSE(std::filesystem::exists(output));
#endif
}

}  // namespace
}  // namespace tilivakka
