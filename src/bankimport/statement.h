#pragma once

// A bank statement as values: its rows as the bank gave them, and the rows it could not take.
// The texts are already the book's (Windows-1252); nothing here knows the book.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/refusal.h"

namespace tilivakka {

/// A day of the calendar as a statement gives it; checked against the calendar, not against
/// what a book can hold (that is the import's business).
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// "d.m.yyyy" without leading zeros: 5 January 2026 is "5.1.2026".
std::string formatCalendarDate(const CalendarDate& date);

/// True for a day the calendar has (29 February only in leap years), years 1 to 9999.
bool isCalendarDate(const CalendarDate& date);

/// One transaction of the statement.
struct BankTransaction {
  /// Where the transaction stands: its number among the statement's transactions (1-based)
  /// and the line of the file it starts on; messages name both.
  int number = 0;
  int line = 0;
  CalendarDate bookingDate;
  std::int64_t amount = 0;   // cents: positive into the account (credit), negative out (debit)
  std::string currency;      // ISO 4217, "EUR"
  std::string counterparty;  // who paid or was paid; Windows-1252, blanks collapsed
  std::string message;       // the free text of the payment; Windows-1252
  std::string reference;     // the creditor reference ("RF18 5390 0754 7034" or a Finnish
                             // viitenumero) without blanks; empty for none
  std::string note{};        // what the reader had to decide for the row, naming it (Windows-1252);
                             // empty when nothing

  friend bool operator==(const BankTransaction&, const BankTransaction&) = default;
};

/// A transaction the statement holds but that cannot be imported, and why (Windows-1252, naming
/// the transaction: "Tapahtuma 3 (rivi 41): valuutta on USD; vain euromääräiset tapahtumat
/// voi tuoda.").
struct RowProblem {
  int number = 0;
  int line = 0;
  std::string text;

  friend bool operator==(const RowProblem&, const RowProblem&) = default;
};

/// A balance of the account as the statement gives it.
struct StatedBalance {
  std::int64_t amount = 0;  // cents
  /// The day it is the balance of; none when the file does not say.
  std::optional<CalendarDate> date;
  /// True when the day's own transactions are in it (a closing balance), false when it stands
  /// before them (an opening one).
  bool endOfDay = true;

  friend bool operator==(const StatedBalance&, const StatedBalance&) = default;
};

/// A statement read whole. Every transaction is either in rows or in problems, by its number.
struct Statement {
  std::string account;  // the statement's account as the bank names it (an IBAN, no blanks);
                        // empty when the file does not say
  std::vector<BankTransaction> rows;
  std::vector<RowProblem> problems;
  std::optional<StatedBalance> opening;  // before the first transaction
  std::optional<StatedBalance> closing;  // after the last
};

/// True when a receipt line can hold the amount either way (the format's lowest Money has no
/// positive twin).
bool fitsReceiptLine(std::int64_t cents);

/// The refusal of a statement file that cannot be read at all: text under the caption
/// "Tiliotteen tuonti".
Refusal statementRefusal(std::string text);

/// "Tapahtuma 3 (rivi 41): " and the reason, as RowProblem texts read. Line 0 leaves the line
/// out.
std::string rowProblemText(int number, int line, std::string_view reason);

/// A text from a statement (UTF-8) as the book can keep it: control characters and runs of
/// blanks become one blank, none at either end; a character Windows-1252 lacks becomes its
/// nearest held one where that is plain ("Ł" is "L", "ő" is "ö", a letter with a combining
/// accent is the accented letter, typographic blanks and dashes are " " and "-"), "?" otherwise.
std::string statementText(std::string_view utf8);

/// The same for a text that is already Windows-1252 (a CSV file in that code page).
std::string statementTextFromWindows1252(std::string_view bytes);

/// True when bytes are valid UTF-8 (ASCII is).
bool isValidUtf8(std::string_view bytes);

/// How much of the bytes reads as UTF-8: the characters of two to four bytes, and the bytes
/// above ASCII that start none.
struct Utf8Census {
  std::size_t sequences = 0;
  std::size_t strayBytes = 0;
};
Utf8Census countUtf8(std::string_view bytes);

/// True when a text of unknown character set is UTF-8: it has more multi-byte characters than
/// bytes that break one. A Windows-1252 text's letters beyond ASCII are stray bytes nearly
/// always, and a UTF-8 text with one damaged character is still UTF-8.
bool readsAsUtf8(const Utf8Census& census);

/// A decimal amount as banks write it, in cents: an optional sign ("-" or "+"), digits that
/// blanks (also no-break spaces) may group in thousands, and decimal ('.' or ',') before at most
/// two fraction digits. "1 234,50" is 123450 with ','; "-12.5" is -1250 with '.'. None for
/// anything else, and for more than 15 whole digits.
std::optional<std::int64_t> parseStatementAmount(std::string_view text, char decimal);

/// A date as "yyyy-mm-dd" (a time after it allowed: "2026-01-05T10:00:00") or "d.m.yyyy";
/// none when neither, or no day of the calendar.
std::optional<CalendarDate> parseStatementDate(std::string_view text);

}  // namespace tilivakka
