/*
 * Checks the budget's CSV form in both directions. Files written by hand are read against the
 * fixture's chart and period and must give either the exact budget or a refusal that names the row
 * and the fault. An exported budget must read back as the same amounts and export again as the
 * same text. Proposals are not among the columns that are read, so a separate step carries them
 * over from the stored budget.
 */
#include "budget/budget_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "budget/budget_fixture.h"
#include "model/windows1252.h"

namespace tilivakka::budget {
namespace {

using testing::budgetBook;

// The months are exactly those of the fixture's period. Another period would be refused at the
// header, before the rows meant to be tested were reached.
const std::string kMonthsHeader =
    "Tili;Talousarvio;1/2026;2/2026;3/2026;4/2026;5/2026;6/2026;7/2026;8/2026;9/2026;10/2026;"
    "11/2026;12/2026";

TEST(BudgetCsv, ReadsAmountsMonthsAndPassesWhatFollowsThem) {
  // Covers the byte order mark, both line endings, a blank line, a short last row, and a blank or
  // no-break space between thousands. The literal is split after \xA0 because a hex escape takes
  // in every hex digit that follows, and would swallow the 400.
  const std::string file = "\xEF\xBB\xBF" + kMonthsHeader +
                           ";Toteutunut;Nimi\r\n"
                           "3000;600,00;50;50;50;50;50;50;50;50;50;50;50;50;123,45;x\r\n"
                           "3100;1 000;;;;;;;;;;;;;9\r\n"
                           "\r\n"
                           "4000;;;;;;;;;;;;;\"2\xC2\xA0"
                           "400,5\";;\"Vuokra; sali\"\r\n"
                           "4100;-10,00\n";
  const Result<Budget> read = readBudgetCsv(file, budgetBook(), "talousarvio.csv");
  ASSERT_TRUE(read) << read.refusal().text;
  Budget expected;
  // For 3000 the twelve months of 50,00 add up to the stated 600,00. Account 4000 has no amount of
  // its own and gets the sum of its months, the 2400,50 of December. Empty month cells leave the
  // month list empty rather than full of zeros.
  expected.accounts = {{3000, 60000, std::vector<Money>(12, 5000), 0},
                       {3100, 100000, {}, 0},
                       {4000, 240050, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 240050}, 0},
                       {4100, -1000, {}, 0}};
  EXPECT_EQ(read.value(), expected);
}

TEST(BudgetCsv, RefusesEachFaultNamingItsRow) {
  // Row numbers count the header as row 1, so the second 4000 is on row 4 and points back to row
  // 2. The amount 21474836,48 is 2147483648 cents, one more than a signed 32-bit integer holds.
  const struct {
    const char* name;
    std::string file;
    const char* says;
  } cases[] = {
      {"no header", "3000;10\r\n", "Rivi 1: sarakkeiden on alettava Tili;Talousarvio."},
      {"empty file", "", "Rivi 1: sarakkeiden on alettava Tili;Talousarvio."},
      {"not in the chart", "Tili;Talousarvio\r\n3000;1\r\n3999;5\r\n",
       "Rivi 3: tiliä 3999 ei ole tilikartassa."},
      {"a sum account", "Tili;Talousarvio\r\n9300;5\r\n",
       "Rivi 2: tili 9300 on summatili; talousarvio annetaan tulo- ja menotileille."},
      {"a balance account", "Tili;Talousarvio\r\n1000;5\r\n",
       "Rivi 2: tili 1000 on tasetili; talousarvio annetaan tulo- ja menotileille."},
      {"the result account", "Tili;Talousarvio\r\n2900;5\r\n",
       "Rivi 2: tili 2900 on tasetili; talousarvio annetaan tulo- ja menotileille."},
      {"given twice", "Tili;Talousarvio\r\n4000;1\r\n3000;1\r\n4000;2\r\n",
       "Rivi 4: tili 4000 on jo rivillä 2."},
      {"no number", "Tili;Talousarvio\r\nVuokra;1\r\n",
       "Rivi 2: tilin numero puuttuu tai on virheellinen: Vuokra."},
      {"point as decimal", "Tili;Talousarvio\r\n3000;12.50\r\n",
       "Rivi 2: sarakkeessa Talousarvio ei ole rahasumma: 12.50."},
      {"three decimals", "Tili;Talousarvio\r\n3000;1,505\r\n",
       "Rivi 2: sarakkeessa Talousarvio ei ole rahasumma: 1,505."},
      {"beyond money", "Tili;Talousarvio\r\n3000;21474836,48\r\n",
       "Rivi 2: sarakkeessa Talousarvio ei ole rahasumma: 21474836,48."},
      {"a month not a sum", kMonthsHeader + "\r\n3000;;x\r\n",
       "Rivi 2: sarakkeessa 1/2026 ei ole rahasumma: x."},
      {"months not the amount", kMonthsHeader + "\r\n3000;10;5;4\r\n",
       "Rivi 2: kuukausien summa 9,00 ei ole Talousarvio 10,00."},
      {"months of another period", "Tili;Talousarvio;1/2025\r\n",
       "Rivi 1: sarake 3 on 1/2025, mutta tilikauden kuukaudet ovat 1/2026 - 12/2026."},
      {"too few months", "Tili;Talousarvio;1/2026;2/2026\r\n",
       "Rivi 1: kuukausisarakkeita on 2, tilikaudella kuukausia 12."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<Budget> read = readBudgetCsv(c.file, budgetBook(), "tä.csv");
    ASSERT_FALSE(read);
    EXPECT_EQ(windows1252ToUtf8(read.refusal().text), c.says);
    // The file name goes in as UTF-8 and comes back in the caption as Windows-1252, like the
    // message.
    EXPECT_EQ(windows1252ToUtf8(read.refusal().caption), "tä.csv");
  }
}

TEST(BudgetCsv, MonthsNeedThePeriodAsDates) {
  Book book = budgetBook();
  book.info.periodEnd.assign("loppu");
  // An end date that can't be read matters only when there are month columns to check against the
  // period.
  EXPECT_TRUE(readBudgetCsv("Tili;Talousarvio\r\n3000;5\r\n", book, "t.csv"));
  const Result<Budget> read = readBudgetCsv(kMonthsHeader + "\r\n", book, "t.csv");
  ASSERT_FALSE(read);
  EXPECT_NE(read.refusal().text.find("Yleistiedot"), std::string::npos);
}

TEST(BudgetCsv, TheExportReadsBackAsTheSameBudget) {
  const Book book = budgetBook();
  const PeriodDates period{packDate(1, 1, 2026), packDate(31, 12, 2026)};
  BudgetChart chart(book);
  const Result<AccountFigures> actual = realisationTo(book, period, packDate(28, 2, 2026));
  ASSERT_TRUE(actual);
  Budget budget;
  // The two months come to 123456 - 6 = 123450, the account's amount. Any other total would be
  // refused when the file is read back.
  std::vector<Money> months(12, 0);
  months[0] = 123456;
  months[11] = -6;
  budget.accounts = {{3000, 123450, months, 0}, {4100, 999, {}, 0}};
  const std::string csv = budgetCsv(book, budget, chart, actual.value(), periodMonths(period));
  // No percentage can be figured from a budget of zero, so that cell is empty while the difference
  // is still shown.
  EXPECT_NE(csv.find("\r\n4000;0,00;;;;;;;;;;;;;200,00;200,00;;Vuokrat\r\n"), std::string::npos)
      << csv;
  // Only the refund of 25,00 falls before 28.2.2026. The difference is -25,00 - 9,99 = -34,99, and
  // -25,00 / 9,99 gives -250 per cent.
  EXPECT_NE(csv.find("\r\n4100;9,99;;;;;;;;;;;;;-25,00;-34,99;-250;Tarvikkeet\r\n"),
            std::string::npos)
      << csv;
  const Result<Budget> read = readBudgetCsv(csv, book, "t.csv");
  ASSERT_TRUE(read) << read.refusal().text;
  Budget expected = budget;
  // The export has a row for every income and expense account, so 3100 and 4000 come back as zero
  // amounts. They are inserted at their places in account order, which the comparison depends on.
  expected.accounts.insert(expected.accounts.begin() + 1, {3100, 0, {}, 0});
  expected.accounts.insert(expected.accounts.begin() + 2, {4000, 0, {}, 0});
  EXPECT_EQ(read.value(), expected);
  EXPECT_EQ(budgetCsv(book, read.value(), chart, actual.value(), periodMonths(period)), csv);
}

TEST(BudgetCsv, KeepsTheStoredProposals) {
  Budget read{{{3000, 5, {}, 0}}};
  const Budget kept{{{3000, 1, {}, 70}, {4000, 1, {}, 80}, {4100, 1, {}, 0}}};
  // The amount comes from the file and the proposal from the stored budget. Account 4000 is not in
  // the file and stays for its proposal of 80, with its amount set to 0; 4100 has no proposal and
  // is dropped.
  EXPECT_EQ(withProposalsOf(read, kept), (Budget{{{3000, 5, {}, 70}, {4000, 0, {}, 80}}}));
}

}  // namespace
}  // namespace tilivakka::budget
