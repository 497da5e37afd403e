#pragma once

// Reading CSV files back in the export tests, and keeping their goldens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tilivakka::testing {

/// One field as read: its text with the quoting undone, and whether it was quoted.
struct CsvField {
  std::string text;
  bool quoted = false;
};

using CsvRow = std::vector<CsvField>;

/// The rows of a CSV text as RFC 4180 reads it, fields between separator and rows ended by CR LF
/// or LF; a byte order mark at the start is skipped. A last row without its line end counts.
inline std::vector<CsvRow> readCsv(std::string_view text, char separator = ';') {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRow> rows;
  CsvRow row;
  CsvField field;
  bool inQuotes = false;
  bool fieldStarted = false;
  const auto endField = [&] {
    row.push_back(field);
    field = {};
    fieldStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.text.push_back('"');
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        field.text.push_back(c);
      }
    } else if (c == '"' && !fieldStarted) {
      inQuotes = field.quoted = fieldStarted = true;
    } else if (c == separator) {
      endField();
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      endField();
      rows.push_back(std::move(row));
      row = {};
    } else {
      field.text.push_back(c);
      fieldStarted = true;
    }
  }
  if (fieldStarted || !row.empty()) {
    endField();
    rows.push_back(std::move(row));
  }
  return rows;
}

/// The fields' texts of every row, the quoting forgotten.
inline std::vector<std::vector<std::string>> csvTexts(std::string_view text) {
  std::vector<std::vector<std::string>> texts;
  for (const CsvRow& row : readCsv(text)) {
    std::vector<std::string>& fields = texts.emplace_back();
    for (const CsvField& field : row) fields.push_back(field.text);
  }
  return texts;
}

/// Compares a CSV file byte for byte with tests/export/golden/<name>.csv, telling the first
/// lines that differ. With TILIVAKKA_UPDATE_GOLDENS=1 in the environment it writes the file there
/// instead, so that an intended change shows as a diff of the golden file.
inline void expectGoldenCsv(const std::string& csv, const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(TILIVAKKA_SOURCE_DIR) / "tests/export/golden" / (name + ".csv");
  const char* update = std::getenv("TILIVAKKA_UPDATE_GOLDENS");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << csv;
    EXPECT_TRUE(out.good()) << "could not write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden CSV " << path << "; write it with TILIVAKKA_UPDATE_GOLDENS=1";
  const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (golden == csv) return;
  const auto lines = [](const std::string& text) {
    std::vector<std::string> split;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      split.push_back(text.substr(start, end - start) + "\\r\\n");
    }
    if (start < text.size()) split.push_back(text.substr(start) + " (no CR LF)");
    return split;
  };
  const std::vector<std::string> expected = lines(golden);
  const std::vector<std::string> actual = lines(csv);
  int differences = 0;
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()) && differences < 5; ++i) {
    const std::string e = i < expected.size() ? expected[i] : "(end of golden)";
    const std::string a = i < actual.size() ? actual[i] : "(end of file)";
    if (e == a) continue;
    ++differences;
    ADD_FAILURE() << name << ".csv line " << i + 1 << "\n  golden:  " << e << "\n  written: " << a;
  }
  if (differences == 0) ADD_FAILURE() << name << ".csv differs from its golden";
}

}  // namespace tilivakka::testing
