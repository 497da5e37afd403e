#include "export/csv_writer.h"

#include <cstdio>

#include "model/windows1252.h"

namespace tilivakka {

CsvWriter::CsvWriter() : out_("\xEF\xBB\xBF") {}

void CsvWriter::startField() {
  if (rowStarted_) out_.push_back(';');
  rowStarted_ = true;
}

CsvWriter& CsvWriter::text(std::string_view windows1252) {
  startField();
  std::string utf8 = windows1252ToUtf8(windows1252);
  // A spreadsheet takes a text that starts as a formula does for a formula, even quoted: a
  // receipt's text, which may have come from a bank statement, must stay a text.
  if (!utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos) {
    utf8.insert(utf8.begin(), '\'');
  }
  if (utf8.find_first_of(";\"\r\n") == std::string::npos) {
    out_ += utf8;
    return *this;
  }
  out_.push_back('"');
  for (const char c : utf8) {
    if (c == '"') out_.push_back('"');
    out_.push_back(c);
  }
  out_.push_back('"');
  return *this;
}

CsvWriter& CsvWriter::number(std::int64_t value) {
  startField();
  out_ += std::to_string(value);
  return *this;
}

CsvWriter& CsvWriter::amount(std::int64_t cents) {
  startField();
  // The magnitude unsigned, so that the smallest 64-bit amount has one too.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  if (cents < 0) out_.push_back('-');
  out_ += std::to_string(magnitude / 100);
  out_.push_back(',');
  out_.push_back(static_cast<char>('0' + magnitude % 100 / 10));
  out_.push_back(static_cast<char>('0' + magnitude % 10));
  return *this;
}

CsvWriter& CsvWriter::date(PackedDate date) {
  startField();
  if (date == 0) return *this;
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d", dateDay(date), dateMonth(date), dateYear(date));
  out_ += text;
  return *this;
}

CsvWriter& CsvWriter::empty() {
  startField();
  return *this;
}

void CsvWriter::endRow() {
  out_ += "\r\n";
  rowStarted_ = false;
}

}  // namespace tilivakka
