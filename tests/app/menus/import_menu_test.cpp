/*
 * Drives the import of bank statements from the menu command to the saved book. A test opens a
 * book, answers the file dialog with a statement and plays the row list through scripted windows;
 * the rows accepted there become receipts, and their accounts become rules for the next import.
 * Rules, statements and attached documents wait in memory until the book is saved and are then
 * written beside it, so many checks look at memory before a save and at the disk after it. The
 * recovery copy bridges a crash between the two.
 */
#include "app/menus/import_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "app/menus/year_end_menu.h"
#include "app/shared/member_register_file.h"
#include "bankimport/import_list.h"
#include "bankimport/import_rules.h"
#include "companion/companion_contents.h"
#include "documents/document_folder.h"
#include "members/member.h"
#include "model/windows1252.h"
#include "resources/resources.h"
#include "session/recovery_file.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::ansi;

// Six accounts and no receipts. 1000 and 1910 are the asset accounts a statement can go to, and
// 1910 is proposed first because its name says bank. The text is UTF-8 here and is converted when
// the file is written, as book files are Windows-1252.
const std::string kBook =
    "Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n"
    "6\r\n"
    "1000 2           0           0     0     0 Kassa\r\n"
    "1910 2           0           0     0     0 Pankkitili\r\n"
    "2000 3           0           0     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "4100 1           0           0     0     0 Sähkö\r\n"
    "0\r\n#\r\n";

// One payment in of 25.00 with a reference and one payment out of 120.00 with a free text, so the
// list has rows 0 and 1. The reference 1232 has a valid Finnish check digit: 3*7 + 2*3 + 1*1 = 28,
// and 2 more makes 30.
const std::string kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti Meikäläinen</Nm></Dbtr></RltdPties>
<RmtInf><Strd><CdtrRefInf><Ref>1232</Ref></CdtrRefInf></Strd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">120.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-01-07</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Sähkö Oy</Nm></Cdtr></RltdPties>
<RmtInf><Ustrd>Lasku 4411</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";

// The same two transactions as in the XML statement, with a sign in place of the credit and debit
// marks. It names no account of the bank, so what is remembered for it has to hang on the header
// line.
const std::string kCsv =
    "Kirjauspäivä;Määrä;Saaja/Maksaja;Viesti\n"
    "5.1.2026;25,00;Matti Meikäläinen;Jäsenmaksu\n"
    "7.1.2026;-120,00;Sähkö Oy;Lasku 4411\n";

// Stands in for the windows: each step plays what the test gives it, and counts its calls.
class PlayedImportWindows final : public StatementImportWindows {
 public:
  // Left unset, it answers like a cancelled question.
  std::function<std::optional<CsvFormat>(const CsvFormatQuestion&)> csvAnswer;
  // Returns true to import the included rows and false to cancel. The function it is given opens
  // the account picker and returns the chosen number.
  std::function<bool(ImportList&, const std::function<std::int16_t()>&)> listPlay;
  int csvQuestions = 0;
  int listsShown = 0;

  std::optional<CsvFormat> askCsvFormat(const CsvFormatQuestion& question) override {
    ++csvQuestions;
    return csvAnswer ? csvAnswer(question) : std::nullopt;
  }
  bool chooseRows(ImportList& list, const std::function<std::int16_t()>& pick,
                  const ChooseRowDocument& chooseDocument) override {
    ++listsShown;
    // Stored before the play runs, because a play may press the button while the list is open. The
    // parameter hides the member of the same name, hence this->.
    this->chooseDocument = chooseDocument;
    return listPlay ? listPlay(list, pick) : false;
  }
  // "Liitä tosite..." of the list shown last, for a play to press.
  ChooseRowDocument chooseDocument;
};

class ImportMenu : public testing::ShellTest {
 protected:
  // The command now calls these windows in place of real ones. A test that sets no play therefore
  // cancels the list.
  ImportMenu() { procedure.useImportWindows(&windows); }

  // Writes the book afresh on each call, so a second call also undoes what an earlier save put in
  // the file. It opens the path directly and leaves the file dialog's log alone.
  std::string openBook(const std::string& name = "kassa-2026.tvk") {
    const std::string path = folder.write(name, ansi(kBook));
    Shell shell = procedure.shell();
    openBookFile(shell, path);
    return path;
  }

  void importFile(const std::string& path) {
    platform.answerFileDialog(path);
    choose(ids::kCommandImportStatement);
  }

  // The rules the book has now: in its companion from its next save on.
  std::string rulesText() const { return state.companion.contents.rulesText; }

  // Reads the rules from the disk, not from the program's memory, and so shows what a save has
  // really written. With no companion file it returns a text that holds no rule, and searches in
  // it fail as they would in an empty one.
  static std::string savedRulesText(const std::string& bookPath) {
    auto opening = openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, 0);
    if (!opening.store) return "(ei liitetiedostoa)";
    return readCompanionContents(*opening.store).value().rulesText;
  }

  PlayedImportWindows windows;
  // Opened on the settings file in the test's folder, to see what the import stores there.
  SettingsFile settings{folder.file("KOLMU.INI")};
};

TEST_F(ImportMenu, AddsTheChosenRowsLearnsTheirAccountsAndSuggestsThemNextTime) {
  const std::string bookPath = openBook();
  const std::string statement = folder.write("tammikuu.xml", kStatement);
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>& pick) {
    EXPECT_EQ(list.bankAccount(), 1910);  // the account named as a bank's
    EXPECT_EQ(list.rowCount(), 2);
    // The book has no rules yet, so nothing is suggested and the test gives both accounts itself,
    // one typed and one picked.
    EXPECT_EQ(list.row(0).source, AccountSource::None);
    EXPECT_TRUE(list.setAccountText(0, "3000"));
    // "?": the picker over the chart, its line giving the account's number.
    platform.expectDialog(ids::kPickerDialog, [](DialogDriver& d) {
      EXPECT_EQ(d.listLines(ids::kPickerList).size(), 6u);
      // Lines count from 0, so 5 is the last of the six accounts, 4100.
      d.chooseLine(ids::kPickerList, 5);
      d.click(ids::kPickerOk);
    });
    EXPECT_EQ(pick(), 4100);
    EXPECT_TRUE(list.setAccount(1, 4100));
    return true;
  };
  importFile(statement);

  EXPECT_EQ(windows.listsShown, 1);
  EXPECT_EQ(lastMessage().text, "Tuotiin 2 kuittia (kuitit 1-2).");
  EXPECT_EQ(lastMessage().caption, "Tiliotteen tuonti");
  ASSERT_EQ(book().receiptCount(), 2);
  EXPECT_TRUE(book().modified);
  // Receipts are numbered from 1, while the list's rows start at 0. The text joins the payer's
  // name and the reference.
  EXPECT_EQ(book().receipts[1].text, ansi("Matti Meikäläinen 1232"));
  // The bank account takes the first slot, the chosen account the second, and unused slots stay 0.
  EXPECT_EQ(book().receipts[2].account, (std::array<std::int16_t, 4>{1910, 4100, 0, 0}));
  EXPECT_EQ(platform.fileDialogSettings().back().fileTypePattern, "*.xml *.csv *.txt");
  // A rule is a line of tab-separated parts: account, party and, when there was one, the
  // reference.
  EXPECT_NE(rulesText().find("3000\tMatti Meikäläinen\t1232"), std::string::npos);
  // Learnt rules stay in memory for the companion; the separate rules file of older books is not
  // created.
  EXPECT_FALSE(std::filesystem::exists(rulesPathFor(bookPath)));
  EXPECT_EQ(settings.readText("Tiliotteet", "Kansio", ""), folder.path().string());

  // The same statement again: the book has both rows, and the rules know both parties.
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    for (int i = 0; i < list.rowCount(); ++i) {
      // The duplicates are found among the receipts in memory, as the book has not been saved
      // since the first import. They start out not included, so accepting the list unchanged would
      // not enter a payment twice.
      EXPECT_TRUE(list.row(i).duplicate);
      EXPECT_FALSE(list.included(i));
      EXPECT_EQ(list.row(i).source, AccountSource::Rule);
    }
    EXPECT_EQ(list.row(1).account, 4100);
    return false;
  };
  importFile(statement);
  EXPECT_EQ(windows.listsShown, 2);
  EXPECT_EQ(book().receiptCount(), 2);
}

TEST_F(ImportMenu, AMembersReferenceIsSuggestedAheadOfTheRulesAndTuoMarksTheFeePaid) {
  const std::string bookPath = openBook();
  members::MemberRegister kept;
  // The class has a fee of 2500, in cents the 25.00 of the first row, and the income account 3000.
  // The member's reference 1232 is the one on that row.
  kept.classes = {{1, "Varsinainen", 2500, 3000}};
  kept.members = {{1, ansi("Matti Meikäläinen"), "", "", 1, "1232"}};
  ASSERT_TRUE(writeMembersOfBook(bookPath, kept));
  // This rule sends the same payer to 4100, so the 3000 expected below can only come from the
  // member register.
  folder.write("kassa-2026.saannot", "4100\tMatti Meikäläinen\n");
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    EXPECT_EQ(list.row(0).account, 3000);
    EXPECT_EQ(list.cell(0, ImportColumn::Note), ansi("Ehdotus: jäsenmaksu, Matti Meikäläinen"));
    // With the second row left out, the fee is the one receipt made.
    list.setIncluded(1, false);
    return true;
  };
  importFile(folder.write("tammikuu.xml", kStatement));
  ASSERT_EQ(book().receiptCount(), 1);
  const Result<members::MemberRegister> after = readMembersOfBook(bookPath);
  ASSERT_TRUE(after);
  // The fee's state is worked out from the register and the book together; the date is the booking
  // date of the first row, 2026-01-05.
  EXPECT_EQ(
      members::feeStateText(members::feeState(after.value(), after.value().members[0], book())),
      "Maksettu 5.1.2026");
}

TEST_F(ImportMenu, RemembersTheBankAccountOfTheStatementsAccount) {
  const std::string bookPath = openBook();
  const std::string statement = folder.write("tammikuu.xml", kStatement);
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    // Overrides the 1910 proposed by name. The choice is kept in the settings under the
    // statement's own account number, so the next statement of that account proposes 1000.
    list.setBankAccount(1000);
    EXPECT_TRUE(list.setAccountText(0, "3000"));
    EXPECT_TRUE(list.setAccountText(1, "4100"));
    return true;
  };
  importFile(statement);
  ASSERT_EQ(book().receiptCount(), 2);
  EXPECT_EQ(book().receipts[1].account[0], 1000);

  // Set by the play and checked after the import; it would still be 0 if the list had not been
  // shown.
  std::int16_t proposed = 0;
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    proposed = list.bankAccount();
    return false;
  };
  importFile(statement);
  EXPECT_EQ(proposed, 1000);
}

TEST_F(ImportMenu, CancelOrARefusalChangesNothing) {
  const std::string bookPath = openBook();
  const std::string statement = folder.write("tammikuu.xml", kStatement);

  // No play is set, so the list is shown once and cancelled.
  importFile(statement);  // "Peruuta" in the list
  EXPECT_EQ(windows.listsShown, 1);
  platform.answerFileDialog(std::nullopt);  // Cancel in the file dialog
  choose(ids::kCommandImportStatement);
  EXPECT_EQ(windows.listsShown, 1);

  // Half of the XML is not well formed. The count of lists stays at 1, so the refusal comes before
  // any window opens.
  importFile(folder.write("rikki.xml", kStatement.substr(0, kStatement.size() / 2)));
  EXPECT_EQ(windows.listsShown, 1);
  EXPECT_EQ(lastMessage().caption, "Tiliotteen tuonti");

  importFile(folder.file("puuttuu.xml"));
  EXPECT_EQ(lastMessage().text, "Tiliotetta ei voi lukea.");

  // A statement of a month without transactions says so and shows no list.
  const std::size_t entries = kStatement.find("<Ntry>");
  const std::size_t statementEnd = kStatement.find("</Stmt>");
  importFile(
      folder.write("tyhja.xml", kStatement.substr(0, entries) + kStatement.substr(statementEnd)));
  EXPECT_EQ(lastMessage().text, "Tiliotteella ei ole tapahtumia.");
  EXPECT_EQ(windows.listsShown, 1);

  EXPECT_EQ(book().receiptCount(), 0);
  EXPECT_FALSE(book().modified);
  EXPECT_EQ(rulesText(), "");
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(bookPath)));
  // The key is the statement's account number: a bank account is remembered only after an accepted
  // import, not from a list that was merely shown.
  EXPECT_EQ(settings.readText("Tiliotteet", "FI2112345600000785", ""), "");
}

TEST_F(ImportMenu, ABookWithoutAnAssetAccountIsRefusedBeforeAnyFileIsAsked) {
  // The new book has no accounts at all. The check comes before the file dialog, so the user does
  // not pick a file in vain.
  choose(ids::kCommandImportStatement);
  EXPECT_EQ(lastMessage().text, ansi("Tilikartassa ei ole omaisuustiliä, jolle tiliotteen voisi "
                                     "tuoda."));
  EXPECT_TRUE(platform.fileDialogsShown().empty());
}

TEST_F(ImportMenu, AsksACsvFilesColumnsOnceAndAgainWhenTheyReadNoRow) {
  openBook();
  const std::string statement = folder.write("tapahtumat.csv", kCsv);
  windows.csvAnswer = [](const CsvFormatQuestion& question) -> std::optional<CsvFormat> {
    EXPECT_EQ(question.fileName, "tapahtumat.csv");
    EXPECT_EQ(question.bytes, kCsv);
    // Columns are counted from 1: date, amount, party, message. The last two values are the field
    // separator and the decimal mark of the file.
    return CsvFormat{{.date = 1, .amount = 2, .party = 3, .message = 4}, ';', ','};
  };
  int rows = 0;
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    rows = list.rowCount();
    list.setBankAccount(1000);
    EXPECT_TRUE(list.setAccountText(0, "3000"));
    EXPECT_TRUE(list.setAccountText(1, "4100"));
    return true;
  };
  importFile(statement);
  EXPECT_EQ(windows.csvQuestions, 1);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(book().receiptCount(), 2);
  // The columns and the bank account are remembered by the header line.
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    EXPECT_EQ(list.bankAccount(), 1000);
    return false;
  };
  importFile(statement);
  EXPECT_EQ(windows.csvQuestions, 1);
  EXPECT_EQ(windows.listsShown, 2);

  // The bank's export changed under the same header: the columns are asked again, the old ones
  // shown first; "Peruuta" ends the import.
  const std::string changed = folder.write(
      "helmikuu.csv", "Kirjauspäivä;Määrä;Saaja/Maksaja;Viesti\n25,00;5.2.2026;Matti;Maksu\n");
  windows.csvAnswer = [](const CsvFormatQuestion& question) -> std::optional<CsvFormat> {
    EXPECT_EQ(question.proposed.columns.date, 1);
    return std::nullopt;
  };
  importFile(changed);
  EXPECT_EQ(windows.csvQuestions, 2);
  EXPECT_EQ(windows.listsShown, 2);
}

TEST_F(ImportMenu, TheRulesOfAnUntitledBookAndOfTheNextPeriodGoBesideItAtItsFirstSave) {
  // A book with the rules file of a version before the companion, closed into the next period.
  folder.write("kassa-2026.saannot", "3000\tMatti Meikäläinen\n4100\tSähkö Oy\n");
  const std::string bookPath = openBook();
  // The period is calculated before it is closed into the next one.
  choose(ids::kCommandCalculate);
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    d.chooseLine(ids::kNextPeriodResultAccount, 0);
    d.click(ids::kNextPeriodOk);
  });
  choose(ids::kCommandNextPeriod);
  // The new period's book has no file yet and so no companion either; until its first save the
  // rules live in memory alone.
  ASSERT_TRUE(book().untitled);

  // The next period's first import knows the parties before its book has a file.
  const std::string statement = folder.write("tammikuu.xml", kStatement);
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    EXPECT_EQ(list.row(0).account, 3000);
    EXPECT_EQ(list.row(1).account, 4100);
    return false;
  };
  importFile(statement);
  EXPECT_EQ(windows.listsShown, 1);

  const std::string nextPath = folder.file("kassa-2027.tvk");
  platform.answerFileDialog(nextPath);
  choose(ids::kCommandSaveAs);
  ASSERT_FALSE(book().untitled);
  // Read back from the new book's companion on disk: both rules of the old period came along,
  // though the import in between was cancelled.
  const Result<ImportRules> carried = parseImportRules(savedRulesText(nextPath));
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried.value().rules().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(rulesPathFor(nextPath)));

  // "Uusi" forgets what an untitled book was given.
  choose(ids::kCommandNewBook);
  EXPECT_TRUE(rulesText().empty());
}

// A crash after an import, and the next start's recovery: the rules learnt and the statement
// come back with the receipts unless the copy's companion part cannot be read.
TEST_F(ImportMenu, TheRecoveryCopyBringsBackTheRulesAndTheStatementImportedSinceTheSave) {
  TILIVAKKA_UNIX_ONLY("a file removed while the program holds it open, which Windows refuses");
  struct Case {
    const char* name;
    // Run on the copy's companion part after the crash and before the next start.
    std::function<void(const std::string& part)> damage;
    bool back;  // the rules and the statement come back
    bool told;  // the part could not be read
  };
  const Case cases[] = {
      {"as written", [](const std::string&) {}, true, false},
      {"an earlier version's copy: none", [](const std::string& p) { std::filesystem::remove(p); },
       false, false},
      {"not a part", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "katkennut"; },
       false, true},
      {"cut short",
       [](const std::string& p) {
         std::filesystem::resize_file(p, std::filesystem::file_size(p) - 3);
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own state folder, so no case finds the recovery copy of another.
    const std::string stateFolder = folder.file(std::string("tila-") + c.name);
    const std::string bookPath = openBook();
    std::string partPath;
    {
      // The inner block ends the life of this object and so lets its lock go; the next start could
      // not take over a copy that was still held. The program keeps a bare pointer to it, which
      // has to be cleared before the block ends.
      RecoveryFile crashed(stateFolder);
      state.recovery = &crashed;
      windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
        EXPECT_TRUE(list.setAccountText(0, "3000"));
        EXPECT_TRUE(list.setAccount(1, 4100));
        return true;
      };
      importFile(folder.write("tammikuu.xml", kStatement));
      ASSERT_EQ(book().receiptCount(), 2);
      // Forces the copy out now, so that the test does not depend on when it would be written
      // otherwise.
      crashed.flush();
      partPath = crashed.companionPath();
      ASSERT_TRUE(std::filesystem::exists(partPath));
      state.recovery = nullptr;
    }  // the crash: the copy stays behind, its lock let go
    c.damage(partPath);

    // The next start.
    Shell shell = procedure.shell();
    // Clears the rules and receipts from memory, so whatever is there after the recovery came from
    // the copy.
    newBook(shell);
    ASSERT_TRUE(rulesText().empty());
    RecoveryFile next(stateFolder);
    state.recovery = &next;
    // The message log runs on through all cases; what was shown before this point is cut off
    // below.
    const std::size_t shownBefore = messageTexts().size();
    ui.script.answer(MessageAnswer::Yes);
    ASSERT_TRUE(offerRecoveredBook(shell));
    EXPECT_EQ(book().receiptCount(), 2);
    std::vector<std::string> told = messageTexts();
    told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(shownBefore));
    // One message is the offer to recover, and the second tells of a part that cannot be read. A
    // missing part is no error and is not told.
    ASSERT_EQ(told.size(), c.told ? 2u : 1u);
    if (c.told) {
      EXPECT_EQ(told[1],
                "Palautustiedoston liitetiedostoa ei voi lukea.\nKirjanpito palautetaan ilman "
                "viimeisen talletuksen jälkeen opittuja tuontisääntöjä ja tuotuja tiliotteita.");
      EXPECT_EQ(lastMessage().caption, partPath);
    }
    EXPECT_EQ(rulesText().find("3000\tMatti Meikäläinen\t1232") != std::string::npos, c.back);

    // Its save writes them into the companion, and the copy has done its work.
    choose(ids::kCommandSave);
    EXPECT_EQ(savedRulesText(bookPath).find("3000\tMatti Meikäläinen") != std::string::npos,
              c.back);
    auto opening = openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, 0);
    ASSERT_TRUE(opening.store);
    const CompanionContents saved = readCompanionContents(*opening.store).value();
    ASSERT_EQ(saved.statements.size(), c.back ? 1u : 0u);
    if (c.back) {
      EXPECT_EQ(saved.statements[0].fileName, "tammikuu.xml");
      EXPECT_EQ(saved.statements[0].account, 1910);
      // One statement is linked to both receipts, not stored once for each.
      EXPECT_EQ(saved.statements[0].receipts.size(), 2u);
    }
    // After the save the companion holds what the part held, and the part is removed.
    EXPECT_FALSE(std::filesystem::exists(partPath));
    state.recovery = nullptr;
    // The next case has to start without this one's book and companion, or the rules saved here
    // would be found again.
    std::filesystem::remove(bookPath);
    std::filesystem::remove(companionPathOf(bookPath));
  }
}

// A row's document and the statement file are read when chosen and linked to the receipts by
// the book's next save only: closed without a save, nothing is linked or kept.
TEST_F(ImportMenu, TheStatementAndARowsDocumentGoToTheReceiptsWithTheNextSaveOnly) {
  const std::string statement = folder.write("tammikuu.xml", kStatement);
  const std::string invoice = folder.write("lasku 4411.pdf", "%PDF-1.4 lasku");
  windows.listPlay = [&](ImportList& list, const std::function<std::int16_t()>&) {
    EXPECT_TRUE(list.setAccountText(0, "3000"));
    EXPECT_TRUE(list.setAccount(1, 4100));
    // What no attach takes is refused the same way here, and the row is as it was.
    platform.answerFileDialog(folder.path().string());
    // The answer has two layers: no value means that the dialog was cancelled, a value may hold a
    // refusal with its text, and otherwise it holds the document's name and bytes. Here a folder
    // is chosen, which is not a regular file.
    const std::optional<Result<RowDocument>> refused = windows.chooseDocument();
    EXPECT_TRUE(refused && !*refused);
    if (refused && !*refused) {
      EXPECT_EQ(refused->refusal().text,
                "Tiedosto ei ole tavallinen tiedosto, eikä sitä voi liittää."_w);
    }
    platform.answerFileDialog(std::nullopt);
    EXPECT_FALSE(windows.chooseDocument());
    platform.answerFileDialog(invoice);
    const std::optional<Result<RowDocument>> chosen = windows.chooseDocument();
    EXPECT_TRUE(chosen && *chosen);
    if (chosen && *chosen) {
      // Put on the second row only, so that the two receipts end up with different documents.
      EXPECT_TRUE(list.addDocument(1, chosen->value()));
    }
    return true;
  };
  const std::string bookPath = openBook();
  importFile(statement);
  ASSERT_EQ(book().receiptCount(), 2);
  // The rows are already receipts, but nothing has been written beside the book: a document folder
  // made now would be left behind if the book were closed unsaved.
  EXPECT_FALSE(std::filesystem::exists(documentFolderOf(bookPath)));
  ui.script.answer(MessageAnswer::Ok);  // on without saving
  choose(ids::kCommandNewBook);
  EXPECT_FALSE(std::filesystem::exists(documentFolderOf(bookPath)));

  // Starts again from the book on disk. The same play runs for the second import, so the document
  // is chosen anew.
  openBook();
  importFile(statement);
  // The bytes chosen are the document, whatever the file holds by the save.
  folder.write("lasku 4411.pdf", "toinen");
  choose(ids::kCommandSave);
  const auto names = [&](int slot) {
    std::vector<std::string> found;
    for (const ShownDocument& shown : procedure.documentsOf(slot)) found.push_back(shown.name);
    return found;
  };
  // Both receipts carry the statement they came from, and the second its own document after it.
  EXPECT_EQ(names(1), std::vector<std::string>{"tammikuu.xml"});
  EXPECT_EQ(names(2), (std::vector<std::string>{"tammikuu.xml", "lasku 4411.pdf"}));
  const std::vector<ShownDocument> second = procedure.documentsOf(2);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(testing::TemporaryFolder::read(second[0].path), kStatement);
  // The old bytes: the file was read when it was chosen, and the later change to it does not reach
  // the book.
  EXPECT_EQ(testing::TemporaryFolder::read(second[1].path), "%PDF-1.4 lasku");
  EXPECT_EQ(second[1].state, "");
}

TEST_F(ImportMenu, MemoryThatRunsOutEndsTheCommandWithAMessageAndKeepsTheBook) {
  const std::string bookPath = openBook();
  // Set beforehand to show that the failure does not clear the mark; the import itself has added
  // nothing.
  book().modified = true;
  const std::string statement = folder.write("tammikuu.xml", kStatement);
  windows.listPlay = [](ImportList&, const std::function<std::int16_t()>&) -> bool {
    // Thrown from inside the list window, in the middle of the command. It has to be caught at the
    // command, so that the program goes on with the book as it was.
    throw std::bad_alloc();
  };
  importFile(statement);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{"Muisti ei riitä tähän toimintoon."});
  EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Stop);
  EXPECT_EQ(book().filePath, bookPath);
  EXPECT_EQ(book().receiptCount(), 0);
  EXPECT_TRUE(book().modified);
  // The import may show a busy cursor. If the cursor was changed at all, the last change has to be
  // back to the arrow, also when the command ends by an exception.
  EXPECT_EQ(ui.script.cursorChanges().empty() ? platform::CursorShape::Arrow
                                              : ui.script.cursorChanges().back(),
            platform::CursorShape::Arrow);
}

}  // namespace
}  // namespace tilivakka
