#include "export/association_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "csv_reading.h"
#include "support/ansi.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::csvTexts;
using Rows = std::vector<std::vector<std::string>>;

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
  addAccount(book, 3500, AccountType::Expense, "Vuokrat; kevät");
  addAccount(book, 9000, AccountType::Sum, "Varsinainen toiminta", 0, 0, 3000, 3999);
  addAccount(book, 9010, AccountType::Sum, "Tuotot", 0, 0, 3000, 3499);
  addAccount(book, 9020, AccountType::Sum, "Kulut", 0, 0, 3500, 3999);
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
  addAccount(book, 3200, AccountType::Income, "Lahjoitukset");
  addReceipt(book, {{1000, 4000}, {3000, 0, 4000}});
  addReceipt(book, {{1000, 1000}, {3200, 0, 1000}});
  return calculated(std::move(book));
}

std::string csvOf(const Book& book, const Book* previous, std::string_view name) {
  const Result<std::string> csv = exportAssociationCsv(book, previous, name);
  EXPECT_TRUE(csv.ok()) << name;
  return csv.ok() ? csv.value() : std::string();
}

TEST(AssociationCsv, TheIncomeStatementWithAColumnPerPeriod) {
  const Book book = thisPeriod();
  const Book previous = previousPeriod();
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
          {"Yhteensä", "0", "", "Varsinainen toiminta yhteensä", "-35,00", "50,00"},
          {"Tulos", "0", "", "Tilikauden tulos", "-35,00", "50,00"},
          {"Jäämä", "0", "", "Tilikauden alijäämä", "35,00", "-50,00"},
      }));
}

TEST(AssociationCsv, TheBalanceSheetAloneHasOneColumnOfFigures) {
  const std::string csv = csvOf(thisPeriod(), nullptr, "tase-yhdistys");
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
  uncalculated.balancesCalculated = false;
  const struct Case {
    const char* name;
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

}  // namespace
}  // namespace tilivakka
