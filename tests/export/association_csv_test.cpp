/*
 * Checks the CSV form of an association's income statement and balance sheet, with and without a
 * column for the previous period. Two small books are built with amounts in cents and calculated,
 * then exported through csvOf and compared row by row as parsed texts. The last test passes the
 * same files through LibreOffice Calc, when it is installed, and compares what comes back field by
 * field. Balances have to be calculated before an export, which is otherwise refused.
 */
#include "export/association_csv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "csv_reading.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::csvTexts;
using testing::readCsv;
using Rows = std::vector<std::vector<std::string>>;

// Takes the book by value and returns it with its balances in place. The opening balances are
// checked first, so a mistake in a builder shows here and not as an odd figure in a statement.
Book calculated(Book book) {
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// Fees and rent in a subsection each of "Varsinainen toiminta"; rent of 60,00 against fees of
// 25,00 gives a deficit.
Book thisPeriod() {
  Book book;
  book.info.associationName = testing::ansi("Kerho ry");
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1000, AccountType::Asset, "Kassa", 10000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  // The semicolon is the CSV's own separator, so this name comes back whole only if the export
  // quotes it.
  addAccount(book, 3500, AccountType::Expense, "Vuokrat; kevät");
  // A sum account covers a range of accounts. 3000-3999 encloses 3000-3499 and 3500-3999, and this
  // nesting gives the levels 0 and 1 in the Taso column, with the accounts at 2.
  addAccount(book, 9000, AccountType::Sum, "Varsinainen toiminta", 0, 0, 3000, 3999);
  addAccount(book, 9010, AccountType::Sum, "Tuotot", 0, 0, 3000, 3499);
  addAccount(book, 9020, AccountType::Sum, "Kulut", 0, 0, 3500, 3999);
  // Each line is account, debit, credit. The cash account goes from 100,00 to 125,00 here and to
  // 65,00 after the rent, and the result is 25,00 - 60,00 = -35,00.
  addReceipt(book, {{1000, 2500}, {3000, 0, 2500}});
  addReceipt(book, {{3500, 6000}, {1000, 0, 6000}});
  return calculated(std::move(book));
}

// A year earlier: fees of 40,00 and a donation account the later chart has dropped.
Book previousPeriod() {
  Book book;
  book.info.periodStart = "1.1.2025";
  book.info.periodEnd = "31.12.2025";
  addAccount(book, 1000, AccountType::Asset, "Kassa", 5000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 5000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  // Missing from the later chart, but 3200 falls within its 3000-3499, so the account is expected
  // under Tuotot there, with an empty cell for the later period.
  addAccount(book, 3200, AccountType::Income, "Lahjoitukset");
  addReceipt(book, {{1000, 4000}, {3000, 0, 4000}});
  addReceipt(book, {{1000, 1000}, {3200, 0, 1000}});
  return calculated(std::move(book));
}

std::string csvOf(const Book& book, const Book* previous, std::string_view name) {
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A refusal gives
  // an empty text, so the caller's comparison fails without touching a value that is not there.
  const Result<std::string> csv = exportAssociationCsv(book, previous, name);
  EXPECT_TRUE(csv.ok()) << name;
  return csv.ok() ? csv.value() : std::string();
}

TEST(AssociationCsv, TheIncomeStatementWithAColumnPerPeriod) {
  const Book book = thisPeriod();
  const Book previous = previousPeriod();
  // An account without a figure in a period has an empty cell, while a total over nothing is
  // written 0,00, as for last year's Kulut. The closing row turns the sign: -35,00 becomes a
  // deficit of 35,00, and last year's surplus of 50,00 shows as -50,00 under that same heading.
  EXPECT_EQ(
      csvTexts(csvOf(book, &previous, "tuloslaskelma-yhdistys")),
      (Rows{
          {"Rivi", "Taso", "Tili", "Tilin nimi", "1.1.2026 - 31.12.2026", "1.1.2025 - 31.12.2025"},
          {"Otsikko", "0", "", "Varsinainen toiminta", "", ""},
          {"Otsikko", "1", "", "Tuotot", "", ""},
          {"Tili", "2", "3000", "Jäsenmaksut", "25,00", "40,00"},
          {"Tili", "2", "3200", "Lahjoitukset", "", "10,00"},
          {"Yhteensä", "1", "", "Tuotot yhteensä", "25,00", "50,00"},
          {"Otsikko", "1", "", "Kulut", "", ""},
          {"Tili", "2", "3500", "Vuokrat; kevät", "-60,00", ""},
          {"Yhteensä", "1", "", "Kulut yhteensä", "-60,00", "0,00"},
          {"Yhteensä", "0", "", "Tuotto-/Kulujäämä", "-35,00", "50,00"},
          {"Tulos", "0", "", "Tilikauden tulos", "-35,00", "50,00"},
          {"Jäämä", "0", "", "Tilikauden alijäämä", "35,00", "-50,00"},
      }));
}

TEST(AssociationCsv, TheBalanceSheetAloneHasOneColumnOfFigures) {
  const std::string csv = csvOf(thisPeriod(), nullptr, "tase-yhdistys");
  // Checked on the raw text because the parsed rows no longer show the byte order mark, the
  // semicolons or the CRLF line ends.
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFRivi;Taso;Tili;Tilin nimi;1.1.2026 - 31.12.2026\r\n"));
  EXPECT_EQ(csvTexts(csv), (Rows{
                               {"Rivi", "Taso", "Tili", "Tilin nimi", "1.1.2026 - 31.12.2026"},
                               {"Tili", "0", "1000", "Kassa", "65,00"},
                               {"Tili", "0", "2000", "Oma pääoma", "100,00"},
                               {"Tili", "0", "2900", "Tilikauden tulos", "-35,00"},
                           }));
}

TEST(AssociationCsv, RefusesABookTheStatementCannotBeMadeOfAndAnUnknownName) {
  Book uncalculated = thisPeriod();
  // Only the flag is cleared and the figures are still there, so the refusal must come from the
  // flag.
  uncalculated.balancesCalculated = false;
  const struct Case {
    const char* name;
    // A reference may be bound to the temporary from thisPeriod() in the table below: brace
    // initialisation of an aggregate extends the temporary's life to that of the array.
    const Book& book;
    const char* csvName;
    const char* refusal;
  } cases[] = {
      {"balances not calculated", uncalculated, "tase-yhdistys",
       "Saldoja ei ole laskettu\nmuutosten jälkeen!!!"},
      {"a name of the plain catalogue", thisPeriod(), "tase", "Tuntematon CSV-tiedosto: tase"},
  };
  for (const Case& c : cases) {
    const Result<std::string> csv = exportAssociationCsv(c.book, nullptr, c.csvName);
    ASSERT_FALSE(csv.ok()) << c.name;
    EXPECT_EQ(csv.refusal().text, testing::ansi(c.refusal)) << c.name;
  }
}

// Gives the first of the two places with a program this user may execute, or an empty path, on
// which the caller skips its test.
std::filesystem::path officeProgram() {
  for (const char* folder : {"/usr/bin", "/usr/local/bin"}) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "soffice";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Cents of an amount as written, "-1234,56"; none for any other text.
std::optional<std::int64_t> centsOf(const std::string& text, char separator) {
  // With ',' the text "-60,00" becomes the digits "-6000" with two decimals, hence -6000. "3000"
  // has no separator and gives 300000. Only the first separator is erased, so a second one fails
  // the digit check, as do the dots and spaces of a period's title.
  const std::size_t mark = text.find(separator);
  std::string digits = text;
  if (mark != std::string::npos) digits.erase(mark, 1);
  const std::size_t decimals = mark == std::string::npos ? 0 : text.size() - mark - 1;
  const std::size_t start = digits.starts_with('-') ? 1 : 0;
  if (decimals > 2 || digits.size() <= start ||
      digits.find_first_not_of("0123456789", start) != std::string::npos) {
    return std::nullopt;
  }
  std::int64_t cents = std::stoll(digits.substr(start));
  // Fills up missing decimals, so "60,5" and "60,50" both give 6050.
  for (std::size_t i = decimals; i < 2; ++i) cents *= 10;
  return start == 1 ? -cents : cents;
}

// Both statements beside the previous period, as a Finnish user's Calc opens them: every figure
// a number with its cents, every depth and account number a number, every text (the periods'
// titles among them) the same text.
TEST(AssociationCsv, LibreOfficeCalcReadsTheFiguresBackAsNumbersAndThePeriodsAsTexts) {
  TILIVAKKA_UNIX_ONLY("LibreOffice of this machine");
  const std::filesystem::path office = officeProgram();
  if (office.empty()) GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";
  testing::TemporaryFolder folder;
  const Book book = thisPeriod();
  const Book previous = previousPeriod();
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : {"tuloslaskelma-yhdistys", "tase-yhdistys"}) {
    files.emplace_back(name, csvOf(book, &previous, name));
  }
  // A profile inside the temporary folder keeps the user's own settings out of the result. The
  // files are read with character code 59, the semicolon, as separator and written back with 44,
  // the comma, which is why readCsv is given ',' for the converted files.
  std::vector<std::string> arguments{
      "--headless",
      "--norestore",
      "-env:UserInstallation=file://" + (folder.path() / "profiili").string(),
      "--infilter=CSV:59,34,76,1,,1035",
      "--convert-to",
      "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,false",
      "--outdir",
      (folder.path() / "calc").string()};
  for (const auto& [name, csv] : files) arguments.push_back(folder.write(name + ".csv", csv));
  const auto run = testing::runProcess(
      office.string(), arguments,
      {"LC_ALL=C.UTF-8", "HOME=" + folder.path().string(), "PATH=/usr/bin:/bin"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  for (const auto& [name, csv] : files) {
    SCOPED_TRACE(name);
    const auto ours = readCsv(csv);
    const auto calcs = readCsv(
        testing::TemporaryFolder::read((folder.path() / "calc" / (name + ".csv")).string()), ',');
    // Both size checks must stop the test, because the loops index Calc's rows and fields by the
    // sizes of ours.
    ASSERT_EQ(calcs.size(), ours.size());
    for (std::size_t r = 0; r < ours.size(); ++r) {
      ASSERT_EQ(calcs[r].size(), ours[r].size()) << "row " << r + 1;
      for (std::size_t f = 0; f < ours[r].size(); ++f) {
        const std::string& our = ours[r][f].text;
        const testing::CsvField& calc = calcs[r][f];
        const std::string where = "row " + std::to_string(r + 1) + " field " +
                                  std::to_string(f + 1) + ": " + our + " read as " + calc.text;
        if (our.empty()) {
          EXPECT_EQ(calc.text, "") << where;
        } else if (const auto cents = centsOf(our, ',')) {
          // Quotes tell the kinds apart in what Calc writes: a number stands bare and a text is
          // quoted. A figure taken for text would still look right, and only the quotes would give
          // it away.
          EXPECT_FALSE(calc.quoted) << where;
          // Compared in cents because the decimal mark changes from a comma to a point: "25,00"
          // and "25.00" are both 2500. Levels and account numbers pass through here too, as whole
          // numbers.
          EXPECT_EQ(centsOf(calc.text, '.'), cents) << where;
        } else {
          EXPECT_TRUE(calc.quoted) << where;
          EXPECT_EQ(calc.text, our) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tilivakka
