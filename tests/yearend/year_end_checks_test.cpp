/*
 * Builds a closed 2025 book, makes the 2026 book from it, and runs the year-end checks on variants
 * of that book. Each variant is changed first and calculated afterwards, because the checks
 * compare balances that the calculation sets. The findings are flattened to strings, so a case
 * compares their kind, wording and order at once.
 */
#include "yearend/year_end_checks.h"

#include <gtest/gtest.h>

#include "calc/balance_calculation.h"
#include "model/windows1252.h"
#include "support/book_builder.h"
#include "yearend/next_period.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

const PeriodDates k2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

// Takes the book by value, so a caller that does not move its book in keeps it unchanged. The
// openings are checked before the balances are calculated.
Book calculated(Book book) {
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// 2025: 100,00 in the bank, a profit of 20,00.
Book previousYear() {
  Book book;
  book.info.periodStart = "1.1.2025";
  book.info.periodEnd = "31.12.2025";
  addAccount(book, 1900, AccountType::Asset, "Kassa");
  addAccount(book, 1910, AccountType::Asset, "Pankkitili", 10000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
  addAccount(book, 2900, AccountType::Result, "Tulos");
  addAccount(book, 3000, AccountType::Income, "Tuotot");
  // Raises the bank from 100,00 to 120,00, the closing balance that the 2026 opening is compared
  // with.
  addReceipt(book, {{1910, 2000}, {3000, 0, 2000}}, "Tuotto", packDate(1, 6, 2025));
  return calculated(std::move(book));
}

// The profit ends up in the opening of 2000: 100,00 and 20,00 make 120,00 in credit. The book is
// returned uncalculated so that a test can still change it.
Book nextYear(const Book& previous) {
  Result<Book> next = nextPeriodBook(previous, {"1.1.2026", "31.12.2026", 2000});
  EXPECT_TRUE(next.ok());
  return std::move(next.value());
}

// Each string starts with the number of the check's enum value, so reordering that enum changes
// the expected texts.
std::vector<std::string> findings(const Book& book, const Book* previous,
                                  const std::vector<StatementBalance>& statements = {}) {
  std::vector<std::string> out;
  for (const YearEndFinding& f : yearEndChecks(book, previous, statements, k2026)) {
    out.push_back(std::to_string(static_cast<int>(f.check)) + " " + windows1252ToUtf8(f.text));
  }
  return out;
}

TEST(YearEndChecks, WhatAReaderWouldCatch) {
  const Book previous = previousYear();
  const Book clean = calculated(nextYear(previous));

  Book changedOpening = nextYear(previous);
  // Adding 5,00 to both a debit and a credit keeps the openings in balance, so only the comparison
  // with the previous book can notice. The bank goes from 120,00 to 125,00, and 2000 from -120,00
  // to -125,00.
  findAccount(changedOpening, 1910)->openingDebit += 500;
  findAccount(changedOpening, 2000)->openingCredit += 500;
  changedOpening = calculated(std::move(changedOpening));

  Book negativeCash = nextYear(previous);
  addReceipt(negativeCash, {{3000, 1500}, {1900, 0, 1500}}, "Palautus", packDate(1, 2, 2026));
  // This receipt and the next are dated one day before and one day after the period, which tests
  // both of its edges.
  addReceipt(negativeCash, {{1910, 100}, {3000, 0, 100}}, "Vanha", packDate(31, 12, 2025));
  addReceipt(negativeCash, {{1910, 100}, {3000, 0, 100}}, "Tuleva", packDate(1, 1, 2027));
  negativeCash = calculated(std::move(negativeCash));

  // The books are held by reference and pointer, so they must outlive the table. In the
  // disagreeing statement case the one of 30.12. matches the 120,00, yet the later one of 31.12.
  // with 119,00 decides.
  const struct Case {
    const char* name;
    const Book& book;
    const Book* previous;
    std::vector<StatementBalance> statements;
    std::vector<std::string> findings;
  } cases[] = {
      {"the next period's book as the program makes it", clean, &previous, {}, {}},
      {"without the previous book, its openings are not checked", changedOpening, nullptr, {}, {}},
      {"openings changed after the close",
       changedOpening,
       &previous,
       {},
       {"0 Tili 1910 Pankkitili: alkusaldo 125,00 ei ole edellisen tilikauden loppusaldo 120,00.",
        "0 Tili 2000 Oma pääoma: alkusaldo -125,00 ei ole edellisen tilikauden loppusaldo "
        "-100,00."}},
      {"a statement that agrees, and a later one outside the period",
       clean,
       nullptr,
       {{1910, packDate(31, 12, 2026), 12000}, {1910, packDate(5, 1, 2027), 1}},
       {}},
      {"a statement that does not",
       clean,
       nullptr,
       {{1910, packDate(30, 12, 2026), 12000}, {1910, packDate(31, 12, 2026), 11900}},
       {"2 Tili 1910 Pankkitili: saldo 120,00 ei ole tiliotteen 31.12.2026 loppusaldo "
        "119,00."}},
      {"a negative cash account and receipts outside the period",
       negativeCash,
       nullptr,
       {},
       {"1 Tili 1900 Kassa: saldo on väärällä puolella (-15,00).",
        "3 Kuitti 2 (31.12.2025) on päivätty tilikauden ulkopuolelle.",
        "3 Kuitti 3 (1.1.2027) on päivätty tilikauden ulkopuolelle."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findings(c.book, c.previous, c.statements), c.findings) << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
