#pragma once

// What a reader of the tasekirja would catch, checked before it is made. None of it stops the
// print; the treasurer sees the list and decides.

#include <string>
#include <vector>

#include "model/book.h"
#include "yearend/itemisations.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {

/// Which check found something.
enum class YearEndCheck {
  Opening,        // an opening balance is not the previous period's closing balance
  WrongSide,      // an asset in credit, a capital account in debit
  BankStatement,  // a bank account's closing balance is not its last statement's
  OutsidePeriod,  // a receipt dated outside the period
};

/// One finding, told in Finnish (Windows-1252) with the account or receipt it is of.
struct YearEndFinding {
  YearEndCheck check;
  std::string text;

  friend bool operator==(const YearEndFinding&, const YearEndFinding&) = default;
};

/// The findings of a calculated book, in the order of the checks above, each check's by account
/// number or in the receipts' table order. previous (none for none) is the previous period's
/// calculated book: every asset and capital account opens with its closing balance there, save
/// that one capital account may open with the previous result added (the next period's book is
/// made so). statements are the imported statements' closing balances: the last of each
/// account's up to the period's end is compared.
std::vector<YearEndFinding> yearEndChecks(const Book& book, const Book* previous,
                                          const std::vector<StatementBalance>& statements,
                                          const PeriodDates& period);

}  // namespace tilivakka
