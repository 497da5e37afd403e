#include "app/menus/tasekirja_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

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

const PeriodDates k2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

class TasekirjaMenu : public testing::ShellTest {
 protected:
  // A calculated book of 2026, saved as kerho.tvk, with one receipt a day before the period.
  void savedBook() {
    book().info.associationName = "Kerho ry";
    book().info.periodStart = "1.1.2026";
    book().info.periodEnd = "31.12.2026";
    testing::addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
    testing::addAccount(book(), 2000, AccountType::Capital, "Oma", 0, 100);
    testing::addAccount(book(), 2900, AccountType::Result, "Tulos");
    testing::addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
    testing::addReceipt(book(), {{1000, 2500}, {3000, 0, 2500}}, "Jäsenmaksu",
                        packDate(31, 12, 2025));
    bookPath = folder.file("kerho.tvk");
    ASSERT_TRUE(writeBookFile(book(), bookPath, BookFileContent::WholeBook));
    book().filePath = bookPath;
    book().fileTitle = "kerho.tvk";
    book().untitled = false;
    choose(ids::kCommandCalculate);
    ASSERT_TRUE(book().balancesCalculated);
  }

  const std::vector<std::string>& trace() { return platform.scriptPrinting().trace(); }
  bool traced(const std::string& ending) {
    return std::any_of(trace().begin(), trace().end(),
                       [&](const std::string& line) { return line.ends_with(ending); });
  }

  std::string bookPath;
};

TEST_F(TasekirjaMenu, TheDetailsGivenAreKeptBesideTheBookAndPrinted) {
  savedBook();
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
    d.click(ids::kTasekirjaAddMember);
    d.type(ids::kTasekirjaMemberName, "Eero Laine");
    d.click(ids::kTasekirjaAddMember);
    d.type(ids::kTasekirjaMemberName, "Poistettava");
    d.click(ids::kTasekirjaAddMember);
    d.chooseLine(ids::kTasekirjaBoard, 2);
    d.click(ids::kTasekirjaRemoveMember);
    EXPECT_EQ(d.listLines(ids::kTasekirjaBoard),
              (std::vector<std::string>{"Aino Virtanen, puheenjohtaja", "Eero Laine"}));
    d.chooseLine(ids::kTasekirjaAuditorKind, 1);
    d.type(ids::kTasekirjaAuditorName, "Matti Salo");
    d.type(ids::kTasekirjaPersonnel, "kaksi");
    d.click(ids::kTasekirjaPrint);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.focusedControl(), ids::kTasekirjaPersonnel);
    d.type(ids::kTasekirjaPersonnel, "2");
    d.click(ids::kTasekirjaPrint);
  });
  choose(ids::kCommandTasekirja);
  const std::vector<std::string> messages = messageTexts();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()),
            (std::vector<std::string>{"Tulostetaanko edellisen tilikauden luvut rinnalle?",
                                      "Henkilöstön määrän on oltava kokonaisluku 0 - 1000000."}));
  EXPECT_TRUE(traced("startdoc Tilivakka: tasekirja"));
  EXPECT_TRUE(traced("left 1234567-8"));
  EXPECT_TRUE(traced("left Suoritetusta tilintarkastuksesta on tänään annettu kertomus."));
  EXPECT_TRUE(traced("left Matti Salo"));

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
  ASSERT_TRUE(storeTasekirjaDetails(bookPath, details, k2026, 0).ok());
  ui.script.answer(MessageAnswer::No);
  platform.expectDialog(ids::kTasekirjaDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kTasekirjaBusinessId), "7654321-0");
    EXPECT_EQ(d.listLines(ids::kTasekirjaBoard), std::vector<std::string>{"Aino, puheenjohtaja"});
    EXPECT_EQ(d.listLines(ids::kTasekirjaAuditorKind),
              (std::vector<std::string>{"Toiminnantarkastaja", "Tilintarkastaja"}));
    EXPECT_EQ(d.selectedLine(ids::kTasekirjaSizeClass), 0);
    d.type(ids::kTasekirjaBusinessId, "muutettu");
    d.click(ids::kTasekirjaClose);
  });
  choose(ids::kCommandTasekirja);
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(readStoredTasekirja(bookPath, k2026, 0).details.businessId, "7654321-0");
}

TEST_F(TasekirjaMenu, ThePreviewShowsTheTasekirjaWithTheZeroLinesChosen) {
  savedBook();
  testing::addAccount(book(), 3100, AccountType::Income, "Lahjoitukset");
  choose(ids::kCommandCalculate);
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

TEST_F(TasekirjaMenu, AnUntitledBookPrintsButKeepsNothingAndUndatedPeriodsAreRefused) {
  savedBook();
  book().untitled = true;
  book().filePath.clear();
  ui.script.answer(MessageAnswer::No);
  platform.expectDialog(ids::kTasekirjaDialog,
                        [](DialogDriver& d) { d.click(ids::kTasekirjaStore); });
  choose(ids::kCommandTasekirja);
  EXPECT_EQ(messageTexts().back(),
            "Talleta kirjanpito ensin, niin tasekirjan tiedot tallettuvat sen rinnalle.");
  EXPECT_TRUE(trace().empty());

  book().info.periodEnd = "joulukuu";
  choose(ids::kCommandTasekirja);
  EXPECT_NE(messageTexts().back().find("Yleistiedot"), std::string::npos);
  // Nothing was kept beside the file the book came from.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kerho.tvk"});
}

}  // namespace
}  // namespace tilivakka
