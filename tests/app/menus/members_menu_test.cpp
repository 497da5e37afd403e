/*
 * Drives the members command against a real book file in a temporary folder, with scripted windows
 * in place of the visible ones. A test opens a book, sets listPlay or columnsAnswer and then
 * chooses the command, which calls back into the script with the live list and its actions.
 * Afterwards the register is read back from beside the book, so the checks cover what was kept and
 * not just what the list showed.
 */
#include "app/menus/members_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/shared/import_settings.h"
#include "app/shared/member_register_file.h"
#include "resources/resource_ids.h"
#include "support/ansi.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using testing::ansi;

// In file order: name, period, the number of accounts and their lines, the number of receipts and
// the receipts. The 4 and the 1 count what follows them, so an added account raises the count too.
// Amounts are in cents: 3000 is 30,00.
const std::string kBook =
    "Kylän Nuorisoseura ry\r\n1.1.2026\r\n31.12.2026\r\n"
    "4\r\n"
    "1910 2           0           0     0     0 Pankkitili\r\n"
    "2000 3           0           0     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "1\r\n 1 1 27236 1 Matti Meikäläinen 10003\r\n1 1910 3000 0\r\n2 3000 0 3000\r\n#\r\n";

// Stands in for the windows: the list's play is what the user does in it.
class PlayedMemberWindows final : public members::MemberWindows {
 public:
  std::function<void(members::MemberList&, members::MemberActions&)> listPlay;
  std::function<std::optional<members::MemberCsvColumns>(const members::MemberCsvQuestion&)>
      columnsAnswer;
  int listsShown = 0;

  void showMembers(members::MemberList& list, members::MemberActions& actions) override {
    ++listsShown;
    if (listPlay) listPlay(list, actions);
  }
  // With no answer set, the question comes back as nullopt, as if no columns were chosen.
  std::optional<members::MemberCsvColumns> askMemberColumns(
      const members::MemberCsvQuestion& question) override {
    return columnsAnswer ? columnsAnswer(question) : std::nullopt;
  }
};

class MembersMenu : public testing::ShellTest {
 protected:
  // The windows are handed over by address, so the fixture keeps them as a member and installs
  // them before a test can choose the command.
  MembersMenu() { procedure.useMemberWindows(&windows); }
  std::string openBook() {
    const std::string path = folder.write("kassa.tvk", ansi(kBook));
    Shell shell = procedure.shell();
    openBookFile(shell, path);
    return path;
  }
  PlayedMemberWindows windows;
};

TEST_F(MembersMenu, AnUntitledBookIsRefusedSinceTheListLivesBesideItsFile) {
  choose(ids::kCommandMembers);
  EXPECT_EQ(windows.listsShown, 0);
  // Fatal, because the next line indexes the first message.
  ASSERT_EQ(messageTexts().size(), 1u);
  EXPECT_TRUE(messageTexts()[0].starts_with("Talleta kirjanpito ensin")) << messageTexts()[0];
}

TEST_F(MembersMenu, WhatTheUserDoesInTheListIsKeptBesideTheBookAndTheStateFollowsItsReceipts) {
  const std::string bookPath = openBook();
  // Written before the command runs, since the list takes its proposed IBAN from this setting.
  // shownIban gives it back in groups of four.
  SettingsFile(folder.file("KOLMU.INI"))
      .write(kImportSettingsSection, kLastStatementIbanKey, "FI2112345600000785");
  // Runs inside choose below, so it can hold the test's locals by reference. A failed ASSERT in it
  // leaves just the lambda; the checks after choose still run.
  windows.listPlay = [&](members::MemberList& list, members::MemberActions& actions) {
    EXPECT_EQ(list.shownIban(), "FI21 1234 5600 0007 85");
    ASSERT_TRUE(list.addFeeClass("Varsinainen", "30,00", "3000"));
    members::Member matti;
    matti.name = ansi("Matti Meikäläinen");
    // A member points to its fee class by id, not by its place in the list.
    matti.feeClass = list.members().classes[0].id;
    ASSERT_TRUE(list.addMember(matti));
    EXPECT_EQ(list.cell(0, members::MemberColumn::State), "Avoin");

    // The proposed IBAN is only a proposal until it is set.
    actions.printLetters(list, members::LetterKind::Request, packDate(31, 3, 2026), {},
                         members::LetterOutput::Preview);
    ASSERT_FALSE(messageTexts().empty());
    EXPECT_TRUE(messageTexts().back().starts_with("Pankkitili puuttuu")) << messageTexts().back();
    ASSERT_TRUE(list.setBankAccount(list.shownIban(), "NDEAFIHH"));
    actions.printLetters(list, members::LetterKind::Request, packDate(31, 3, 2026), {},
                         members::LetterOutput::Preview);
    const std::vector<std::string>& trace = platform.scriptPrinting().trace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "preview Esikatselu: jäsenmaksut"),
              trace.end());
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& op) {
      return op.ends_with(" Matti Meikäläinen");
    }));

    const std::string pdf = folder.file("kassa-jasenmaksut.pdf");
    // The path has to be queued before the print that asks for it.
    platform.answerFileDialog(pdf);
    actions.printLetters(list, members::LetterKind::Request, packDate(31, 3, 2026), {},
                         members::LetterOutput::PdfFile);
    EXPECT_TRUE(testing::TemporaryFolder::read(pdf).starts_with("%PDF"));
  };
  choose(ids::kCommandMembers);
  EXPECT_EQ(windows.listsShown, 1);
  const Result<members::MemberRegister> kept = readMembersOfBook(bookPath);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept.value().members.size(), 1u);
  // The first reference is base 1000 with its check digit: weights 7, 3, 1 from the right give 1 x
  // 7 = 7, and 10 - 7 = 3, hence 10003.
  EXPECT_EQ(kept.value().members[0].reference, "10003");
  EXPECT_EQ(kept.value().bankAccounts.front().iban, "FI2112345600000785");
}

TEST_F(MembersMenu, MembersComeInFromACsvFileByTheColumnsTheUserChose) {
  const std::string bookPath = openBook();
  members::MemberRegister kept0;
  // Class 1 costs 3000 cents, booked on account 3000. It is on file before the import, so the
  // row's "Varsinainen" names a known class.
  kept0.classes = {{1, "Varsinainen", 3000, 3000}};
  ASSERT_TRUE(writeMembersOfBook(bookPath, kept0));
  const std::string csv = folder.write("jasenet.csv", "Nimi;Laji\nLiisa Laine;Varsinainen\n");
  windows.columnsAnswer = [](const members::MemberCsvQuestion& question) {
    EXPECT_EQ(question.proposed.name, 1);
    EXPECT_EQ(question.proposed.feeClass, 0);  // "Laji" is no name the proposal knows
    // Columns count from 1 and 0 means none: the name is in column 1 and the fee class in column
    // 2.
    return members::MemberCsvColumns{1, 2, 0, 0};
  };
  windows.listPlay = [&](members::MemberList& list, members::MemberActions& actions) {
    platform.answerFileDialog(csv);
    actions.importMembers(list);
    EXPECT_EQ(list.rowCount(), 1);
  };
  choose(ids::kCommandMembers);
  // Two lines in the file but one member: the "Nimi;Laji" line is taken as headings.
  EXPECT_EQ(messageTexts().back(), "Tuotiin 1 jäsentä.");
  const Result<members::MemberRegister> kept = readMembersOfBook(bookPath);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept.value().members.size(), 1u);
  EXPECT_EQ(kept.value().members[0].name, "Liisa Laine");
}

TEST_F(MembersMenu, TheMembersFollowTheBookToANewName) {
  const std::string bookPath = openBook();
  members::MemberRegister kept;
  kept.classes = {{1, "Varsinainen", 3000, 3000}};
  kept.members = {{1, "Liisa", "", "", 1, "10003"}};
  ASSERT_TRUE(writeMembersOfBook(bookPath, kept));
  const std::string copy = folder.file("kassa-kopio.tvk");
  platform.answerFileDialog(copy);
  choose(ids::kCommandSaveAs);
  // Read by the copy's path, so this fails if the register stayed beside kassa.tvk alone.
  const Result<members::MemberRegister> beside = readMembersOfBook(copy);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside.value().members, kept.members);
}

}  // namespace
}  // namespace tilivakka
