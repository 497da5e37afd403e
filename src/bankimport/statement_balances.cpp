/*
 * Sets the opening and closing balance a statement gives beside what the book's receipts add up
 * to, and words the result in Finnish. The two compare functions settle which day to ask about and
 * whether that day's receipts count, bookBalanceOn adds up the book afresh for each question, and
 * the line functions turn a comparison into text. Neither the book nor the statement is changed.
 * Amounts are cents until formatMoney writes them.
 */
#include "bankimport/statement_balances.h"

#include <algorithm>
#include <tuple>

#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Year first, then month and day, so that comparing two tuples puts the days in calendar order.
std::tuple<int, int, int> dayKey(const CalendarDate& day) {
  return {day.year, day.month, day.day};
}

std::optional<CalendarDate> firstRowDay(const Statement& statement) {
  // The rows are searched whole, as nothing here relies on their order. Without rows min_element
  // would give end(), which must not be dereferenced.
  if (statement.rows.empty()) return std::nullopt;
  return std::min_element(statement.rows.begin(), statement.rows.end(),
                          [](const BankTransaction& a, const BankTransaction& b) {
                            return dayKey(a.bookingDate) < dayKey(b.bookingDate);
                          })
      ->bookingDate;
}

std::optional<CalendarDate> lastRowDay(const Statement& statement) {
  if (statement.rows.empty()) return std::nullopt;
  return std::max_element(statement.rows.begin(), statement.rows.end(),
                          [](const BankTransaction& a, const BankTransaction& b) {
                            return dayKey(a.bookingDate) < dayKey(b.bookingDate);
                          })
      ->bookingDate;
}

std::string comparisonLine(std::string_view what, const BalanceComparison& comparison) {
  std::string text = std::string(what) + ' ' + formatCalendarDate(comparison.day) +
                     " on kirjanpidossa " + formatMoney(comparison.book);
  if (comparison.agrees()) return text + std::string(": täsmää tiliotteeseen."_w);
  // The difference is shown without its sign, since both balances stand in the text: 340000
  // against 341132 is -1132 and reads as 11,32.
  const std::int64_t difference = comparison.book - comparison.statement;
  return text + ", tiliotteessa " + formatMoney(comparison.statement) + ": ero " +
         formatMoney(difference < 0 ? -difference : difference) + ".";
}

}  // namespace

std::int64_t bookBalanceOn(const Book& book, std::int16_t bankAccount, const CalendarDate& day,
                           bool includingDay) {
  // Debit less credit makes money on the account positive, as in the statement. An account the
  // chart lacks starts from 0.
  std::int64_t balance = 0;
  if (const Tili* account = findAccount(book, bankAccount)) {
    balance = std::int64_t{account->openingDebit} - account->openingCredit;
  }
  const auto limit = dayKey(day);
  for (const Kirjaus& receipt : book.receipts.all()) {
    const std::tuple<int, int, int> dated{dateYear(receipt.date), dateMonth(receipt.date),
                                          dateDay(receipt.date)};
    // For 31.1. a receipt of that day counts with includingDay and is skipped without it; one of
    // 1.2. is skipped either way.
    if (includingDay ? dated > limit : dated >= limit) continue;
    // The bank account may stand on several lines of a receipt, and each such line counts.
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] == bankAccount) {
        balance += std::int64_t{receipt.debit[k]} - receipt.credit[k];
      }
    }
  }
  return balance;
}

std::optional<BalanceComparison> compareOpeningBalance(const Book& book, const Statement& statement,
                                                       std::int16_t bankAccount) {
  if (!statement.opening) return std::nullopt;
  const StatedBalance& opening = *statement.opening;
  // endOfDay is true by default, so it means something only beside a date. An undated balance
  // takes the first row's day with that day's receipts left out, because it stands before that
  // row.
  const std::optional<CalendarDate> day = opening.date ? opening.date : firstRowDay(statement);
  if (!day) return std::nullopt;
  // A balance dated with its day's bookings in stands at the end of that day.
  const bool includingDay = opening.date && opening.endOfDay;
  return BalanceComparison{*day, bookBalanceOn(book, bankAccount, *day, includingDay),
                           opening.amount};
}

std::optional<BalanceComparison> compareClosingBalance(const Book& book, const Statement& statement,
                                                       std::int16_t bankAccount) {
  if (!statement.closing) return std::nullopt;
  const StatedBalance& closing = *statement.closing;
  const std::optional<CalendarDate> day = closing.date ? closing.date : lastRowDay(statement);
  if (!day) return std::nullopt;
  // The closing day's receipts are counted whatever endOfDay says.
  return BalanceComparison{*day, bookBalanceOn(book, bankAccount, *day, true), closing.amount};
}

std::string statementBalancesLine(const Statement& statement) {
  if (!statement.opening && !statement.closing) return {};
  std::string text = "Tiliotteen ";
  if (statement.opening) text += "alkusaldo " + formatMoney(statement.opening->amount);
  if (statement.opening && statement.closing) text += ", ";
  if (statement.closing) text += "loppusaldo " + formatMoney(statement.closing->amount);
  return text + ".";
}

std::string openingBalanceLine(const BalanceComparison& comparison) {
  return comparisonLine("Pankkitilin alkusaldo", comparison);
}

std::string closingBalanceLine(const BalanceComparison& comparison) {
  return comparisonLine("Pankkitilin saldo", comparison);
}

}  // namespace tilivakka
