#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/packed_date.h"

namespace tilivakka {

/// Builds a CSV file as a Finnish spreadsheet opens it by a double-click: UTF-8 after a byte
/// order mark, fields between ";", every row ended by CR LF, and a field quoted as RFC 4180 has
/// it (its quotes doubled) only when it holds ";", a quote, CR or LF. Amounts always take the
/// decimal comma, whatever separator the program shows, since the spreadsheet reads by its own.
class CsvWriter {
 public:
  CsvWriter();

  /// A text field from Windows-1252 bytes (the book's texts and the program's "..."_w). A text
  /// that starts with "=", "+", "-", "@", a tab or a CR gets an apostrophe before it, so that a
  /// spreadsheet shows it as a text instead of running it as a formula.
  CsvWriter& text(std::string_view windows1252);
  /// A whole number: "-12".
  CsvWriter& number(std::int64_t value);
  /// An amount of cents as a number with two decimals: -123456 is "-1234,56".
  CsvWriter& amount(std::int64_t cents);
  /// A date as d.m.yyyy: 8239 is "15.1.1996"; 0 (no date) is an empty field.
  CsvWriter& date(PackedDate date);
  /// A field with nothing in it.
  CsvWriter& empty();
  /// Ends the row; a row without fields is an empty line.
  void endRow();

  /// The file so far: the byte order mark and the rows ended.
  const std::string& csv() const& { return out_; }
  std::string csv() && { return std::move(out_); }

 private:
  void startField();

  std::string out_;
  bool rowStarted_ = false;
};

}  // namespace tilivakka
