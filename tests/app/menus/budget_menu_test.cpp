/*
 * Runs the budget command through the shell with a scripted table in place of the real window. The
 * fixture hands that table to the procedure, a test sets its play before choosing the command, and
 * the play then types through the editor or asks for reports through the actions. What was typed
 * is read back from the companion beside the book, and the book's own bytes and flag are compared
 * to show that it stayed untouched.
 */
#include "app/menus/budget_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared/budget_file.h"
#include "budget/budget_fixture.h"
#include "companion/companion_store.h"
#include "file/book_file.h"
#include "resources/resource_ids.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;

// Stands in for the table: its play is what the user does in it.
class PlayedBudgetWindows final : public budget::BudgetWindows {
 public:
  std::function<void(budget::BudgetEditor&, budget::BudgetActions&)> play;
  // Counted with or without a play, so a refused command can be told from a table that was only
  // looked at.
  int shown = 0;

  void showBudget(budget::BudgetEditor& editor, budget::BudgetActions& actions) override {
    ++shown;
    if (play) play(editor, actions);
  }
};

class BudgetMenu : public testing::ShellTest {
 protected:
  BudgetMenu() { procedure.useBudgetWindows(&windows); }
  std::string openBook(const Book& content = testing::budgetBook()) {
    const std::string path = folder.file("kassa.tvk");
    EXPECT_TRUE(writeBookFile(content, path, BookFileContent::WholeBook));
    Shell shell = procedure.shell();
    openBookFile(shell, path);
    return path;
  }
  // The row of the account in the editor's table.
  static std::size_t rowOf(const budget::BudgetEditor& editor, std::int16_t account) {
    // A missing account fails the test but still returns row 0, so the caller goes on with a
    // valid-looking row.
    for (std::size_t row = 0; row < editor.rows().size(); ++row) {
      if (editor.rows()[row].number == account) return row;
    }
    ADD_FAILURE() << account;
    return 0;
  }
  PlayedBudgetWindows windows;
};

TEST_F(BudgetMenu, ABookWithoutAFileOrWithoutDatesIsRefused) {
  choose(ids::kCommandBudget);
  ASSERT_EQ(messageTexts().size(), 1u);
  EXPECT_TRUE(messageTexts()[0].starts_with("Talleta kirjanpito ensin")) << messageTexts()[0];

  Book noDates = testing::budgetBook();
  // A word in place of a date, so the period has no end that can be read.
  noDates.info.periodEnd.assign("joulukuu");
  openBook(noDates);
  choose(ids::kCommandBudget);
  ASSERT_EQ(messageTexts().size(), 2u);
  EXPECT_NE(messageTexts()[1].find("Yleistiedot"), std::string::npos);
  EXPECT_EQ(windows.shown, 0);
}

TEST_F(BudgetMenu, TypedAmountsAreKeptBesideTheBookAndTheBookStaysAsItWas) {
  const std::string path = openBook();
  const std::string bookBytes = testing::TemporaryFolder::read(path);
  // Looking without typing leaves no companion behind.
  choose(ids::kCommandBudget);
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(path)));

  // An ASSERT in the play leaves only the play, not the test, so what was kept is checked again
  // below.
  windows.play = [&](budget::BudgetEditor& editor, budget::BudgetActions&) {
    ASSERT_TRUE(editor.setAmount(rowOf(editor, 3000), budget::BudgetColumn::Budget, "600"));
    ASSERT_TRUE(editor.setAmount(rowOf(editor, 4000), budget::BudgetColumn::Proposal, "250,5"));
  };
  choose(ids::kCommandBudget);
  const Result<budget::Budget> kept = readBudgetOfBook(path, book().info);
  ASSERT_TRUE(kept);
  // Amounts are kept in hundredths: "600" becomes 60000 and "250,5" becomes 25050. The column not
  // typed stays 0.
  EXPECT_EQ(kept.value(), (budget::Budget{{{3000, 60000, {}, 0}, {4000, 0, {}, 25050}}}));
  EXPECT_EQ(testing::TemporaryFolder::read(path), bookBytes);
  EXPECT_FALSE(book().modified) << "the budget is not the book, nor a step of Kumoa";

  windows.play = [&](budget::BudgetEditor& editor, budget::BudgetActions&) {
    EXPECT_EQ(editor.amountText(rowOf(editor, 3000), budget::BudgetColumn::Budget), "600,00");
  };
  choose(ids::kCommandBudget);
  // Once for looking, once for typing and once for looking again.
  EXPECT_EQ(windows.shown, 3);
}

TEST_F(BudgetMenu, TheReportsGoToTheFilesChosen) {
  openBook();
  const std::string pdf = folder.file("toteutuma.pdf");
  const std::string csv = folder.file("talousarvio.csv");
  windows.play = [&](budget::BudgetEditor& editor, budget::BudgetActions& actions) {
    ASSERT_TRUE(editor.setAmount(rowOf(editor, 3000), budget::BudgetColumn::Budget, "600"));
    // Each answer is queued just before the output that asks for it, so the two paths cannot
    // change places.
    platform.answerFileDialog(pdf);
    actions.output(editor, budget::BudgetReport::Realisation, budget::BudgetOutput::Pdf);
    platform.answerFileDialog(csv);
    actions.output(editor, budget::BudgetReport::Realisation, budget::BudgetOutput::Csv);
  };
  choose(ids::kCommandBudget);
  EXPECT_TRUE(testing::TemporaryFolder::read(pdf).starts_with("%PDF"));
  // 500,00 against a budget of 600,00 is -100,00, and 500 / 600 gives 83 per cent.
  EXPECT_NE(testing::TemporaryFolder::read(csv).find("\r\n3000;600,00;500,00;-100,00;83;"),
            std::string::npos)
      << "what is typed, before it is kept";
}

}  // namespace
}  // namespace tilivakka
