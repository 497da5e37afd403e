/*
 * Runs the program's budget options on a book in a temporary folder: setting a budget from CSV,
 * exporting and printing it, and carrying it to the next period. The budget is kept in the book's
 * companion and not in the book, so the tests write and read it with writeBudgetOfBook and
 * readBudgetOfBook and look at the book's bytes separately. Reports are checked through the text
 * of their PDF, which needs pdftotext; without it those tests are skipped. Refusals are told apart
 * by exit code: 64 for wrong options, 2 for a file that cannot be read and 1 for content that is
 * refused.
 */
#include "app/commands/budget_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared/budget_file.h"
#include "budget/budget_fixture.h"
#include "companion/companion_store.h"
#include "file/book_file.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

class BudgetCommand : public ::testing::Test {
 protected:
  BudgetCommand() : book(folder.file("kassa.tvk")) { writeBook(testing::budgetBook()); }

  // A failed ASSERT returns from this function alone, so the constructor or test that called it
  // goes on. Calling it again replaces the fixture's book.
  void writeBook(const Book& content) {
    ASSERT_TRUE(writeBookFile(content, book, BookFileContent::WholeBook));
  }
  std::string csv(const std::string& name, const std::string& content) {
    return folder.write(name, content);
  }
  static testing::ProcessResult run(const std::vector<std::string>& arguments) {
    return runProcess(TILIVAKKA_BINARY, arguments);
  }

  // Declared before book, whose path is taken from it in the constructor's initialiser list.
  TemporaryFolder folder;
  std::string book;
};

TEST_F(BudgetCommand, KeepsTheFileBesideTheBookAndExportsItWithTheRealisationToTheDate) {
  const std::string bookBytes = TemporaryFolder::read(book);
  // In each account the second number is the budget in cents and the last one the proposal for the
  // next period. Account 3100 has a proposal alone, and 4000 has a budget of 1 that the file below
  // replaces.
  budget::Budget withProposal{{{3100, 0, {}, 9900}, {4000, 1, {}, 5000}}};
  ASSERT_TRUE(writeBudgetOfBook(book, withProposal));
  const std::string file = csv("ta.csv", "Tili;Talousarvio\r\n3000;600,00\r\n4000;240,00\r\n");
  const testing::ProcessResult set = run({"--set-budget", book, "--from", file});
  ASSERT_EQ(set.exitCode, 0) << set.errors;
  EXPECT_EQ(TemporaryFolder::read(book), bookBytes) << "the book is not rewritten";
  const Result<budget::Budget> kept = readBudgetOfBook(book, testing::budgetBook().info);
  ASSERT_TRUE(kept);
  // The file has no proposal column, so setting the budget merges: 4000 goes from 1 to 24000 and
  // keeps its proposal of 5000, and 3100, which the file does not mention, stays as it was.
  EXPECT_EQ(kept.value(),
            (budget::Budget{{{3000, 60000, {}, 0}, {3100, 0, {}, 9900}, {4000, 24000, {}, 5000}}}));

  // The columns after the account are budget, realised, difference and percentage. The 200,00 of
  // rent counts from 1.2.2026 on: 200,00 - 240,00 = -40,00, and 200 / 240 is 83 per cent. A day
  // earlier nothing is realised, so the difference is the whole budget.
  const struct {
    const char* date;
    const char* rents;
  } cases[] = {
      {"31.1.2026", "4000;240,00;0,00;-240,00;0;Vuokrat"},
      {"1.2.2026", "4000;240,00;200,00;-40,00;83;Vuokrat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const testing::ProcessResult exported =
        run({"--export", "talousarvio", book, "--date", c.date, "--output", "-"});
    ASSERT_EQ(exported.exitCode, 0) << exported.errors;
    // The line breaks on both sides make the match a whole row, so extra columns or a longer name
    // would not pass.
    EXPECT_NE(exported.output.find(std::string("\r\n") + c.rents + "\r\n"), std::string::npos)
        << exported.output;
    // What the export writes, the command reads back as it was.
    const std::string again = csv("takaisin.csv", exported.output);
    ASSERT_EQ(run({"--set-budget", book, "--from", again}).exitCode, 0);
    EXPECT_EQ(readBudgetOfBook(book, testing::budgetBook().info).value(), kept.value());
  }
}

TEST_F(BudgetCommand, PrintsBothReportsAsOfTheDate) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  // Account 3000 has a budget and 4000 a proposal as well, so both reports have something to show.
  ASSERT_TRUE(writeBudgetOfBook(book, budget::Budget{{{3000, 60000, {}, 0}, {4000, 1, {}, 7000}}}));
  const struct {
    const char* report;
    const char* title;
  } cases[] = {
      {"talousarvio", "Talousarvion toteutuma 15.3.2026"},
      {"talousarvioehdotus", "Talousarvioehdotus 15.3.2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    const std::string pdf = folder.file(std::string(c.report) + ".pdf");
    const testing::ProcessResult printed =
        run({"--print", c.report, book, "--date", "15.3.2026", "--output", pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.errors;
    const std::optional<testing::PdfText> text = testing::readPdfText(pdf);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->pages.size(), 1u);
    EXPECT_FALSE(text->find("Jäsenmaksut").empty());
    EXPECT_TRUE(text->find("Avustukset").empty()) << "zero in every column";
    std::string words;
    // The PDF gives single words, so they are joined with spaces before a title of several words
    // can be searched for.
    for (const testing::PdfWord& word : text->words) words += word.text + " ";
    EXPECT_NE(words.find(c.title), std::string::npos) << words;
  }
}

TEST_F(BudgetCommand, TheNextPeriodStartsWithTheProposalAsItsBudgetOnce) {
  // Three cases for the carrying: 3000 has both figures and its proposal of 70000 becomes the
  // budget, 4000 has no proposal and is left out in spite of its budget, and 4100 gets a budget of
  // 9000 although it had none. The proposals of the new period start from zero.
  ASSERT_TRUE(writeBudgetOfBook(
      book, budget::Budget{{{3000, 60000, {}, 70000}, {4000, 1, {}, 0}, {4100, 0, {}, 9000}}}));
  const std::string next = folder.file("kassa-2027.tvk");
  const testing::ProcessResult made =
      run({"--next-period", book, "--result-account", "2000", "--output", next});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  Book nextBook;
  ASSERT_TRUE(readBookFile(nextBook, next));
  const budget::Budget carried{{{3000, 70000, {}, 0}, {4100, 9000, {}, 0}}};
  EXPECT_EQ(readBudgetOfBook(next, nextBook.info).value(), carried);
  // Once the new period keeps a budget of its own, the carried one is gone.
  ASSERT_TRUE(writeBudgetOfBook(next, budget::Budget{{{3100, 5, {}, 0}}}));
  EXPECT_EQ(readBudgetOfBook(next, nextBook.info).value(), (budget::Budget{{{3100, 5, {}, 0}}}));
  // The period after it carries nothing of the old proposal.
  const std::string after = folder.file("kassa-2028.tvk");
  // The budget now kept for this period has no proposal in it, so the book made from it must start
  // with an empty budget.
  ASSERT_EQ(run({"--next-period", next, "--result-account", "2000", "--output", after}).exitCode,
            0);
  Book afterBook;
  ASSERT_TRUE(readBookFile(afterBook, after));
  EXPECT_TRUE(readBudgetOfBook(after, afterBook.info).value().accounts.empty());
}

TEST_F(BudgetCommand, TheTasekirjaTakesTheRealisationOnlyWhenAsked) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  ASSERT_TRUE(writeBudgetOfBook(book, budget::Budget{{{3000, 60000, {}, 0}}}));
  for (const bool withBudget : {false, true}) {
    SCOPED_TRACE(withBudget);
    const std::string pdf = folder.file("tasekirja.pdf");
    std::vector<std::string> arguments{"--print", "tasekirja", book, "--output", pdf};
    if (withBudget) arguments.push_back("--with-budget");
    const testing::ProcessResult printed = run(arguments);
    ASSERT_EQ(printed.exitCode, 0) << printed.errors;
    const std::optional<testing::PdfText> text = testing::readPdfText(pdf);
    ASSERT_TRUE(text);
    // The contents name the part, and its page heads it.
    EXPECT_EQ(text->find("toteutuma").size(), withBudget ? 2u : 0u);
  }
  // The option belongs to the tasekirja; with the plain tase it is a usage error.
  EXPECT_EQ(run({"--print", "tase", book, "--with-budget", "--output", "-"}).exitCode, 64);
}

TEST_F(BudgetCommand, ARefusedFileChangesNothing) {
  // The message counts the heading as row 1, so account 9300 is on row 3. Row 2 is valid, but one
  // refused row rejects the whole file.
  const std::string file = csv("ta.csv", "Tili;Talousarvio\r\n3000;5\r\n9300;1\r\n");
  const testing::ProcessResult set = run({"--set-budget", book, "--from", file});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_NE(set.errors.find("Rivi 3: tili 9300 on summatili"), std::string::npos) << set.errors;
  // The fixture writes no companion, so its absence shows that not even the valid row was stored.
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(book)));

  EXPECT_EQ(run({"--set-budget", book, "--from", folder.file("puuttuu.csv")}).exitCode, 2);
  // This device gives bytes without end, so the run finishes only if the reading stops by itself.
  // It counts as a file that cannot be read.
  EXPECT_EQ(run({"--set-budget", book, "--from", "/dev/zero"}).exitCode, 2);
}

TEST_F(BudgetCommand, ARealisationNeedsThePeriodAsDates) {
  Book noDates = testing::budgetBook();
  // Realisation is counted to a date within the period, so a period start that is not a date has
  // to stop the export.
  noDates.info.periodStart.assign("syksy");
  writeBook(noDates);
  const testing::ProcessResult exported =
      run({"--export", "talousarvio", book, "--output", folder.file("t.csv")});
  EXPECT_EQ(exported.exitCode, 1);
  // The two streams are joined because the check is that the user is pointed to Yleistiedot, not
  // where the text is printed.
  EXPECT_NE((exported.output + exported.errors).find("Yleistiedot"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.file("t.csv")));
}

TEST_F(BudgetCommand, OptionsThatDoNotBelongAreRefused) {
  ASSERT_TRUE(writeBudgetOfBook(book, budget::Budget{{{3000, 5, {}, 0}}}));
  // In order: no --from for the new budget, --from with an export, --date with a report that takes
  // none, a day that does not exist, and an output that would replace the companion holding the
  // budget.
  const std::vector<std::vector<std::string>> cases = {
      {"--set-budget", book},
      {"--export", "tase", book, "--from", "x.csv", "--output", "-"},
      {"--export", "tase", book, "--date", "1.1.2026", "--output", "-"},
      {"--export", "talousarvio", book, "--date", "32.1.2026", "--output", "-"},
      {"--export", "talousarvio", book, "--output", companionPathOf(book)},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.back());
    EXPECT_EQ(run(arguments).exitCode, 64);
  }
}

}  // namespace
}  // namespace tilivakka
