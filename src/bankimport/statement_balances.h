#pragma once

// The statement's own balances against the book's bank account: a month missing from the book
// shows in the opening balance, a wrong or missing receipt in the closing one.

#include <cstdint>
#include <optional>
#include <string>

#include "bankimport/statement.h"
#include "model/book.h"

namespace tilivakka {

/// The bank account's balance in the book on a day: its opening balance and every receipt on
/// it dated before the day, and the day's own too when includingDay.
std::int64_t bookBalanceOn(const Book& book, std::int16_t bankAccount, const CalendarDate& day,
                           bool includingDay);

/// A balance of the statement beside the book's on its day.
struct BalanceComparison {
  CalendarDate day;
  std::int64_t book = 0;
  std::int64_t statement = 0;

  bool agrees() const { return book == statement; }
};

/// The statement's opening balance against the book before the statement's first day (the
/// balance's own day, else the first row's); none without an opening balance or a day.
std::optional<BalanceComparison> compareOpeningBalance(const Book& book, const Statement& statement,
                                                       std::int16_t bankAccount);

/// The closing balance against the book at the statement's last day (the balance's own day,
/// else the last row's), its receipts of that day included; none without a closing balance or a
/// day.
std::optional<BalanceComparison> compareClosingBalance(const Book& book, const Statement& statement,
                                                       std::int16_t bankAccount);

/// "Tiliotteen alkusaldo 3411,32, loppusaldo 2838,82." with the balances the statement has;
/// empty when it has neither.
std::string statementBalancesLine(const Statement& statement);

/// "Pankkitilin alkusaldo 1.1.2026 on kirjanpidossa 3411,32: täsmää tiliotteeseen." or
/// "... on kirjanpidossa 3400,00, tiliotteessa 3411,32: ero 11,32."
std::string openingBalanceLine(const BalanceComparison& comparison);

/// "Pankkitilin saldo 31.1.2026 on kirjanpidossa 2838,82: täsmää tiliotteeseen." or
/// "Pankkitilin saldo 31.1.2026 on kirjanpidossa 2851,32, tiliotteessa 2838,82: ero 12,50."
std::string closingBalanceLine(const BalanceComparison& comparison);

}  // namespace tilivakka
