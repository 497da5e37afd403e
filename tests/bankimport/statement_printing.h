/*
 * Gives GoogleTest the PrintTo overloads it finds by argument-dependent lookup, so a test that
 * compares these types needs them included to get readable failures.
 */
#pragma once

// Failures that show a statement's rows as their fields, not as bytes.

#include <ostream>

#include "bankimport/statement.h"
#include "bankimport/statement_import.h"

namespace tilivakka {

inline void PrintTo(const CalendarDate& date, std::ostream* out) {
  *out << formatCalendarDate(date);
}

inline void PrintTo(const BankTransaction& row, std::ostream* out) {
  *out << "{" << row.number << ", line " << row.line << ", " << formatCalendarDate(row.bookingDate)
       << ", " << row.amount << ", " << row.currency << ", \"" << row.counterparty << "\", \""
       << row.message << "\", \"" << row.reference << "\"}";
}

// The source shows as its enumerator's number, and the duplicate mark appears only when set.
inline void PrintTo(const ImportRow& row, std::ostream* out) {
  PrintTo(row.row, out);
  *out << " text \"" << row.text << "\" date " << row.date << " account " << row.account
       << " source " << static_cast<int>(row.source) << (row.duplicate ? " duplicate" : "")
       << " problem \"" << row.problem << "\"";
}

}  // namespace tilivakka
