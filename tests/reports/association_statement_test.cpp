/*
 * Tests the income statement and balance sheet in the associations' format, whose sections come
 * from the number ranges of sum accounts. Small books built in code go through calculated, then
 * associationStatement, and describe turns the resulting lines into short texts that the tests
 * compare. A property test rebuilds the section structure from the lines of forty generated books
 * and checks it against the accounts. The report tests print through ScriptPrinting and look at
 * the trace, page breaks and failure messages. Amounts are whole cents throughout, and a book must
 * have its balances calculated, or set by hand, before a statement is made from it.
 */
#include "reports/association_statement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "platform/script/script_printing.h"
#include "platform/window.h"
#include "print_trace.h"
#include "support/book_builder.h"
#include "support/book_generator.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using Kind = AssociationStatementKind;
using Trace = std::vector<std::string>;

constexpr Kind kIncome = Kind::IncomeStatement;
constexpr Kind kBalance = Kind::BalanceSheet;

// Checks the opening balances and then calculates. The book is taken by value, so callers move
// theirs in and get the calculated one back. A failure is reported but does not stop the test.
Book calculated(Book book) {
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// The worked example of the calculation: 200,00 of income, 30,00 of expenses, a profit of
// 170,00, and the sum account 9000 over 3000 to 4999.
Book workedExample() {
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu");
  addAccount(book, 9000, AccountType::Sum, "Tulot ja menot", 0, 0, 3000, 4999);
  // Entries read account, debit, credit. The bank ends at 50000 + 20000 - 3000 = 67000, which
  // equals the capital of 50000 and the profit of 17000.
  addReceipt(book, {{1000, 20000}, {3000, 0, 20000}});
  addReceipt(book, {{4000, 3000}, {1000, 0, 3000}});
  return calculated(std::move(book));
}

// The year before the worked example: a deficit of 25,00, and 3500 that the later chart no
// longer has, while 2000 was opened only later.
Book previousOfWorkedExample() {
  Book book;
  book.info.associationName = testing::ansi("Kylätoimikunta ry");
  book.info.periodStart = "1.1.1995";
  book.info.periodEnd = "31.12.1995";
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 52500);
  addAccount(book, 2100, AccountType::Capital, "Rahasto", 0, 52500);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 3500, AccountType::Income, "Arpajaiset");
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu");
  // One receipt may have several credits as long as the sides agree: 10000 = 8000 + 2000. With the
  // 12500 of expenses below, the result is -2500 and the bank ends at 52500 + 10000 - 12500 =
  // 50000.
  addReceipt(book, {{1000, 10000}, {3000, 0, 8000}, {3500, 0, 2000}});
  addReceipt(book, {{4000, 12500}, {1000, 0, 12500}});
  return calculated(std::move(book));
}

// A chart in the associations' format: main sections with subsections for income and expenses,
// an empty subsection (Henkilöstökulut) and an empty main section (Satunnaiset erät).
Book associationChart(Money fees, Money rent) {
  // Only the fees and the rent vary; the other receipts add 4000 - 1500 + 30000 - 8000 + 120 +
  // 50000 = 74620 to the result. The result is therefore fees - rent + 74620, which lets a test
  // choose a surplus, a deficit or exactly zero.
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Käteiskassa", 10000);
  addAccount(book, 1100, AccountType::Asset, "Pankkitili", 90000);
  addAccount(book, 2000, AccountType::Capital, "Edellisten kausien ylijäämä", 0, 100000);
  addAccount(book, 2500, AccountType::Capital, "Siirtovelat");
  addAccount(book, 2900, AccountType::Result, "Tilikauden ylijäämä (alijäämä)");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 3100, AccountType::Income, "Kurssimaksut");
  addAccount(book, 3500, AccountType::Expense, "Tilavuokrat");
  addAccount(book, 3600, AccountType::Expense, "Tarvikkeet");
  addAccount(book, 4000, AccountType::Income, "Myyjäiset");
  addAccount(book, 4500, AccountType::Expense, "Myyjäisten kulut");
  addAccount(book, 5000, AccountType::Income, "Korkotuotot");
  addAccount(book, 6000, AccountType::Income, "Kunnan toiminta-avustus");
  addAccount(book, 9000, AccountType::Sum, "VASTAAVAA", 0, 0, 1000, 1999);
  // The two ranges after this one lie inside it and become its subsections. They stop at 2899, so
  // the result account 2900 belongs to VASTATTAVAA directly.
  addAccount(book, 9100, AccountType::Sum, "VASTATTAVAA", 0, 0, 2000, 2999);
  addAccount(book, 9110, AccountType::Sum, "Oma pääoma", 0, 0, 2000, 2499);
  addAccount(book, 9120, AccountType::Sum, "Vieras pääoma", 0, 0, 2500, 2899);
  addAccount(book, 9200, AccountType::Sum, "Varsinainen toiminta", 0, 0, 3000, 3999);
  addAccount(book, 9210, AccountType::Sum, "Tuotot", 0, 0, 3000, 3499);
  addAccount(book, 9220, AccountType::Sum, "Kulut", 0, 0, 3500, 3999);
  // No account has a number from 3900 to 3999, which makes this the empty subsection. It lies
  // inside 9220, itself inside 9200, and so stands at depth 2.
  addAccount(book, 9230, AccountType::Sum, "Henkilöstökulut", 0, 0, 3900, 3999);
  addAccount(book, 9300, AccountType::Sum, "Varainhankinta", 0, 0, 4000, 4999);
  addAccount(book, 9400, AccountType::Sum, "Sijoitus- ja rahoitustoiminta", 0, 0, 5000, 5999);
  addAccount(book, 9500, AccountType::Sum, "Yleisavustukset", 0, 0, 6000, 6999);
  addAccount(book, 9600, AccountType::Sum, "Satunnaiset erät", 0, 0, 7000, 7999);
  addReceipt(book, {{1100, fees}, {3000, 0, fees}});
  addReceipt(book, {{1000, 4000}, {3100, 0, 4000}});
  addReceipt(book, {{3500, rent}, {1100, 0, rent}});
  addReceipt(book, {{3600, 1500}, {1000, 0, 1500}});
  addReceipt(book, {{1000, 30000}, {4000, 0, 30000}});
  // The costs are still owed: the credit goes to 2500, not to the bank, so the balance sheet has a
  // figure under Vieras pääoma.
  addReceipt(book, {{4500, 8000}, {2500, 0, 8000}});
  addReceipt(book, {{1100, 120}, {5000, 0, 120}});
  addReceipt(book, {{1100, 50000}, {6000, 0, 50000}});
  return calculated(std::move(book));
}

// The result is 25000 - 60000 + 74620 = 39620, the figure that the tests below expect.
Book associationBook() {
  return associationChart(25000, 60000);
}

// The same chart a year earlier, with a deficit, the grant missing and a donation account that
// the later chart has dropped.
Book previousAssociationBook() {
  Book book;
  book.info.associationName = testing::ansi("Kylätoimikunta ry");
  book.info.periodStart = "1.1.1995";
  book.info.periodEnd = "31.12.1995";
  addAccount(book, 1000, AccountType::Asset, "Käteiskassa", 20000);
  addAccount(book, 1100, AccountType::Asset, "Pankkitili", 80000);
  addAccount(book, 2000, AccountType::Capital, "Edellisten kausien ylijäämä", 0, 100000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden ylijäämä (alijäämä)");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 3200, AccountType::Income, "Lahjoitukset");
  addAccount(book, 3500, AccountType::Expense, "Tilavuokrat");
  addAccount(book, 4000, AccountType::Income, "Myyjäiset");
  // Income of 22000 + 5000 + 21000 against a rent of 60000 gives the result -12000. Cash ends at
  // 20000 + 5000 + 21000 = 46000 and the bank at 80000 + 22000 - 60000 = 42000.
  addReceipt(book, {{1100, 22000}, {3000, 0, 22000}});
  addReceipt(book, {{1000, 5000}, {3200, 0, 5000}});
  addReceipt(book, {{3500, 60000}, {1100, 0, 60000}});
  addReceipt(book, {{1000, 21000}, {4000, 0, 21000}});
  return calculated(std::move(book));
}

// The chart shipped for a new association, read from its file, opened with 5000,00 in the bank
// against the earlier surpluses, and a year of receipts: fees, an event, a grant, a rent and
// the event's costs. The previous year had no grant and paid more rent, a deficit.
Book shippedChartBook(bool previousYear) {
  Book book;
  const std::string path =
      std::string(TILIVAKKA_SOURCE_DIR) + "/src/resources/templates/yhdistys-tilikartta.tvk";
  EXPECT_TRUE(readBookFile(book, path).ok()) << path;
  book.info.associationName = testing::ansi("Mäntylän kyläyhdistys ry");
  book.info.periodStart = previousYear ? "1.1.2025" : "1.1.2026";
  book.info.periodEnd = previousYear ? "31.12.2025" : "31.12.2026";
  // The chart's file must hold 1910 and 2050, as well as the accounts in the receipts below; a
  // change to the shipped chart has to keep them or change this book too. Debit and credit are the
  // same, so the opening balances agree.
  findAccount(book, 1910)->openingDebit = 500000;
  findAccount(book, 2050)->openingCredit = 500000;
  // Makes the two years differ in the fees and the event: fees of 40000 * 3 = 120000 this year
  // against 80000 the year before.
  const Money scale = previousYear ? 2 : 3;
  addReceipt(book, {{1910, 40000 * scale}, {5000, 0, 40000 * scale}}, "Jäsenmaksut");
  addReceipt(book, {{1900, 25000 * scale}, {3100, 0, 25000 * scale}}, "Kesäjuhla");
  addReceipt(book, {{4300, 8000 * scale}, {1900, 0, 8000 * scale}}, "Kesäjuhlan kulut");
  addReceipt(book,
             {{4500, previousYear ? 180000 : 120000}, {1910, 0, previousYear ? 180000 : 120000}},
             "Tilavuokra");
  // With the grant this year's receipts leave 120000 + 75000 - 24000 - 120000 + 50000 = 101000;
  // the year before they leave 80000 + 50000 - 16000 - 180000 = -66000.
  if (!previousYear) addReceipt(book, {{1910, 50000}, {7000, 0, 50000}}, "Kunnan avustus");
  return calculated(std::move(book));
}

// A line as a short text: kind and depth, number, name in UTF-8, then both figures in cents
// with "-" for none: "A1 3000 Jäsenmaksut 20000 -".
std::string describe(const AssociationLine& line) {
  // The running total takes C, as R is the result. A kind missing from this map makes at() throw,
  // so a new kind must be added here.
  static const std::map<AssociationLineKind, char> kinds = {
      {AssociationLineKind::Heading, 'H'}, {AssociationLineKind::Account, 'A'},
      {AssociationLineKind::Total, 'T'},   {AssociationLineKind::Result, 'R'},
      {AssociationLineKind::Sign, 'S'},    {AssociationLineKind::RunningTotal, 'C'},
  };
  // No figure and a figure of zero must stay distinct: "-" says that the account is not in that
  // period's statement, "0" that it is there with nothing on it.
  const auto figure = [](const std::optional<std::int64_t>& amount) {
    return amount ? std::to_string(*amount) : std::string("-");
  };
  std::string text = kinds.at(line.kind) + std::to_string(line.depth) + " ";
  // Lines that belong to no account have the number 0, which is left out of the text.
  if (line.number != 0) text += std::to_string(line.number) + " ";
  text += windows1252ToUtf8(line.text);
  if (line.kind == AssociationLineKind::Heading) return text;
  return text + " " + figure(line.current) + " " + figure(line.previous);
}

std::vector<std::string> describe(const AssociationStatement& statement) {
  std::vector<std::string> lines;
  for (const AssociationLine& line : statement.lines) lines.push_back(describe(line));
  return lines;
}

// Keeps zero lines unless told otherwise, so that the structure tests see empty sections too.
std::vector<std::string> linesOf(const Book& book, const Book* previous, Kind kind,
                                 ZeroLines zeroLines = ZeroLines::Keep) {
  return describe(associationStatement(book, previous, kind, {zeroLines}));
}

// Prints with a scripted window and printer and gives back the trace. A successful printing must
// show no message box, which is checked here for all callers.
Trace print(const Book& book, const Book* previous, Kind kind) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  platform::passes(ui.mainWindow,
                   printAssociationStatement(book, previous, kind, printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  return printing.trace();
}

TEST(AssociationStatement, TheWorkedExampleInOneSectionWithTheResultAndItsSign) {
  const Book book = workedExample();
  // Income and expenses are both shown by their effect on the result, so the 3000 of expenses
  // stands as -3000 and the total is a plain sum: 20000 - 3000 = 17000.
  EXPECT_EQ(linesOf(book, nullptr, kIncome), (std::vector<std::string>{
                                                 "H0 Tulot ja menot",
                                                 "A1 3000 Jäsenmaksut 20000 -",
                                                 "A1 4000 Kahvitarjoilu -3000 -",
                                                 "T0 Tuotto-/Kulujäämä 17000 -",
                                                 "R0 Tilikauden tulos 17000 -",
                                                 "S0 Tilikauden ylijäämä 17000 -",
                                             }));
  // No sum account covers the balance sheet's accounts: they stand alone in number order.
  EXPECT_EQ(linesOf(book, nullptr, kBalance), (std::vector<std::string>{
                                                  "A0 1000 Pankkitili 67000 -",
                                                  "A0 2000 Oma pääoma 50000 -",
                                                  "A0 2900 Tilikauden tulos 17000 -",
                                              }));
}

TEST(AssociationStatement, ThePreviousPeriodStandsBesideMatchedByNumber) {
  const Book book = workedExample();
  const Book previous = previousOfWorkedExample();
  // Taken as a whole rather than through linesOf, because the period texts are checked as well as
  // the lines.
  const AssociationStatement statement = associationStatement(book, &previous, kIncome);
  EXPECT_EQ(statement.current, (PeriodTexts{"1.1.1996", "31.12.1996"}));
  EXPECT_EQ(statement.previous, (PeriodTexts{"1.1.1995", "31.12.1995"}));
  // 3500 is only in the previous book: it still prints, into the current chart's section, and
  // the previous deficit reads as a negative surplus.
  EXPECT_EQ(describe(statement), (std::vector<std::string>{
                                     "H0 Tulot ja menot",
                                     "A1 3000 Jäsenmaksut 20000 8000",
                                     "A1 3500 Arpajaiset - 2000",
                                     "A1 4000 Kahvitarjoilu -3000 -12500",
                                     "T0 Tuotto-/Kulujäämä 17000 -2500",
                                     "R0 Tilikauden tulos 17000 -2500",
                                     "S0 Tilikauden ylijäämä 17000 -2500",
                                 }));
  // Accounts pair by number, not by name or position: 2000 exists only in the current book and
  // 2100 only in the previous one, so each has one figure and one "-". Both columns balance: 67000
  // = 50000 + 17000 and 50000 = 52500 - 2500.
  EXPECT_EQ(linesOf(book, &previous, kBalance), (std::vector<std::string>{
                                                    "A0 1000 Pankkitili 67000 50000",
                                                    "A0 2000 Oma pääoma 50000 -",
                                                    "A0 2100 Rahasto - 52500",
                                                    "A0 2900 Tilikauden tulos 17000 -2500",
                                                }));
}

// Each activity ends with its surplus or deficit, and from the second on with the running one.
TEST(AssociationStatement, NestedSumAccountsMakeSubsectionsAndEmptyOnesPrintWhenKept) {
  const Book book = associationBook();
  const Book previous = previousAssociationBook();
  // A section holding both income and expenses ends with Tuotto-/Kulujäämä, one without that mix
  // with its own name and yhteensä. The running total adds the activities so far: -32500 + 22000 =
  // -10500. The later sections hold no expenses and get no running total, and the result is -10500
  // + 120 + 50000 + 0 = 39620.
  EXPECT_EQ(linesOf(book, &previous, kIncome),
            (std::vector<std::string>{
                "H0 Varsinainen toiminta",
                "H1 Tuotot",
                "A2 3000 Jäsenmaksut 25000 22000",
                "A2 3100 Kurssimaksut 4000 -",
                "A2 3200 Lahjoitukset - 5000",
                "T1 Tuotot yhteensä 29000 27000",
                "H1 Kulut",
                "A2 3500 Tilavuokrat -60000 -60000",
                "A2 3600 Tarvikkeet -1500 -",
                "H2 Henkilöstökulut",
                "T2 Henkilöstökulut yhteensä 0 0",
                "T1 Kulut yhteensä -61500 -60000",
                "T0 Tuotto-/Kulujäämä -32500 -33000",
                "H0 Varainhankinta",
                "A1 4000 Myyjäiset 30000 21000",
                "A1 4500 Myyjäisten kulut -8000 -",
                "T0 Tuotto-/Kulujäämä 22000 21000",
                "C0 Tuotto-/Kulujäämä -10500 -12000",
                "H0 Sijoitus- ja rahoitustoiminta",
                "A1 5000 Korkotuotot 120 -",
                "T0 Sijoitus- ja rahoitustoiminta yhteensä 120 0",
                "H0 Yleisavustukset",
                "A1 6000 Kunnan toiminta-avustus 50000 -",
                "T0 Yleisavustukset yhteensä 50000 0",
                "H0 Satunnaiset erät",
                "T0 Satunnaiset erät yhteensä 0 0",
                "R0 Tilikauden tulos 39620 -12000",
                "S0 Tilikauden ylijäämä 39620 -12000",
            }));
  // Capital and liabilities are shown positive though they are credits, and the deficit of the
  // previous year lowers its side. Both sides agree in each column: 42500 + 105120 = 147620 =
  // 100000 + 8000 + 39620, and 46000 + 42000 = 88000 = 100000 - 12000.
  EXPECT_EQ(linesOf(book, &previous, kBalance),
            (std::vector<std::string>{
                "H0 VASTAAVAA",
                "A1 1000 Käteiskassa 42500 46000",
                "A1 1100 Pankkitili 105120 42000",
                "T0 VASTAAVAA yhteensä 147620 88000",
                "H0 VASTATTAVAA",
                "H1 Oma pääoma",
                "A2 2000 Edellisten kausien ylijäämä 100000 100000",
                "T1 Oma pääoma yhteensä 100000 100000",
                "H1 Vieras pääoma",
                "A2 2500 Siirtovelat 8000 -",
                "T1 Vieras pääoma yhteensä 8000 0",
                "A1 2900 Tilikauden ylijäämä (alijäämä) 39620 -12000",
                "T0 VASTATTAVAA yhteensä 147620 88000",
            }));
}

// As the associations' format prints it: an account zero in both periods, and a section with
// nothing left, are left out; an account with a figure in either period stays.
TEST(AssociationStatement, ZeroLinesAndEmptySectionsAreLeftOut) {
  const Book book = associationBook();
  const Book previous = previousAssociationBook();
  // The account is added after the calculation and has no receipts. Its balances are zero as they
  // stand, so the book needs no second calculation.
  Book withZero = associationBook();
  addAccount(withZero, 4600, AccountType::Expense, "Arpajaisvoitot");
  const struct Case {
    const char* name;
    const Book& book;
    const Book* previous;
    std::vector<std::string> lines;
  } cases[] = {
      {"alone: the empty subsection and section go, and the previous period's donation",
       book,
       nullptr,
       {"H0 Varsinainen toiminta",
        "H1 Tuotot",
        "A2 3000 Jäsenmaksut 25000 -",
        "A2 3100 Kurssimaksut 4000 -",
        "T1 Tuotot yhteensä 29000 -",
        "H1 Kulut",
        "A2 3500 Tilavuokrat -60000 -",
        "A2 3600 Tarvikkeet -1500 -",
        "T1 Kulut yhteensä -61500 -",
        "T0 Tuotto-/Kulujäämä -32500 -",
        "H0 Varainhankinta",
        "A1 4000 Myyjäiset 30000 -",
        "A1 4500 Myyjäisten kulut -8000 -",
        "T0 Tuotto-/Kulujäämä 22000 -",
        "C0 Tuotto-/Kulujäämä -10500 -",
        "H0 Sijoitus- ja rahoitustoiminta",
        "A1 5000 Korkotuotot 120 -",
        "T0 Sijoitus- ja rahoitustoiminta yhteensä 120 -",
        "H0 Yleisavustukset",
        "A1 6000 Kunnan toiminta-avustus 50000 -",
        "T0 Yleisavustukset yhteensä 50000 -",
        "R0 Tilikauden tulos 39620 -",
        "S0 Tilikauden ylijäämä 39620 -"}},
      {"beside the previous period: a figure in either keeps the account",
       book,
       &previous,
       {"H0 Varsinainen toiminta",
        "H1 Tuotot",
        "A2 3000 Jäsenmaksut 25000 22000",
        "A2 3100 Kurssimaksut 4000 -",
        "A2 3200 Lahjoitukset - 5000",
        "T1 Tuotot yhteensä 29000 27000",
        "H1 Kulut",
        "A2 3500 Tilavuokrat -60000 -60000",
        "A2 3600 Tarvikkeet -1500 -",
        "T1 Kulut yhteensä -61500 -60000",
        "T0 Tuotto-/Kulujäämä -32500 -33000",
        "H0 Varainhankinta",
        "A1 4000 Myyjäiset 30000 21000",
        "A1 4500 Myyjäisten kulut -8000 -",
        "T0 Tuotto-/Kulujäämä 22000 21000",
        "C0 Tuotto-/Kulujäämä -10500 -12000",
        "H0 Sijoitus- ja rahoitustoiminta",
        "A1 5000 Korkotuotot 120 -",
        "T0 Sijoitus- ja rahoitustoiminta yhteensä 120 0",
        "H0 Yleisavustukset",
        "A1 6000 Kunnan toiminta-avustus 50000 -",
        "T0 Yleisavustukset yhteensä 50000 0",
        "R0 Tilikauden tulos 39620 -12000",
        "S0 Tilikauden ylijäämä 39620 -12000"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(c.book, c.previous, kIncome, ZeroLines::LeaveOut), c.lines) << c.name;
  }
  // An unused account of a section that has others goes alone.
  EXPECT_EQ(linesOf(withZero, nullptr, kIncome, ZeroLines::LeaveOut),
            linesOf(book, nullptr, kIncome, ZeroLines::LeaveOut));
  // The counterpart of the check above: with zero lines kept the two books do differ, so the
  // equality there comes from leaving the account out and not from an account that never reached
  // the statement.
  EXPECT_NE(linesOf(withZero, nullptr, kIncome, ZeroLines::Keep),
            linesOf(book, nullptr, kIncome, ZeroLines::Keep));
  // The balance sheet leaves out its unused accounts too, and the totals stay.
  EXPECT_EQ(
      linesOf(book, nullptr, kBalance, ZeroLines::LeaveOut),
      (std::vector<std::string>{
          "H0 VASTAAVAA", "A1 1000 Käteiskassa 42500 -", "A1 1100 Pankkitili 105120 -",
          "T0 VASTAAVAA yhteensä 147620 -", "H0 VASTATTAVAA", "H1 Oma pääoma",
          "A2 2000 Edellisten kausien ylijäämä 100000 -", "T1 Oma pääoma yhteensä 100000 -",
          "H1 Vieras pääoma", "A2 2500 Siirtovelat 8000 -", "T1 Vieras pääoma yhteensä 8000 -",
          "A1 2900 Tilikauden ylijäämä (alijäämä) 39620 -", "T0 VASTATTAVAA yhteensä 147620 -"}));
}

// The closing entries stand between the period's result and its surplus or deficit.
TEST(AssociationStatement, ClosingEntriesComeAfterTheResultOfThePeriod) {
  Book book = workedExample();
  addAccount(book, 8000, AccountType::Expense, "Poistoeron muutos");
  addAccount(book, 8100, AccountType::Expense, "Vapaaehtoisten varausten muutos");
  addAccount(book, 9100, AccountType::Sum, "TILINPÄÄTÖSSIIRROT", 0, 0, 8000, 8999);
  // Widens the ordinary section from 4999 to 7999, right up to the closing entries but not over
  // them. If it reached 8000, the closing entries would fall inside it.
  findAccount(book, 9000)->rangeEnd = 7999;
  addReceipt(book, {{8000, 5000}, {1000, 0, 5000}});
  // The book came already calculated, so it has to be calculated again to take in the new receipt.
  // The result account then holds 17000 - 5000 = 12000.
  book = calculated(std::move(book));
  // The R line gives the result before the closing entries, 17000, and the S line what is left
  // after them, 12000. Account 8100 has no receipts and is left out, while its section stays
  // because of 8000.
  EXPECT_EQ(linesOf(book, nullptr, kIncome, ZeroLines::LeaveOut),
            (std::vector<std::string>{
                "H0 Tulot ja menot",
                "A1 3000 Jäsenmaksut 20000 -",
                "A1 4000 Kahvitarjoilu -3000 -",
                "T0 Tuotto-/Kulujäämä 17000 -",
                "R0 Tilikauden tulos 17000 -",
                "H0 TILINPÄÄTÖSSIIRROT",
                "A1 8000 Poistoeron muutos -5000 -",
                "T0 TILINPÄÄTÖSSIIRROT yhteensä -5000 -",
                "S0 Tilikauden ylijäämä 12000 -",
            }));
}

// The current period chooses the word on the last line, and both columns follow that word. A
// deficit now turns the previous -12000 into 12000 under alijäämä, whereas beside a current
// surplus the same deficit keeps its minus sign.
TEST(AssociationStatement, ADeficitPrintsAsAPositiveAlijaamaAndTheSurplusTheOtherWayRound) {
  const struct Case {
    const char* name;
    Money rent;
    bool withPrevious;
    std::vector<std::string> ending;
  } cases[] = {
      {"a deficit alone",
       120000,
       false,
       {"R0 Tilikauden tulos -20380 -", "S0 Tilikauden alijäämä 20380 -"}},
      {"a deficit beside a deficit",
       120000,
       true,
       {"R0 Tilikauden tulos -20380 -12000", "S0 Tilikauden alijäämä 20380 12000"}},
      {"a result of zero is no deficit",
       99620,
       false,
       {"R0 Tilikauden tulos 0 -", "S0 Tilikauden ylijäämä 0 -"}},
  };
  const Book previous = previousAssociationBook();
  for (const Case& c : cases) {
    // Only the rent moves the result: 25000 - 120000 + 74620 = -20380, and 25000 - 99620 + 74620 =
    // 0.
    const Book book = associationChart(25000, c.rent);
    const std::vector<std::string> lines =
        linesOf(book, c.withPrevious ? &previous : nullptr, kIncome);
    // Stops the test before the last two lines are taken from a list that may be shorter.
    ASSERT_GE(lines.size(), 2u) << c.name;
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), c.ending) << c.name;
  }
}

// Sum accounts that are no section of a statement, and ranges that do not nest.
TEST(AssociationStatement, OnlyRangesOfOneStatementAreSections) {
  // In the overlapping case account 4000 lies in both ranges. S2 starts there and closes S1, so S1
  // totals 5000 alone and S2 gets -2000 + 100 = -1900; holding both income and an expense, S2 ends
  // with Tuotto-/Kulujäämä. An empty range goes to the statement of the accounts it stands among,
  // so 1 to 999 does not show in the income statement.
  const struct Case {
    const char* name;
    std::vector<std::pair<std::int16_t, std::int16_t>> ranges;  // for 9001 up, in this order
    std::vector<std::string> lines;
  } cases[] = {
      {"a range over both statements is a check total, no section",
       {{1000, 9999}},
       {"A0 3000 Tulot 5000 -", "A0 4000 Menot -2000 -", "A0 5000 Korot 100 -",
        "R0 Tilikauden tulos 3100 -", "S0 Tilikauden ylijäämä 3100 -"}},
      {"a range that starts above its end totals nothing",
       {{4999, 3000}},
       {"A0 3000 Tulot 5000 -", "A0 4000 Menot -2000 -", "A0 5000 Korot 100 -",
        "R0 Tilikauden tulos 3100 -", "S0 Tilikauden ylijäämä 3100 -"}},
      {"an overlapping range closes the one it starts in",
       {{3000, 4499}, {4000, 5999}},
       {"H0 S1", "A1 3000 Tulot 5000 -", "T0 S1 yhteensä 5000 -", "H0 S2", "A1 4000 Menot -2000 -",
        "A1 5000 Korot 100 -", "T0 Tuotto-/Kulujäämä -1900 -", "R0 Tilikauden tulos 3100 -",
        "S0 Tilikauden ylijäämä 3100 -"}},
      {"equal ranges nest in chart order",
       {{4000, 4999}, {4000, 4999}},
       {"A0 3000 Tulot 5000 -", "H0 S1", "H1 S2", "A2 4000 Menot -2000 -", "T1 S2 yhteensä -2000 -",
        "T0 S1 yhteensä -2000 -", "A0 5000 Korot 100 -", "R0 Tilikauden tulos 3100 -",
        "S0 Tilikauden ylijäämä 3100 -"}},
      {"an empty range first in the chart stands beside the account above it",
       {{1, 999}},
       {"A0 3000 Tulot 5000 -", "A0 4000 Menot -2000 -", "A0 5000 Korot 100 -",
        "R0 Tilikauden tulos 3100 -", "S0 Tilikauden ylijäämä 3100 -"}},
      {"an empty range after the income accounts belongs to the income statement",
       {{6000, 6999}},
       {"A0 3000 Tulot 5000 -", "A0 4000 Menot -2000 -", "A0 5000 Korot 100 -", "H0 S1",
        "T0 S1 yhteensä 0 -", "R0 Tilikauden tulos 3100 -", "S0 Tilikauden ylijäämä 3100 -"}},
  };
  for (const Case& c : cases) {
    // The cases share this chart and these receipts and differ only in their sum accounts, so the
    // result is the same throughout: 5000 - 2000 + 100 = 3100.
    Book book;
    testing::setReportBookInfo(book);
    addAccount(book, 1000, AccountType::Asset, "Kassa", 1000);
    addAccount(book, 2000, AccountType::Capital, "Oma", 0, 1000);
    addAccount(book, 2900, AccountType::Result, "Tulos");
    addAccount(book, 3000, AccountType::Income, "Tulot");
    // An account whose type is still unset belongs to neither statement: it is missing from the
    // expected lines although its number lies among the income accounts.
    addAccount(book, 3500, AccountType::Unset, "Kesken");
    addAccount(book, 4000, AccountType::Expense, "Menot");
    addAccount(book, 5000, AccountType::Income, "Korot");
    std::int16_t number = 9001;
    for (const auto& [start, end] : c.ranges) {
      // The sections are named after their place in the case, S1 for 9001 and S2 for 9002, so the
      // expected lines show which range made which section.
      addAccount(book, number, AccountType::Sum, "S" + std::to_string(number - 9000), 0, 0, start,
                 end);
      ++number;
    }
    addReceipt(book, {{1000, 5000}, {3000, 0, 5000}});
    addReceipt(book, {{4000, 2000}, {1000, 0, 2000}});
    addReceipt(book, {{1000, 100}, {5000, 0, 100}});
    book = calculated(std::move(book));
    EXPECT_EQ(linesOf(book, nullptr, kIncome), c.lines) << c.name;
  }
}

TEST(AssociationStatement, AnAccountThatChangedStatementsShowsEachPeriodInItsOwn) {
  Book book = workedExample();
  Book previous = previousOfWorkedExample();
  // 3500 was income the year before; now it is an asset.
  addAccount(book, 1500, AccountType::Asset, "Arpajaiset");
  // The account keeps its income type and its 2000 of income; only the number changes, so that it
  // matches the current asset 1500.
  findAccount(previous, 3500)->number = 1500;
  // 3500 was the fifth account of that chart, and accounts count from 1. With its new number it
  // has to move to its place in number order.
  reorderAccount(previous, 5);
  const std::vector<std::string> income = linesOf(book, &previous, kIncome);
  const std::vector<std::string> balance = linesOf(book, &previous, kBalance);
  // In the income statement the current column is "-", since 1500 is no income account now. In the
  // balance sheet it is the previous column that is "-", while the current asset shows a real 0.
  // No sum account covers 1500, so it stands at depth 0, before the first section.
  EXPECT_EQ(income[0], "A0 1500 Arpajaiset - 2000");
  EXPECT_EQ(balance[1], "A0 1500 Arpajaiset 0 -");
}

// Sections in the associations' way over the income statement of a calculated generated book:
// its income and expense accounts cut into two to four runs, each a section, the first with two
// subsections, and every third of them made an expense (which leaves every figure as it was),
// so that the runs hold both income and expenses as activities do.
void addActivities(Book& book, std::uint32_t seed) {
  std::vector<std::int16_t> numbers;
  // Indexed by account number up to 9999. It marks the numbers in use, so that the new sum
  // accounts get free ones.
  std::vector<bool> taken(10000, false);
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& a = book.accounts[i];
    taken[static_cast<std::size_t>(a.number)] = true;
    if (a.hasType(AccountType::Income) || a.hasType(AccountType::Expense)) {
      numbers.push_back(a.number);
    }
  }
  // The runs are cut by position in this list and given as number ranges, so the list must be in
  // number order whatever the order of the chart.
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Positions 2, 5, 8 and so on become expenses. Only the type is set and the balances stay, so
    // this must come after the calculation; calculating again could move the figures.
    findAccount(book, numbers[i])->type =
        static_cast<std::uint8_t>(i % 3 == 2 ? AccountType::Expense : AccountType::Income);
  }
  std::int16_t free = 9999;
  // Adds a section from one position of the list to another, both included, under the highest free
  // number. Numbers go downward from 9999, so they seldom meet the chart's own.
  const auto addSection = [&](std::size_t first, std::size_t last) {
    while (taken[static_cast<std::size_t>(free)]) --free;
    taken[static_cast<std::size_t>(free)] = true;
    addAccount(book, free, AccountType::Sum, "Toiminta " + std::to_string(first), 0, 0,
               numbers[first], numbers[last]);
  };
  // Two to four runs, by the seed: seed 2 gives 4, seed 4 gives 3 and seed 6 gives 2.
  const std::size_t runs = 2 + seed % 3;
  // With fewer than two accounts to a run the chart is left without new sections; the types set
  // above stay.
  if (numbers.size() < 2 * runs) return;
  const std::size_t length = numbers.size() / runs;
  for (std::size_t run = 0; run < runs; ++run) {
    const std::size_t first = run * length;
    // The last run takes what the division leaves over: 11 accounts in 3 runs make positions 0 to
    // 2, 3 to 5 and 6 to 10.
    const std::size_t last = run + 1 == runs ? numbers.size() - 1 : first + length - 1;
    addSection(first, last);
    // The first run is also cut in two inside its own section. For positions 0 to 2 the halves are
    // 0 to 1 and 2 to 2, which cover the run without a gap or an overlap.
    if (run == 0 && last > first) {
      addSection(first, first + (last - first) / 2);
      addSection(first + (last - first) / 2 + 1, last);
    }
  }
}

// Over generated charts, whose sum accounts overlap, nest and reach past the last number: every
// account of a statement prints once with the figure of the plain statements, each total is
// the sum of the accounts between its heading and itself, and the result is the result
// account's.
TEST(AssociationStatement, GeneratedBooksKeepEveryAccountOnceAndEveryTotalTrue) {
  int subsections = 0;  // so that the charts prove the nesting, not only the plain lists
  int runningTotals = 0;
  int leftOut = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    // The charts grow with the seed, from 21 accounts to 60. The seed is in the failure messages,
    // so a failing book can be made again.
    Book book = testing::generateBook(
        {.seed = seed, .accounts = 20 + static_cast<int>(seed), .sumAccounts = 6, .receipts = 80});
    ASSERT_TRUE(calculateBalances(book).ok()) << "seed " << seed;
    // Every second book gets activities; the others keep the sum accounts as generated, with
    // whatever ranges those have.
    if (seed % 2 == 0) addActivities(book, seed);
    for (const auto& [kind, zeroLines] :
         {std::pair{kIncome, ZeroLines::Keep}, std::pair{kBalance, ZeroLines::Keep},
          std::pair{kIncome, ZeroLines::LeaveOut}, std::pair{kBalance, ZeroLines::LeaveOut}}) {
      const bool keep = zeroLines == ZeroLines::Keep;
      const std::string name = "seed " + std::to_string(seed) +
                               (kind == kIncome ? ", income" : ", balance") +
                               (keep ? "" : ", without zero lines");
      // What the statement should print, worked out straight from the account balances without
      // looking at any section.
      std::map<std::int16_t, std::int64_t> expected;
      for (int i = 1; i <= book.accountCount(); ++i) {
        const Tili& a = book.accounts[i];
        // Debit less credit, widened to 64 bits before the subtraction.
        const std::int64_t net = std::int64_t{a.balanceDebit} - a.balanceCredit;
        // Income is a credit balance and must show positive, so the sign is turned; the same turn
        // makes an expense negative.
        if (kind == kIncome &&
            (a.hasType(AccountType::Income) || a.hasType(AccountType::Expense))) {
          expected[a.number] += -net;
        }
        // The result account goes with the assets as to sign: a profit stands on it as a debit
        // balance and shows positive without a turn. Capital accounts, below, are credits and are
        // turned.
        if (kind == kBalance && (a.hasType(AccountType::Asset) || a.hasType(AccountType::Result))) {
          expected[a.number] += net;
        }
        if (kind == kBalance && a.hasType(AccountType::Capital)) expected[a.number] += -net;
      }
      if (!keep) {
        // Drops the accounts that the statement should leave out and counts them, so that the end
        // of the test can tell whether there were any.
        leftOut += static_cast<int>(
            std::erase_if(expected, [](const auto& entry) { return entry.second == 0; }));
      }
      const AssociationStatement statement = associationStatement(book, nullptr, kind, {zeroLines});
      std::map<std::int16_t, std::int64_t> printed;
      // What the check knows of a section between its heading and its total: the sum of its
      // accounts, and what it takes to decide whether it is an activity.
      struct Open {
        std::int64_t sum = 0;
        int lines = 0;  // accounts and sections inside it
        bool income = false;
        bool expense = false;
        // Set when an activity has closed somewhere inside. The outer section then holds income
        // and expenses too but is not counted as an activity itself.
        bool holdsActivity = false;
      };
      // Works as a stack: a heading pushes, a total pops, and the size is the depth that the next
      // heading or account must have.
      std::vector<Open> open;  // the open sections
      std::int64_t all = 0;
      int activities = 0;
      bool afterActivity = false;
      for (const AssociationLine& line : statement.lines) {
        // The flag is read here and cleared just below, so it speaks only of the line directly
        // before. The check goes both ways: a running total missing after the second activity
        // fails on the next line, and one too many fails on itself.
        const bool running = line.kind == AssociationLineKind::RunningTotal;
        // A running total follows every activity from the second on, and nothing else.
        EXPECT_EQ(running, afterActivity && activities >= 2) << name << ": " << describe(line);
        afterActivity = false;
        switch (line.kind) {
          case AssociationLineKind::Heading:
            ASSERT_EQ(line.depth, static_cast<int>(open.size())) << name;
            if (line.depth > 0) ++subsections;
            // The section counts as a line of the one around it, so this comes before the push,
            // while the outer one is still on top.
            if (!open.empty()) ++open.back().lines;
            open.push_back({});
            break;
          case AssociationLineKind::Account: {
            ASSERT_EQ(line.depth, static_cast<int>(open.size())) << name;
            // emplace refuses a number that is already there, which catches an account printed
            // twice.
            EXPECT_TRUE(printed.emplace(line.number, *line.current).second) << name;
            // On the balance sheet no account is an expense, so no section there can count as an
            // activity.
            const bool expense = findAccount(book, line.number)->hasType(AccountType::Expense);
            // The figure goes to all open sections, not only the innermost: a total covers its
            // subsections as well. The line count below goes to the innermost alone.
            for (Open& section : open) {
              section.sum += *line.current;
              section.income = section.income || !expense;
              section.expense = section.expense || expense;
            }
            if (!open.empty()) ++open.back().lines;
            all += *line.current;
            break;
          }
          case AssociationLineKind::Total: {
            ASSERT_FALSE(open.empty()) << name;
            // Copied before the pop, which destroys the entry on the stack.
            const Open section = open.back();
            open.pop_back();
            EXPECT_EQ(*line.current, section.sum) << name << ": " << describe(line);
            // Without zero lines, a section that closes must have had an account or a subsection
            // in it.
            if (!keep) {
              EXPECT_GT(section.lines, 0) << name << ": " << describe(line);
            }
            // Without its zero lines a section may hide the expense that makes it an activity.
            const bool labelled = line.text == "Tuotto-/Kulujäämä"_w;
            // With all lines kept the label is checked against the accounts seen. Otherwise the
            // label is taken as it is, so the comparison below holds of itself and the label
            // serves only to count the activities.
            const bool activity =
                keep ? section.income && section.expense && !section.holdsActivity : labelled;
            EXPECT_EQ(labelled, activity) << name << ": " << describe(line);
            if (activity) {
              ++activities;
              afterActivity = true;
            }
            // Handed outward one level at a time as sections close, so an outermost section learns
            // of an activity however deep it was.
            if (!open.empty() && (activity || section.holdsActivity)) {
              open.back().holdsActivity = true;
            }
            break;
          }
          case AssociationLineKind::RunningTotal:
            // The running total is everything printed so far, accounts outside any section
            // included, not just the sum of the activities.
            EXPECT_EQ(*line.current, all) << name;
            ++runningTotals;
            break;
          case AssociationLineKind::Result: {
            const Tili* result = nullptr;
            // Stops at the first result account. Its balance must equal the sum of the printed
            // lines, which ties the statement to the calculation.
            for (int i = 1; i <= book.accountCount() && result == nullptr; ++i) {
              if (book.accounts[i].hasType(AccountType::Result)) result = &book.accounts[i];
            }
            EXPECT_EQ(*line.current, all) << name;
            EXPECT_EQ(*line.current, std::int64_t{result->balanceDebit} - result->balanceCredit)
                << name;
            break;
          }
          case AssociationLineKind::Sign:
            break;
        }
      }
      // Every heading has found its total.
      EXPECT_TRUE(open.empty()) << name;
      // Compares numbers and figures at once: an account missing, one too many or one with the
      // wrong sign fails here.
      EXPECT_EQ(printed, expected) << name;
    }
  }
  // The checks above would pass on charts that never nest, never have two activities and have no
  // zero accounts. These three make sure that such cases did come up.
  EXPECT_GT(subsections, 0);
  EXPECT_GT(runningTotals, 0);
  EXPECT_GT(leftOut, 0);
}

TEST(AssociationStatementReport, GoldenTraces) {
  // The golden files hold amounts with a decimal comma, so the scope has to last over all the
  // printing below.
  testing::DecimalSeparatorScope comma(',');
  const Book example = workedExample();
  const Book examplePrevious = previousOfWorkedExample();
  const Book association = associationBook();
  const Book associationPrevious = previousAssociationBook();
  const Book shipped = shippedChartBook(false);
  const Book shippedPrevious = shippedChartBook(true);
  // The cases refer to the books and do not copy them, so the books above must outlive the table.
  const struct Case {
    const char* golden;
    const Book& book;
    const Book* previous;
    Kind kind;
  } cases[] = {
      {"association_income_statement_example", example, &examplePrevious, kIncome},
      {"association_balance_sheet_example", example, &examplePrevious, kBalance},
      {"association_income_statement_alone", example, nullptr, kIncome},
      {"association_income_statement_nested", association, &associationPrevious, kIncome},
      {"association_balance_sheet_nested", association, &associationPrevious, kBalance},
      {"association_income_statement_shipped_chart", shipped, &shippedPrevious, kIncome},
      {"association_balance_sheet_shipped_chart", shipped, &shippedPrevious, kBalance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testing::expectGoldenTrace(print(c.book, c.previous, c.kind), c.golden);
  }
}

TEST(AssociationStatementReport, LongStatementsRunOverPagesEachWithItsHeadings) {
  testing::DecimalSeparatorScope comma(',');
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 2900, AccountType::Result, "Tulos");
  // A hundred and twenty accounts of 1,00 each, with the balances written straight into the
  // accounts instead of through receipts.
  for (int i = 0; i < 120; ++i) {
    addAccount(book, static_cast<std::int16_t>(3000 + i), AccountType::Income,
               "Tulo " + std::to_string(i))
        .balanceCredit = 100;
  }
  addAccount(book, 9000, AccountType::Sum, "Tuotot", 0, 0, 3000, 3999);
  // Account 2900 has the lowest number and is the first in the chart. Its debit must match the
  // income, 120 * 100 = 12000, because no calculation fills it in here; the flag below declares
  // the balances ready.
  book.accounts[1].balanceDebit = 12000;
  book.balancesCalculated = true;
  const Trace trace = print(book, nullptr, kIncome);
  const std::vector<Trace> pages = testing::tracePages(trace);
  // An assertion, since the checks below go through the pages one by one.
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string number = std::to_string(p + 1);
    EXPECT_TRUE(testing::contains(pages[p],
                                  "text 2303 236 right Tuloslaskelma (yhdistys),   sivu " + number))
        << "page " << number;
    EXPECT_TRUE(testing::contains(pages[p], "text 1948 342 right 1.1.1996 -")) << "page " << number;
    // Every baseline keeps 20 mm above the foot of the 287 mm page.
    for (const std::string& line : pages[p]) {
      if (const auto text = testing::tracedText(line)) {
        // The limit is 287 - 20 = 267 mm, which at 300 dots per inch is 3153 after the fraction is
        // dropped.
        EXPECT_LE(text->y, static_cast<int>(267 * 300 / 25.4)) << line;
      }
    }
  }
  // The total stands once at the end and covers the accounts of all the pages, not those of the
  // last page.
  EXPECT_EQ(testing::amountBeside(trace, "left Tuotot yhteensä"), "120,00");
  EXPECT_EQ(testing::amountBeside(trace, "left Tilikauden ylijäämä"), "120,00");
}

TEST(AssociationStatementReport, CheckedFailuresShowTheStatementsMessage) {
  using Call = platform::InjectedFailure::Call;
  const Book book = workedExample();
  for (const auto& [kind, message] : {std::pair{kIncome, "Tuloslaskelman tulostus epäonnistui."},
                                      std::pair{kBalance, "Taseen tulostus epäonnistui."}}) {
    // One failure at a time: at the start of the document, at a page start and at the end of the
    // document. Each must lead to the message of the statement being printed.
    for (const Call call : {Call::StartDocument, Call::StartPage, Call::EndDocument}) {
      const std::string name =
          std::string(message) + ", call " + std::to_string(static_cast<int>(call));
      // A new window and printer for each case, so that neither messages nor the injected failure
      // carry over.
      testing::ScriptedUi ui;
      platform::ScriptPrinting printing;
      // The first call of that kind is the one that fails.
      printing.failAt({call, 1});
      platform::passes(ui.mainWindow,
                       printAssociationStatement(book, nullptr, kind, printing, ui.mainWindow));
      testing::expectStoppedAtFailure(ui, printing, message, name);
    }
  }
}

}  // namespace
}  // namespace tilivakka
