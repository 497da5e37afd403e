/*
 * Runs --history and --export-rules on a book whose companion comes from a real import, and checks
 * the text they give. The fixture puts a rules file beside the book, and bookWithLog imports a
 * statement of one entry into a new book, which gives that book both a log and rules. The commands
 * must leave the book and the companion untouched, so the tests also compare bytes and folder
 * listings.
 */
#include "app/commands/companion_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "companion/companion_store.h"
#include "support/ansi.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::ansi;
using testing::runProcess;
using testing::TemporaryFolder;

// The 3 on the fourth line is the number of account lines that follow, and the last 0 is the
// number of receipts. The text goes through ansi() before it is written, since the source is UTF-8
// and the book file is not.
const std::string kBook =
    "Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n3\r\n"
    "1910 2      100000           0     0     0 Pankkitili\r\n"
    "2000 3           0      100000     0     0 Oma pääoma\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n0\r\n";

// One incoming payment of 25.00. The payer's name has a tab character between its two words,
// easily mistaken for a space; with a space, the history test would no longer show that tabs in
// texts are replaced.
const std::string kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti	Meikäläinen</Nm></Dbtr></RltdPties>
</TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";

class CompanionCommands : public ::testing::Test {
 protected:
  // The rules file shares the book's name, and an import without --rules picks it up from there.
  // Its one rule sends payments from this payer to account 3000.
  CompanionCommands() : book(folder.write("kassa.tvk", ansi(kBook))) {
    folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n");
  }

  testing::ProcessResult run(std::vector<std::string> arguments) const {
    return runProcess(TILIVAKKA_BINARY, arguments,
                      {"LC_ALL=C", "HOME=" + folder.path().string(),
                       "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  }

  // A book with a log: the statement imported into it by the batch command.
  std::string bookWithLog() const {
    // The import writes to another file, so the fixture's own book stays without a companion,
    // which a later test relies on.
    const std::string imported = folder.file("tuotu.tvk");
    const auto result = run({"--import", folder.write("tiliote.xml", kStatement), "--book", book,
                             "--bank-account", "1910", "--output", imported});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return imported;
  }

  TemporaryFolder folder;
  std::string book;
};

// Splits at each tab and keeps empty fields: a line ending in a tab gives an empty last field, and
// an empty line gives one empty field. That way a missing or extra column shows in the number of
// fields.
std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

TEST_F(CompanionCommands, HistoryPrintsTheLogAsTabSeparatedLinesOldestFirst) {
  const std::string imported = bookWithLog();
  // Read before the command runs, so that it can be compared with the companion afterwards.
  const std::string companionBefore = TemporaryFolder::read(companionPathOf(imported));
  const auto result = run({"--history", imported});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const auto rows = tsvRows(result.output);
  // The import, its receipt and the statement kept as the receipt's document.
  ASSERT_EQ(rows.size(), 4u) << result.output;
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"aika", "käyttäjä", "laji", "kohde", "ennen", "jälkeen"}));
  for (const auto& row : rows) EXPECT_EQ(row.size(), 6u) << result.output;
  EXPECT_EQ(rows[1][2], "Tiliote tuotu");
  EXPECT_EQ(rows[1][3], "tiliote.xml");
  EXPECT_EQ(rows[2][2], "Kuitti lisätty");
  EXPECT_EQ(rows[2][3], "Kuitti 1");
  // A tab inside a text would have started another column.
  EXPECT_EQ(rows[2][5], "05.01.2026 Matti Meikäläinen; 1910 D 25,00; 3000 K 25,00");
  // The time is that of the run, so its length of 19 characters is checked instead of its value.
  EXPECT_EQ(rows[1][0].size(), std::string("2026-01-05 12:00:00").size());
  EXPECT_EQ(rows[3][2], "Tosite liitetty");

  // The look changed nothing and left nothing beside the pair.
  EXPECT_EQ(TemporaryFolder::read(companionPathOf(imported)), companionBefore);
  // The settings folder named in run() is not in the list either, so the commands did not create
  // one.
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"kassa.saannot", "kassa.tvk", "tiliote.xml",
                                      "tuotu.tilivakka", "tuotu.tositteet", "tuotu.tvk"}));
}

TEST_F(CompanionCommands, HistoryOfABookWithoutACompanionIsTheColumnNamesAndAMissingBookIsTwo) {
  const auto none = run({"--history", book});
  EXPECT_EQ(none.exitCode, 0) << none.errors;
  EXPECT_EQ(tsvRows(none.output).size(), 1u);
  // Asking for the history must not create the companion it did not find.
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(book)));

  EXPECT_EQ(run({"--history", folder.file("puuttuu.tvk")}).exitCode, 2);
  EXPECT_EQ(run({"--history"}).exitCode, 64);
}

TEST_F(CompanionCommands, ExportRulesWritesTheTextThatRulesReads) {
  const std::string imported = bookWithLog();
  const std::string rules = folder.file("vientisaannot.txt");
  const auto result = run({"--export-rules", imported, "--output", rules});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // There is no rules file beside the imported book, so this rule comes from its companion, where
  // the import stored it.
  EXPECT_NE(TemporaryFolder::read(rules).find("3000\tMatti Meikäläinen"), std::string::npos);

  // The rules read back: a book without rules of its own imports with them.
  std::filesystem::remove(folder.file("kassa.saannot"));
  const auto again = run({"--import", folder.file("tiliote.xml"), "--book", book, "--bank-account",
                          "1910", "--output", folder.file("toinen.tvk"), "--rules", rules});
  EXPECT_EQ(again.exitCode, 0) << again.errors;

  // Never over the book or its companion.
  for (const std::string& target : {imported, companionPathOf(imported)}) {
    const std::string before = TemporaryFolder::read(target);
    EXPECT_EQ(run({"--export-rules", imported, "--output", target}).exitCode, 64) << target;
    EXPECT_EQ(TemporaryFolder::read(target), before);
  }
  EXPECT_EQ(run({"--export-rules", imported}).exitCode, 64);
}

}  // namespace
}  // namespace tilivakka
