/*
 * Exercises the tasekirja command from its dialog to the printed lines and the stored details.
 * savedBook builds and calculates a small book; a test then queues message answers and dialog
 * scripts and chooses the command, which runs them. Results are read in three places: the print
 * trace, the companion held in memory, and the companion file beside the book. Which of the last
 * two a test reads matters, since details can be held in memory before there is a file for them.
 */
#include "app/menus/tasekirja_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/shared/budget_file.h"
#include "app/shared/tasekirja_companion.h"
#include "file/book_file.h"
#include "resources/resource_ids.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;

// The period the stored details are looked up by; it has to match the dates savedBook puts in the
// book.
const PeriodDates k2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

class TasekirjaMenu : public testing::ShellTest {
 protected:
  // A calculated book of 2026, saved as kerho.tvk, with one receipt a day before the period.
  void savedBook() {
    book().info.associationName = "Kerho ry";
    book().info.periodStart = "1.1.2026";
    book().info.periodEnd = "31.12.2026";
    // Opening balances of 1,00 on both sides, so the book balances before its receipt of 25,00.
    // Kassa therefore closes at 26,00, a figure the itemisation test relies on.
    testing::addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
    testing::addAccount(book(), 2000, AccountType::Capital, "Oma", 0, 100);
    testing::addAccount(book(), 2900, AccountType::Result, "Tulos");
    testing::addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
    testing::addReceipt(book(), {{1000, 2500}, {3000, 0, 2500}}, "Jäsenmaksu",
                        packDate(31, 12, 2025));
    bookPath = folder.file("kerho.tvk");
    ASSERT_TRUE(writeBookFile(book(), bookPath, BookFileContent::WholeBook));
    // The book was built in memory, so the path, title and untitled flag are set by hand to make
    // it look opened from the file just written.
    book().filePath = bookPath;
    book().fileTitle = "kerho.tvk";
    book().untitled = false;
    choose(ids::kCommandCalculate);
    ASSERT_TRUE(book().balancesCalculated);
  }

  const std::vector<std::string>& trace() { return platform.scriptPrinting().trace(); }
  // Matches the end of a trace line, so whatever stands before the operation, such as a position,
  // need not be known.
  bool traced(const std::string& ending) {
    return std::any_of(trace().begin(), trace().end(),
                       [&](const std::string& line) { return line.ends_with(ending); });
  }

  std::string bookPath;
};

TEST_F(TasekirjaMenu, TheDetailsGivenAreKeptBesideTheBookAndPrinted) {
  savedBook();
  // Answers the question whether to print the previous period's figures alongside.
  ui.script.answer(MessageAnswer::No);
  platform.expectDialog(ids::kTasekirjaDialog, [](DialogDriver& d) {
    // What a reader would catch, before anything is printed.
    EXPECT_EQ(
        d.listLines(ids::kTasekirjaFindings),
        std::vector<std::string>{"Kuitti 1 (31.12.2025) on päivätty tilikauden ulkopuolelle."});
    EXPECT_EQ(d.focusedControl(), ids::kTasekirjaBusinessId);
    d.type(ids::kTasekirjaBusinessId, "1234567-8");
    d.type(ids::kTasekirjaHomeTown, "Mäntylä");
    d.type(ids::kTasekirjaMemberName, "Aino Virtanen");
    d.type(ids::kTasekirjaMemberRole, "puheenjohtaja");
    // Adding also empties the role field: Eero Laine gets no role below, although none was cleared
    // by the script.
    d.click(ids::kTasekirjaAddMember);
    d.type(ids::kTasekirjaMemberName, "Eero Laine");
    d.click(ids::kTasekirjaAddMember);
    d.type(ids::kTasekirjaMemberName, "Poistettava");
    d.click(ids::kTasekirjaAddMember);
    // Lines count from 0, so 2 is the third member, "Poistettava".
    d.chooseLine(ids::kTasekirjaBoard, 2);
    d.click(ids::kTasekirjaRemoveMember);
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(d.listLines(ids::kTasekirjaBoard),
              (std::vector<std::string>{"Aino Virtanen, puheenjohtaja", "Eero Laine"}));
    d.chooseLine(ids::kTasekirjaAuditorKind, 1);
    d.type(ids::kTasekirjaAuditorName, "Matti Salo");
    d.type(ids::kTasekirjaPersonnel, "kaksi");
    // "kaksi" is not a whole number, so the print is refused: the dialog stays open with the focus
    // on the faulty field, and the second click succeeds once it reads 2.
    d.click(ids::kTasekirjaPrint);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.focusedControl(), ids::kTasekirjaPersonnel);
    d.type(ids::kTasekirjaPersonnel, "2");
    d.click(ids::kTasekirjaPrint);
  });
  choose(ids::kCommandTasekirja);
  // One copy, so that both iterators below belong to the same vector. Only the last two messages
  // are compared, because calculating in savedBook may have left some before them.
  const std::vector<std::string> messages = messageTexts();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()),
            (std::vector<std::string>{"Tulostetaanko edellisen tilikauden luvut rinnalle?",
                                      "Henkilöstön määrän on oltava kokonaisluku 0 - 1000000."}));
  EXPECT_TRUE(traced("startdoc Tilivakka: tasekirja"));
  EXPECT_TRUE(traced("left 1234567-8"));
  EXPECT_TRUE(traced("left Suoritetusta tilintarkastuksesta on tänään annettu kertomus."));
  EXPECT_TRUE(traced("left Matti Salo"));

  // Read from disk by the book's path, which proves that printing also stored the details.
  const StoredTasekirja stored = readStoredTasekirja(bookPath, k2026, std::time(nullptr));
  EXPECT_EQ(stored.details.businessId, "1234567-8");
  EXPECT_EQ(stored.details.homeTown, testing::ansi("Mäntylä"));
  EXPECT_EQ(stored.details.board,
            (std::vector<BoardMember>{{"Aino Virtanen", "puheenjohtaja"}, {"Eero Laine", ""}}));
  EXPECT_EQ(stored.details.auditorKind, AuditorKind::Tilintarkastaja);
  EXPECT_EQ(stored.details.personnel, 2);
}

TEST_F(TasekirjaMenu, TheNextTimeOpensWithTheStoredDetailsAndSuljeKeepsThem) {
  savedBook();
  TasekirjaDetails details = newTasekirjaDetails();
  details.businessId = "7654321-0";
  details.board = {{"Aino", "puheenjohtaja"}};
  // As the book's companion read them when it was opened.
  keepTasekirjaDetails(state.companion, details, k2026);
  ui.script.answer(MessageAnswer::No);
  platform.expectDialog(ids::kTasekirjaDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kTasekirjaBusinessId), "7654321-0");
    EXPECT_EQ(d.listLines(ids::kTasekirjaBoard), std::vector<std::string>{"Aino, puheenjohtaja"});
    EXPECT_EQ(d.listLines(ids::kTasekirjaAuditorKind),
              (std::vector<std::string>{"Toiminnantarkastaja", "Tilintarkastaja"}));
    EXPECT_EQ(d.selectedLine(ids::kTasekirjaSizeClass), 0);
    // An edit that closing must drop: the stored id is still 7654321-0 afterwards.
    d.type(ids::kTasekirjaBusinessId, "muutettu");
    d.click(ids::kTasekirjaClose);
  });
  choose(ids::kCommandTasekirja);
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(storedTasekirjaOf(state.companion.contents, {}, k2026).details.businessId, "7654321-0");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kerho.tvk"});
}

// Further notes and the treasurer's own itemisation lines, in the dialogs under the main one.
TEST_F(TasekirjaMenu, OtherNotesAndOwnItemisationLinesAreAddedAndPrinted) {
  savedBook();
  ui.script.answer(MessageAnswer::No);
  platform.expectDialog(ids::kTasekirjaDialog, [](DialogDriver& d) {
    // The two buttons open dialogs of their own, scripted further down. Those scripts are queued
    // before the command is chosen, as they run while this one is still in progress.
    d.click(ids::kTasekirjaNotes);
    d.click(ids::kTasekirjaOwnItemisations);
    d.click(ids::kTasekirjaPrint);
  });
  platform.expectDialog(ids::kTasekirjaNotesDialog, [](DialogDriver& d) {
    // A text without a heading is refused and nothing is added. The opposite, a heading without a
    // text, is accepted with "Poistuva", which is then removed.
    d.type(ids::kNotesText, "ilman otsikkoa");
    d.click(ids::kNotesAdd);
    EXPECT_TRUE(d.listLines(ids::kNotesList).empty());
    d.type(ids::kNotesHeading, "Lähipiirilainat");
    d.type(ids::kNotesText, "Ei lainoja.");
    d.click(ids::kNotesAdd);
    d.type(ids::kNotesHeading, "Poistuva");
    d.click(ids::kNotesAdd);
    d.chooseLine(ids::kNotesList, 1);
    d.click(ids::kNotesRemove);
    EXPECT_EQ(d.listLines(ids::kNotesList),
              std::vector<std::string>{"Lähipiirilainat: Ei lainoja."});
    d.click(ids::kNotesOk);
  });
  platform.expectDialog(ids::kOwnItemisationsDialog, [](DialogDriver& d) {
    // The balance sheet's accounts with a balance, and the first one's lines as computed.
    EXPECT_EQ(d.listLines(ids::kOwnAccount),
              (std::vector<std::string>{"1000 Kassa  26,00", "2000 Oma  1,00"}));
    EXPECT_EQ(
        d.listLines(ids::kOwnLines),
        (std::vector<std::string>{"31.12.2025 kuitti 1 Jäsenmaksu\t25,00", "Alkusaldosta\t1,00"}));
    d.type(ids::kOwnText, "Kassan laskenta 31.12.");
    d.type(ids::kOwnAmount, "26,00");
    d.click(ids::kOwnAdd);
    // The first line of one's own replaces the two computed ones instead of joining them.
    EXPECT_EQ(d.listLines(ids::kOwnLines),
              std::vector<std::string>{"Kassan laskenta 31.12.\t26,00"});
    d.chooseLine(ids::kOwnAccount, 1);
    // No amount is given, so this line is refused and account 2000 gets no entry in the stored
    // map.
    d.type(ids::kOwnText, "Ilman summaa");
    d.click(ids::kOwnAdd);
    d.click(ids::kOwnOk);
  });
  choose(ids::kCommandTasekirja);
  // The refusals come in the order of the clicks: the notes dialog first, then the itemisations.
  EXPECT_EQ(messageTexts().end()[-2], "Anna liitetiedon otsikko.");
  EXPECT_EQ(messageTexts().back(), "Anna rivin teksti ja summa.");
  EXPECT_TRUE(traced("left Lähipiirilainat"));
  EXPECT_TRUE(traced("left Kassan laskenta 31.12."));
  const TasekirjaDetails stored = readStoredTasekirja(bookPath, k2026, 0).details;
  // Two notes are stored though the dialog listed one; the one added by the user stands second.
  ASSERT_EQ(stored.notes.size(), 2u);
  EXPECT_EQ(stored.notes[1], (FreeNote{testing::ansi("Lähipiirilainat"), "Ei lainoja."}));
  // Keyed by account number, with the amount in cents: 26,00 becomes 2600.
  EXPECT_EQ(stored.ownItemisations, (std::map<std::int16_t, std::vector<ItemisationLine>>{
                                        {1000, {{"Kassan laskenta 31.12.", 2600}}}}));
}

TEST_F(TasekirjaMenu, ThePreviewShowsTheTasekirjaWithTheZeroLinesChosen) {
  savedBook();
  testing::addAccount(book(), 3100, AccountType::Income, "Lahjoitukset");
  // Calculated again, because the account was added after savedBook had calculated.
  choose(ids::kCommandCalculate);
  // Leaving the zero lines out goes first: traced searches the whole trace, where a line from an
  // earlier pass could still be found.
  for (const int zeroLines : {0, 1}) {
    ui.script.answer(MessageAnswer::No);
    platform.expectDialog(ids::kTasekirjaDialog, [zeroLines](DialogDriver& d) {
      d.chooseLine(ids::kTasekirjaZeroLines, zeroLines);
      d.click(ids::kTasekirjaPreview);
    });
    choose(ids::kCommandTasekirja);
    EXPECT_EQ(platform.scriptPrinting().previewsShown().back(), "Esikatselu: Tasekirja");
    // The unused account prints only when the zero lines are kept.
    EXPECT_EQ(traced("left Lahjoitukset"), zeroLines == 1) << zeroLines;
  }
}

TEST_F(TasekirjaMenu, TheBudgetsRealisationGoesWithItOnlyWhenChosen) {
  savedBook();
  // The budget has a line for account 3000 and is written beside the book before the command looks
  // for it.
  ASSERT_TRUE(writeBudgetOfBook(bookPath, budget::Budget{{{3000, 4000, {}, 0}}}));
  for (const int withBudget : {0, 1}) {
    ui.script.answer(MessageAnswer::No);
    platform.expectDialog(ids::kTasekirjaDialog, [withBudget](DialogDriver& d) {
      EXPECT_EQ(d.listLines(ids::kTasekirjaWithBudget), (std::vector<std::string>{"Ei", "Mukana"}));
      // The first pass leaves the choice alone, so it also shows that the budget is left out by
      // default.
      if (withBudget == 1) d.chooseLine(ids::kTasekirjaWithBudget, 1);
      d.click(ids::kTasekirjaPreview);
    });
    choose(ids::kCommandTasekirja);
    EXPECT_EQ(traced("left Talousarvion toteutuma 31.12.2026"), withBudget == 1) << withBudget;
  }
}

TEST_F(TasekirjaMenu, AnUntitledBookKeepsTheDetailsForItsSaveAndUndatedPeriodsAreRefused) {
  savedBook();
  // Turns the saved book back into an untitled one, so the command has no path to store the
  // details by.
  book().untitled = true;
  book().filePath.clear();
  ui.script.answer(MessageAnswer::No);
  platform.expectDialog(ids::kTasekirjaDialog, [](DialogDriver& d) {
    d.type(ids::kTasekirjaBusinessId, "1234567-8");
    d.click(ids::kTasekirjaStore);
  });
  choose(ids::kCommandTasekirja);
  // Kept for the book's first save, and nowhere else yet.
  EXPECT_EQ(storedTasekirjaOf(state.companion.contents, {}, k2026).details.businessId, "1234567-8");
  EXPECT_TRUE(trace().empty());
  // The book's first save writes them beside it.
  const std::string saved = folder.file("uusi.tvk");
  platform.answerFileDialog(saved);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(readStoredTasekirja(saved, k2026, 0).details.businessId, "1234567-8");

  // A period end that is no date stops the command at once: no answer or dialog is queued here,
  // and the message points to "Yleistiedot".
  book().info.periodEnd = "joulukuu";
  choose(ids::kCommandTasekirja);
  EXPECT_NE(messageTexts().back().find("Yleistiedot"), std::string::npos);
  // Nothing was kept beside the file the book came from.
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"kerho.tvk", "uusi.tilivakka", "uusi.tvk"}));
}

}  // namespace
}  // namespace tilivakka
