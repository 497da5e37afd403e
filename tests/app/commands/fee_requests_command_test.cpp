/*
 * Runs --fee-requests, which writes the members' fee requests into one PDF, on a book with a
 * member register in its companion. The fixture writes the book alone, and the tests add the
 * register with keep, so a test can also run without one. Successful runs are checked by searching
 * the PDF's text, which needs pdftotext. Refused runs are checked by exit code, by message and by
 * no PDF having been written.
 */
#include "app/commands/fee_requests_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/shared/member_register_file.h"
#include "companion/companion_store.h"
#include "file/book_file.h"
#include "members/member_fixture.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

class FeeRequestsCommand : public ::testing::Test {
 protected:
  FeeRequestsCommand() : book(folder.file("kassa.tvk")) {
    const Book fees = members::testing::feeBook();
    EXPECT_TRUE(writeBookFile(fees, book, BookFileContent::WholeBook));
  }

  // Stores the register beside the fixture's book, where the program looks for it. A failed ASSERT
  // ends this function but not the test that called it.
  void keep(const members::MemberRegister& members) {
    ASSERT_TRUE(writeMembersOfBook(book, members));
  }
  static testing::ProcessResult run(const std::vector<std::string>& arguments) {
    return runProcess(TILIVAKKA_BINARY, arguments);
  }
  // How many pages carry the word, none when the PDF cannot be read.
  static int pagesWith(const std::string& pdf, const std::string& word) {
    const std::optional<testing::PdfText> text = testing::readPdfText(pdf);
    // No expected count is negative, so an unreadable PDF fails the comparison and cannot pass as
    // one without the word.
    if (!text) return -1;
    return static_cast<int>(text->find(word).size());
  }

  TemporaryFolder folder;
  std::string book;
};

TEST_F(FeeRequestsCommand, WritesAPagePerMemberOrPerMemberOfTheClass) {
  keep(members::testing::feeRegister());
  // The register has three members, one in one class and two in the other, so the class cases add
  // up to the page count of the first. Reminders do not change the number of pages.
  struct Case {
    std::vector<std::string> extra;
    int pages;
  } cases[] = {
      {{}, 3},
      {{"--class", "perhe"}, 1},
      {{"--class", "Varsinainen", "--reminders"}, 2},
  };
  for (const Case& c : cases) {
    const std::string output = folder.file("pyynnot.pdf");
    std::vector<std::string> arguments{"--fee-requests", book,       "--due",
                                       "31.3.2026",      "--output", output};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const testing::ProcessResult result = run(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // Skipping ends the whole test, so without pdftotext it goes no further than the first case,
    // whose exit code has been checked by then.
    if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_EQ(pagesWith(output, "Saajan"), c.pages) << c.pages;
    EXPECT_EQ(pagesWith(output, "31.3.2026"), c.pages) << c.pages;
  }
}

TEST_F(FeeRequestsCommand, NamesWhatIsMissingAndWritesNothing) {
  // Each variant lacks one thing and is otherwise the full register, so the message can only come
  // from what was taken away.
  members::MemberRegister noAccount = members::testing::feeRegister();
  noAccount.bankAccounts.clear();
  members::MemberRegister noMembers = members::testing::feeRegister();
  noMembers.members.clear();
  struct Case {
    const char* name;
    // Without a value no register is stored, and the program finds no companion at all.
    std::optional<members::MemberRegister> kept;
    std::vector<std::string> extra;
    const char* message;
  } cases[] = {
      {"no bank account", noAccount, {}, "Pankkitili puuttuu"},
      {"no companion, so no bank account either", std::nullopt, {}, "Pankkitili puuttuu"},
      {"no members", noMembers, {}, "Ei jäseniä."},
      {"no such class",
       members::testing::feeRegister(),
       {"--class", "Kannatus"},
       "Jäsenmaksuluokkaa ei ole: Kannatus"},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored, as otherwise the case without a companion would see
    // the register before it. Removing a file that is not there is no error.
    std::filesystem::remove(companionPathOf(book));
    if (c.kept) keep(*c.kept);
    const std::string output = folder.file("pyynnot.pdf");
    std::vector<std::string> arguments{"--fee-requests", book,       "--due",
                                       "31.3.2026",      "--output", output};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const testing::ProcessResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.name << ": " << result.errors;
    // The cases share this output path, so a PDF written by one of them would make the later ones
    // fail too.
    EXPECT_FALSE(std::filesystem::exists(output)) << c.name;
  }
}

TEST_F(FeeRequestsCommand, RefusesWrongOptionsAndInputsAsOutput) {
  keep(members::testing::feeRegister());
  const std::string output = folder.file("pyynnot.pdf");
  // In order: no due date, a month that does not exist, no output, --due with another command, the
  // book as output, its companion as output, and a missing book. The last has correct options and
  // gives 2 instead of 64.
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {
      {{"--fee-requests", book, "--output", output}, 64},
      {{"--fee-requests", book, "--due", "31.13.2026", "--output", output}, 64},
      {{"--fee-requests", book, "--due", "31.3.2026"}, 64},
      {{"--check", book, "--due", "31.3.2026"}, 64},
      {{"--fee-requests", book, "--due", "31.3.2026", "--output", book}, 64},
      {{"--fee-requests", book, "--due", "31.3.2026", "--output", companionPathOf(book)}, 64},
      {{"--fee-requests", folder.file("puuttuu.tvk"), "--due", "31.3.2026", "--output", output}, 2},
  };
  for (const Case& c : cases) {
    const testing::ProcessResult result = run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.back() << result.errors;
  }
  // Most of the cases name this path, and none of them may have created it.
  EXPECT_FALSE(std::filesystem::exists(output));
  // The companion is as it was: still the members' register.
  const Result<members::MemberRegister> kept = readMembersOfBook(book);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.value().members.size(), 3u);
}

}  // namespace
}  // namespace tilivakka
