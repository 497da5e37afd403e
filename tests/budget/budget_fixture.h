#pragma once

// A small association's chart with its groups: two income and two expense accounts under
// "Tuotot" and "Kulut" of "Varsinainen toiminta", a receipt in each of three months.

#include "model/book.h"
#include "support/book_builder.h"

namespace tilivakka::testing {

inline Book budgetBook() {
  Book book;
  book.info.periodStart.assign("1.1.2026");
  book.info.periodEnd.assign("31.12.2026");
  addAccount(book, 1000, AccountType::Asset, "Kassa", 100000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 100000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 3100, AccountType::Income, "Avustukset");
  addAccount(book, 4000, AccountType::Expense, "Vuokrat");
  addAccount(book, 4100, AccountType::Expense, "Tarvikkeet");
  addAccount(book, 9000, AccountType::Sum, "Varsinainen toiminta", 0, 0, 3000, 4999);
  addAccount(book, 9300, AccountType::Sum, "Tuotot", 0, 0, 3000, 3999);
  addAccount(book, 9400, AccountType::Sum, "Kulut", 0, 0, 4000, 4999);
  addReceipt(book, {{1000, 50000, 0}, {3000, 0, 50000}}, "Jäsenmaksut", packDate(15, 1, 2026));
  addReceipt(book, {{4000, 20000, 0}, {1000, 0, 20000}}, "Vuokra", packDate(1, 2, 2026));
  // A refund on the expense account lowers the spending.
  addReceipt(book, {{1000, 2500, 0}, {4100, 0, 2500}}, "Palautus", packDate(10, 2, 2026));
  addReceipt(book, {{4100, 7500, 0}, {1000, 0, 7500}}, "Tarvikkeet", packDate(3, 3, 2026));
  return book;
}

}  // namespace tilivakka::testing
