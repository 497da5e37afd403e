/*
 * Runs the built program with --audit on a small book whose two receipts both have a document, and
 * checks the exit code and the table it prints. The fixture writes the book and attaches the
 * documents through the program itself. The tests then audit it as it is, take a document away,
 * compare it with an earlier book, or give wrong options. The exit code is 0 without findings, 1
 * with them, 2 when a book cannot be read and 64 for wrong usage.
 */
#include "app/commands/audit_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "companion/companion_store.h"
#include "documents/document_folder.h"
#include "file/book_file.h"
#include "file/sha256.h"
#include "support/book_builder.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::addAccount;
using testing::addReceipt;
using testing::runProcess;
using testing::TemporaryFolder;

// The opening sum is entered on both sides, in cash and in capital, so the book balances with any
// value. Sums are in cents: the default 10000 is 100,00, and the receipts are 200,00 and 30,00.
Book twoReceipts(Money openingCash = 10000) {
  Book book;
  book.info.associationName = "Yhdistys";
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1900, AccountType::Asset, "Kassa", openingCash);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, openingCash);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addReceipt(book, {{1900, 20000}, {3000, 0, 20000}}, "Kevät", packDate(10, 1, 2026));
  addReceipt(book, {{1900, 3000}, {3000, 0, 3000}}, "Talvi", packDate(15, 1, 2026));
  return book;
}

// As the constructor runs the program, the folder, the book's path and both documents have to be
// declared as members that are ready before its body starts.
class AuditCommand : public ::testing::Test {
 protected:
  AuditCommand() {
    EXPECT_TRUE(writeBookFile(twoReceipts(), book, BookFileContent::WholeBook));
    // Both receipts get a document, since one without would be open to findings of its own. The
    // book has to be written first, as --attach works on the file.
    EXPECT_EQ(run({"--attach", pdf, "--book", book, "--receipt", "1"}).exitCode, 0);
    EXPECT_EQ(run({"--attach", jpg, "--book", book, "--receipt", "2"}).exitCode, 0);
  }

  testing::ProcessResult run(std::vector<std::string> arguments) const {
    return runProcess(TILIVAKKA_BINARY, arguments,
                      {"LC_ALL=C", "TZ=UTC", "HOME=" + folder.path().string(),
                       "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  }
  // The attachments were made today, after the period: the audit counts from a later day.
  testing::ProcessResult audit(std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments{"--audit", book, "--after", "31.12.2030"};
    // Added at the end, so a test can give further options but always has --after before them.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run(arguments);
  }
  // The table's lines after its heading, each as "check | where".
  static std::vector<std::string> rows(const std::string& output) {
    std::istringstream in(output);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Tarkastus\tKohde\tHavainto");
    std::vector<std::string> out;
    while (std::getline(in, line)) {
      const std::size_t tab = line.find('\t');
      // Keeps the text before the first tab and between the first and second. In "Otos", tab,
      // "Kuitti 1", tab, the tabs are at 4 and 13, so 13 - 4 - 1 = 8 characters are taken from
      // position 5. Without a second tab the length is huge and substr stops at the end of the
      // line.
      out.push_back(line.substr(0, tab) + " | " +
                    line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
    }
    return out;
  }

  TemporaryFolder folder;
  std::string book = folder.file("kassa.tvk");
  std::string pdf = folder.write("lasku.pdf", "%PDF-1.4 lasku");
  std::string jpg = folder.write("kuitti.jpg", "\xFF\xD8\xFF kuitti");
};

TEST_F(AuditCommand, ACleanBookExitsWithZeroAndItsSampleAndWritesNothing) {
  // Read after the constructor's attachments and before the audit, so that any line the audit
  // logged in the companion would show as a difference.
  const std::string companion = TemporaryFolder::read(companionPathOf(book));
  const std::string bookBytes = TemporaryFolder::read(book);
  const auto result = audit();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The sample is part of the table but not a finding: two rows of it still give exit code 0.
  EXPECT_EQ(rows(result.output), (std::vector<std::string>{"Otos | Kuitti 1 10.01.2026 Kevät",
                                                           "Otos | Kuitti 2 15.01.2026 Talvi"}));
  EXPECT_EQ(rows(audit({"--sample", "1"}).output),
            std::vector<std::string>{"Otos | Kuitti 1 10.01.2026 Kevät"});
  EXPECT_EQ(TemporaryFolder::read(companionPathOf(book)), companion);
  EXPECT_EQ(TemporaryFolder::read(book), bookBytes);
}

TEST_F(AuditCommand, FindingsExitWithOne) {
  // The document of the first receipt is gone from the folder.
  fs::remove(documentFilePath(documentFolderOf(book), sha256Hex("%PDF-1.4 lasku")));
  // The limit is in whole currency units: receipt 1 of 200,00 reaches it and receipt 2 of 30,00
  // does not. Read as cents, 200 would let both through.
  auto result = audit({"--round-limit", "200"});
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(rows(result.output), (std::vector<std::string>{
                                     "Tosite puuttuu | Kuitti 1 10.01.2026 Kevät",
                                     "Tasasummat | Kuitti 1 10.01.2026 Kevät",
                                     "Otos | Kuitti 1 10.01.2026 Kevät",
                                     "Otos | Kuitti 2 15.01.2026 Talvi",
                                 }));
  // Counted from the period's end, today's attachments are changes after it.
  result = run({"--audit", book, "--sample", "1"});
  EXPECT_EQ(result.exitCode, 1);
  // The document is still missing, which gives exit code 1 by itself, so the row about the
  // attachment has to be looked for separately.
  EXPECT_NE(result.output.find("Muutokset jälkeen\tKuitti 1\tTosite liitetty"), std::string::npos)
      << result.output;
}

TEST_F(AuditCommand, TheOpeningAgainstThePreviousBook) {
  const std::string previous = folder.file("edellinen.tvk");
  // One cent more than the audited book's 10000, the smallest difference there can be, and on both
  // accounts that have an opening balance.
  Book last = twoReceipts(10001);
  last.info.periodStart = "1.1.2025";
  last.info.periodEnd = "31.12.2025";
  while (last.receiptCount() > 0) last.receipts.remove(1);
  // With its receipts removed the earlier book closes where it opened, at 100,01. Left in, they
  // would bring the cash to 330,01 and the difference would no longer be the one cent under test.
  ASSERT_TRUE(writeBookFile(last, previous, BookFileContent::WholeBook));
  const auto result = audit({"--compare", previous, "--sample", "1"});
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(rows(result.output), (std::vector<std::string>{
                                     "Alkusaldot | Tili 1900 Kassa",
                                     "Alkusaldot | Tili 2000 Oma pääoma",
                                     "Otos | Kuitti 1 10.01.2026 Kevät",
                                 }));
}

TEST_F(AuditCommand, WhatCannotBeReadExitsWithTwoAndWrongOptionsWithUsage) {
  EXPECT_EQ(run({"--audit", folder.file("puuttuu.tvk")}).exitCode, 2);
  // The audited book is fine here; a comparison book that cannot be read is enough for exit code
  // 2.
  EXPECT_EQ(run({"--audit", book, "--compare", folder.file("puuttuu.tvk")}).exitCode, 2);
  // Each line breaks one rule: no book given, a sample below 1, more than two decimals, a negative
  // limit, a word for a date, and --sample with a command other than --audit.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--audit"},
           {"--audit", book, "--sample", "0"},
           {"--audit", book, "--round-limit", "5,555"},
           {"--audit", book, "--round-limit", "-1"},
           {"--audit", book, "--after", "huomenna"},
           {"--check", book, "--sample", "3"},
       }) {
    EXPECT_EQ(run(arguments).exitCode, 64) << arguments.back();
  }
}

}  // namespace
}  // namespace tilivakka
