#include "yearend/itemisations.h"

#include <gtest/gtest.h>

#include "calc/balance_calculation.h"
#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

constexpr PackedDate kEnd = packDate(31, 12, 2026);

// A bank account with three incomes and a payment, a receivable opened last year and half
// paid, a debt the period raised twice, and a cash account that went into credit.
Book bookOfItemisations() {
  Book book;
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1900, AccountType::Asset, "Kassa");
  addAccount(book, 1910, AccountType::Asset, "Pankkitili", 10000);
  addAccount(book, 1500, AccountType::Asset, "Jäsenmaksusaamiset", 6000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 16000);
  addAccount(book, 2800, AccountType::Capital, "Muut velat");
  addAccount(book, 2900, AccountType::Result, "Tulos");
  addAccount(book, 3000, AccountType::Income, "Tuotot");
  addAccount(book, 4000, AccountType::Expense, "Kulut");
  reorderAccount(book, 3);
  addReceipt(book, {{1910, 2000}, {3000, 0, 2000}}, "Jäsenmaksu", packDate(1, 3, 2026));
  addReceipt(book, {{1910, 3000}, {1500, 0, 3000}}, "Saatava maksettu", packDate(2, 3, 2026));
  addReceipt(book, {{4000, 4000}, {1910, 0, 4000}}, "Vuokra", packDate(3, 4, 2026));
  addReceipt(book, {{1910, 1500}, {3000, 0, 1500}}, "Myyjäiset", packDate(5, 11, 2026));
  addReceipt(book, {{4000, 700}, {2800, 0, 700}}, "Lasku 1", packDate(10, 12, 2026));
  addReceipt(book, {{4000, 800}, {2800, 0, 800}}, "Lasku 2", packDate(20, 12, 2026));
  addReceipt(book, {{4000, 200}, {1900, 0, 200}}, "Kahvit", packDate(21, 12, 2026));
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

const Itemisation& of(const std::vector<Itemisation>& items, std::int16_t number) {
  for (const Itemisation& item : items) {
    if (item.number == number) return item;
  }
  throw std::logic_error("no itemisation of " + std::to_string(number));
}

std::vector<std::string> linesOf(const Itemisation& item) {
  std::vector<std::string> out;
  for (const ItemisationLine& line : item.lines) {
    out.push_back(windows1252ToUtf8(line.text) + " " + std::to_string(line.amount));
  }
  return out;
}

TEST(Itemisations, ThePeriodsPostingsNewestFirstUntilTheyMakeUpTheBalance) {
  const Book book = bookOfItemisations();
  const std::vector<Itemisation> items = itemisations(book, {}, {}, kEnd);
  // In the chart's order, and only the accounts with a balance: not 2000's zero result account.
  std::vector<std::int16_t> numbers;
  for (const Itemisation& item : items) numbers.push_back(item.number);
  EXPECT_EQ(numbers, (std::vector<std::int16_t>{1500, 1900, 1910, 2000, 2800}));
  const struct Case {
    std::int16_t account;
    std::int64_t closing;
    std::vector<std::string> lines;
  } cases[] = {
      // 125,00: the newest income is 15,00, then 30,00 and 20,00; the rest opened the period.
      {1910,
       12500,
       {"5.11.2026 kuitti 4 Myyjäiset 1500", "2.3.2026 kuitti 2 Saatava maksettu 3000",
        "1.3.2026 kuitti 1 Jäsenmaksu 2000", "Alkusaldosta 6000"}},
      // Nothing of the period raised it: all of it is from the opening.
      {1500, 3000, {"Alkusaldosta 3000"}},
      // Both invoices make the debt exactly.
      {2800, 1500, {"20.12.2026 kuitti 6 Lasku 2 800", "10.12.2026 kuitti 5 Lasku 1 700"}},
      // A balance on the wrong side is itemised by what took it there.
      {1900, -200, {"21.12.2026 kuitti 7 Kahvit -200"}},
  };
  for (const Case& c : cases) {
    const Itemisation& item = of(items, c.account);
    EXPECT_EQ(item.closing, c.closing) << c.account;
    EXPECT_EQ(linesOf(item), c.lines) << c.account;
    std::int64_t total = 0;
    for (const ItemisationLine& line : item.lines) total += line.amount;
    EXPECT_EQ(total, item.closing) << c.account;
  }
}

TEST(Itemisations, AnOvershootingPostingIsTakenBack) {
  Book book = bookOfItemisations();
  // 1500 paid down to 10,00 by a later receipt after a new 50,00 charge.
  addReceipt(book, {{1500, 5000}, {3000, 0, 5000}}, "Uusi saatava", packDate(1, 12, 2026));
  addReceipt(book, {{1910, 7000}, {1500, 0, 7000}}, "Maksettu", packDate(2, 12, 2026));
  ASSERT_TRUE(calculateBalances(book).ok());
  const std::vector<Itemisation> items = itemisations(book, {}, {}, kEnd);
  const Itemisation& item = of(items, 1500);
  EXPECT_EQ(item.closing, 1000);
  EXPECT_EQ(linesOf(item),
            (std::vector<std::string>{"1.12.2026 kuitti 8 Uusi saatava 5000", "Erotus -4000"}));
}

TEST(Itemisations, TheStatementOfTheLastDayAndTheTreasurersOwnLinesTakePrecedence) {
  const Book book = bookOfItemisations();
  TasekirjaDetails details;
  details.ownItemisations[2800] = {{std::string("Sähkölasku"_w), 1500}};
  const std::vector<StatementBalance> statements = {
      {1910, packDate(30, 11, 2026), 99},
      {1910, kEnd, 12000},
      {1900, packDate(30, 12, 2026), 0},  // not of the last day: the postings itemise it
  };
  const std::vector<Itemisation> items = itemisations(book, details, statements, kEnd);
  EXPECT_EQ(of(items, 1910).source, ItemisationSource::Statement);
  EXPECT_EQ(linesOf(of(items, 1910)),
            (std::vector<std::string>{"Tiliote 31.12.2026 12000", "Erotus kirjanpitoon 500"}));
  EXPECT_EQ(of(items, 2800).source, ItemisationSource::Own);
  EXPECT_EQ(linesOf(of(items, 2800)), (std::vector<std::string>{"Sähkölasku 1500"}));
  EXPECT_EQ(of(items, 1900).source, ItemisationSource::Postings);
}

}  // namespace
}  // namespace tilivakka
