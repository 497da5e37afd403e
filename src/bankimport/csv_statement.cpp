/*
 * Turns a bank's CSV export into a Statement and stores the choices needed to read the next one.
 * Bytes are split by readCsvTable into decoded records, and readCsvStatement then picks cells by
 * the format's 1-based column numbers, where 0 means the column is not given. A file that cannot
 * be used as a whole is refused, while a single bad row becomes an entry in the statement's
 * problems and reading goes on. checkCsvRowsRead is a separate step that the caller runs on the
 * finished statement. Formats are written to ImportSettings as text under a hash of the header
 * line, so a later file with the same header finds its format again; bank account numbers are kept
 * there under the statement's account.
 */
#include "bankimport/csv_statement.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "model/book.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Pairs a column's name in the text form with its member in CsvColumns. The member pointer lets
// one loop parse, write or range-check every column without a branch for each.
struct ColumnName {
  std::string_view name;
  int CsvColumns::*column;
};

// These names are stored in the settings by formatCsvFormat, so renaming one makes parseCsvFormat
// reject formats saved earlier. The order here is the order they are written in.
constexpr std::array<ColumnName, 9> kColumnNames = {{
    {"date", &CsvColumns::date},
    {"amount", &CsvColumns::amount},
    {"in", &CsvColumns::in},
    {"out", &CsvColumns::out},
    {"sign", &CsvColumns::sign},
    {"party", &CsvColumns::party},
    {"message", &CsvColumns::message},
    {"reference", &CsvColumns::reference},
    {"balance", &CsvColumns::balance},
}};

// A character is stored by name because the text form uses "," between pairs: a bare comma as a
// value would be cut apart by pairsOf.
struct NamedCharacter {
  std::string_view name;
  char character;
};

// These characters must match the candidates in detectCsvSeparator; one missing here would be left
// out by formatCsvFormat without notice.
constexpr std::array<NamedCharacter, 4> kSeparators = {
    {{"semicolon", ';'}, {"comma", ','}, {"tab", '\t'}, {"pipe", '|'}}};
constexpr std::array<NamedCharacter, 2> kDecimals = {{{"comma", ','}, {"point", '.'}}};

Refusal columnsRefusal(std::string text) {
  return statementRefusal(std::string("Sarakkeiden määritys on väärin: "_w) + text);
}

// Reads a whole text as a number from 1 to 9999, for column numbers and bookkeeping accounts
// alike. "12" gives 12; "12x" stops before the end, " 3" and "+3" do not start with a digit, and
// "0" is below the range, so all four of the latter give none, as does an empty text.
std::optional<int> positiveNumber(std::string_view text) {
  int value = 0;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || value < 1 ||
      value > 9999) {
    return std::nullopt;
  }
  return value;
}

// Splits "a=1,b=2" into its pairs; none when a part has no "=".
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> pairsOf(
    std::string_view text) {
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  // Empty text gives an empty list, not none, so callers that need a pair check for that
  // themselves. For "a=1,b=2" the first round takes "a=1" and leaves "b=2", whose round finds no
  // comma and ends the loop. The views point into text and must not outlive it.
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const std::size_t equals = part.find('=');
    // An empty part between two commas also lands here, so "a=1,,b=2" gives none, while a single
    // comma at the end leaves nothing to read and is accepted.
    if (equals == std::string_view::npos) return std::nullopt;
    pairs.emplace_back(part.substr(0, equals), part.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return pairs;
}

// The rules for a usable set of columns: a date, either one amount column or at least one of in
// and out but not both kinds, and a counterparty or a message. Both parseCsvColumns and
// readCsvStatement apply it, because a CsvFormat can also be filled in without going through the
// text form.
Result<void> checkColumns(const CsvColumns& columns) {
  if (columns.date == 0) return columnsRefusal(std::string("päivämäärän sarake (date) puuttuu."_w));
  const bool separate = columns.in != 0 || columns.out != 0;
  if (columns.amount != 0 && separate) {
    return columnsRefusal("anna joko summan sarake (amount) tai panot ja otot (in, out).");
  }
  if (columns.amount == 0 && !separate) {
    return columnsRefusal("summan sarake (amount, tai in ja out) puuttuu.");
  }
  // A sign says which way a single amount goes; with in and out columns the column itself tells
  // that.
  if (columns.sign != 0 && columns.amount == 0) {
    return columnsRefusal("etumerkin sarake (sign) kuuluu summan sarakkeelle (amount).");
  }
  if (columns.party == 0 && columns.message == 0) {
    return columnsRefusal("saajan tai maksajan (party) tai viestin (message) sarake puuttuu.");
  }
  return {};
}

std::string decodedText(std::string_view bytes, bool utf8) {
  return utf8 ? statementText(bytes) : statementTextFromWindows1252(bytes);
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

bool hasBeyondAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The first line with something other than spaces and tabs, without its line end. Splitting at
// either CR or LF turns CR LF into a line and an empty one, and the empty one is skipped like
// other blank lines.
std::string_view firstLineOf(std::string_view bytes) {
  bytes = withoutByteOrderMark(bytes);
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_not_of(" \t") != std::string_view::npos) return line;
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return {};
}

// The decimal mark of the amounts: the mark before the last one or two digits of an amount;
// a comma when no amount shows one, as Finnish banks write them.
char detectDecimal(const CsvTable& table, const CsvColumns& columns, std::size_t firstRecord) {
  // The first amount that shows a mark decides for the whole file; starting at firstRecord keeps
  // the header's text out of it.
  for (std::size_t r = firstRecord; r < table.records.size(); ++r) {
    for (const int column : {columns.amount, columns.in, columns.out}) {
      // Rows may be shorter than the widest one, so a chosen column need not exist in each.
      if (column == 0 || static_cast<std::size_t>(column) > table.records[r].size()) continue;
      const std::string& text = table.records[r][static_cast<std::size_t>(column - 1)];
      const std::size_t mark = text.find_last_of(",.");
      if (mark == std::string::npos) continue;
      // "1.234,56" has its last mark before two characters, so the comma is chosen. "1,234" has
      // three after it, which could be a thousands group, so the search moves on.
      const std::size_t digits = text.size() - mark - 1;
      if (digits >= 1 && digits <= 2) return text[mark];
    }
  }
  return ',';
}

// The cell at a 1-based column, empty when the column is not given or the row is too short. The
// view points into record, which must outlive it.
std::string_view cell(const std::vector<std::string>& record, int column) {
  if (column == 0 || static_cast<std::size_t>(column) > record.size()) return {};
  return record[static_cast<std::size_t>(column - 1)];
}

// The balances of a statement whose rows carry the balance after each: oldest first when each
// balance is the one before it and its row's amount, newest first when the other way round;
// none when neither holds, as when a row the list cannot take lies between.
void setBalancesFromColumn(Statement& statement, const std::vector<std::int64_t>& balances) {
  const std::vector<BankTransaction>& rows = statement.rows;
  bool oldestFirst = true;
  bool newestFirst = true;
  // Both orders are tested in one pass. Amounts 10 and -4 with balances 110 and 106 fit oldest
  // first, as 110 - 4 = 106; the same rows listed in reverse fit newest first. balances must run
  // parallel to rows.
  for (std::size_t k = 1; k < rows.size(); ++k) {
    oldestFirst = oldestFirst && balances[k] == balances[k - 1] + rows[k].amount;
    newestFirst = newestFirst && balances[k - 1] == balances[k] + rows[k - 1].amount;
  }
  if (!oldestFirst && !newestFirst) return;
  // A single row satisfies both orders, and either choice gives index 0. There must be at least
  // one row, or size() - 1 would wrap around.
  const std::size_t first = oldestFirst ? 0 : rows.size() - 1;
  const std::size_t last = oldestFirst ? rows.size() - 1 : 0;
  // The column holds the balance after each row, so the opening one is found by taking the oldest
  // row's amount back out: 110 - 10 = 100 in the example above.
  statement.opening =
      StatedBalance{balances[first] - rows[first].amount, rows[first].bookingDate, false};
  statement.closing = StatedBalance{balances[last], rows[last].bookingDate, true};
}

// 64-bit FNV-1a. Its result becomes part of stored settings keys, so any change to the constants
// or the steps would orphan the formats already remembered.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and change
    // the upper bits, making the key depend on the platform.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

// The account number comes from the statement file: only its letters and digits (all an IBAN has)
// go into the settings file's key, so that no "=" or "[" of a crafted file can write another key.
constexpr std::string_view kNoAccountKey = "tili-";

// "AB 12-3" becomes "tili-AB123", so spacing does not matter but letter case does. An account with
// no letters or digits gives the bare prefix, which the callers take to mean there is no account
// to remember.
std::string accountKey(std::string_view iban) {
  std::string key(kNoAccountKey);
  for (const char c : iban) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) key += c;
  }
  return key;
}

}  // namespace

Result<CsvColumns> parseCsvColumns(std::string_view text) {
  const auto pairs = pairsOf(text);
  // Empty text parses to no pairs, so it needs its own test to get the same advice on the form as
  // malformed text.
  if (!pairs || pairs->empty()) {
    return columnsRefusal("kirjoita muodossa date=1,amount=2,party=3,message=4.");
  }
  CsvColumns columns;
  for (const auto& pair : *pairs) {
    const std::string_view name = pair.first;
    const std::string_view value = pair.second;
    const auto known = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                    [&](const ColumnName& c) { return c.name == name; });
    if (known == kColumnNames.end()) {
      return columnsRefusal("tuntematon sarake \"" + utf8ToWindows1252Lossy(name) + "\".");
    }
    const std::optional<int> number = positiveNumber(value);
    if (!number) {
      // The name has matched the table and is plain ASCII by now; the value is still whatever was
      // typed and has to be converted for the message.
      return columnsRefusal(std::string(name) + "=" + utf8ToWindows1252Lossy(value) +
                            std::string(": sarakkeen numero on 1 tai enemmän."_w));
    }
    // positiveNumber does not return 0, so a column that is no longer 0 has been set by an earlier
    // pair.
    if (columns.*(known->column) != 0) {
      return columnsRefusal("sarake " + std::string(name) + " on annettu kahdesti.");
    }
    columns.*(known->column) = *number;
  }
  if (const Result<void> checked = checkColumns(columns); !checked) return checked.refusal();
  return columns;
}

// Writes the text that parseCsvFormat reads back, such as
// "date=1,amount=2,party=3,separator=semicolon,decimal=comma". Columns that are 0 are left out.
std::string formatCsvFormat(const CsvFormat& format) {
  std::string text;
  for (const ColumnName& name : kColumnNames) {
    const int column = format.columns.*(name.column);
    if (column == 0) continue;
    if (!text.empty()) text += ',';
    text += std::string(name.name) + "=" + std::to_string(column);
  }
  // A separator or decimal of 0, meaning to detect it, matches no entry and is not written, so the
  // stored format goes on detecting. The leading comma relies on at least one column having been
  // written before it.
  for (const NamedCharacter& separator : kSeparators) {
    if (separator.character == format.separator)
      text += ",separator=" + std::string(separator.name);
  }
  for (const NamedCharacter& decimal : kDecimals) {
    if (decimal.character == format.decimal) text += ",decimal=" + std::string(decimal.name);
  }
  return text;
}

// Takes separator and decimal out of the pairs and joins the rest again for parseCsvColumns, so
// stored text passes the same checks as typed text. Any failure gives none, and the refusal's
// wording is dropped.
std::optional<CsvFormat> parseCsvFormat(std::string_view text) {
  const auto pairs = pairsOf(text);
  if (!pairs) return std::nullopt;
  CsvFormat format;
  std::string columns;
  for (const auto& pair : *pairs) {
    const std::string_view name = pair.first;
    const std::string_view value = pair.second;
    // Looks the value up by name in either table; the tables have different sizes and so different
    // types, hence the generic parameter.
    const auto named = [&value](const auto& table) -> std::optional<char> {
      for (const NamedCharacter& entry : table) {
        if (entry.name == value) return entry.character;
      }
      return std::nullopt;
    };
    if (name == "separator" || name == "decimal") {
      const std::optional<char> character =
          name == "separator" ? named(kSeparators) : named(kDecimals);
      if (!character) return std::nullopt;
      (name == "separator" ? format.separator : format.decimal) = *character;
    } else {
      if (!columns.empty()) columns += ',';
      columns += std::string(name) + "=" + std::string(value);
    }
  }
  const Result<CsvColumns> parsed = parseCsvColumns(columns);
  if (!parsed) return std::nullopt;
  format.columns = parsed.value();
  return format;
}

// Counts the candidates in the first non-blank line, outside quotes, and takes the most frequent.
char detectCsvSeparator(std::string_view bytes) {
  const std::string_view line = firstLineOf(bytes);
  std::array<int, 4> counts{};
  // The positions match those in counts. max_element returns the first of equal counts, so this
  // order also settles ties: one tab and one comma give the tab.
  constexpr std::array<char, 4> kCandidates = {';', '\t', ',', '|'};
  bool quoted = false;
  for (const char c : line) {
    // A doubled quote inside a quoted field flips the state twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (std::size_t k = 0; k < kCandidates.size(); ++k) {
      if (c == kCandidates[k]) ++counts[k];
    }
  }
  const auto most = std::max_element(counts.begin(), counts.end());
  // With no candidate at all the line is a single column, and the semicolon stands as the default.
  return *most == 0 ? ';' : kCandidates[static_cast<std::size_t>(most - counts.begin())];
}

// A byte order mark settles the question without counting the bytes.
bool csvIsUtf8(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return true;
  return readsAsUtf8(countUtf8(bytes));
}

// Splits the file in one pass over the raw bytes and decodes each field as it ends. records, lines
// and replaced grow together and share their index. When tooLarge is set the reading has stopped
// early and the records are incomplete, so a caller must look at it, and at unclosedQuoteLine,
// before using them.
CsvTable readCsvTable(std::string_view bytes, char separator) {
  CsvTable table;
  table.separator = separator != 0 ? separator : detectCsvSeparator(bytes);
  const Utf8Census census = countUtf8(bytes);
  // Repeats the test of csvIsUtf8 because the census is needed anyway for the stray bytes, which
  // saves counting the file twice.
  table.utf8 = bytes.starts_with("\xEF\xBB\xBF") || readsAsUtf8(census);
  // Only a file with stray bytes has rows to note.
  const bool strays = table.utf8 && census.strayBytes > 0;
  bytes = withoutByteOrderMark(bytes);
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool recordHasText = false;
  bool recordReplaced = false;
  int line = 1;
  int recordLine = 1;
  int quoteLine = 0;
  // Memory in step with the file: a row of separators alone would take a string per byte.
  const auto tooLarge = [&table](std::string why) {
    table.tooLarge = std::move(why) + std::string(" Mitään ei tuotu."_w);
  };
  const auto endField = [&] {
    // Checked before the push, so a record holds at most kLargestCsvColumns cells. Setting
    // tooLarge ends the main loop at its next test.
    if (record.size() == kLargestCsvColumns) {
      tooLarge(std::string("Rivillä "_w) + std::to_string(recordLine) + " on yli " +
               std::to_string(kLargestCsvColumns) + " saraketta.");
      return;
    }
    // The raw bytes are checked here because the stray ones can no longer be told apart after
    // decoding. One such field is enough to mark the record.
    if (strays && !recordReplaced) recordReplaced = countUtf8(field).strayBytes > 0;
    record.push_back(decodedText(field, table.utf8));
    field.clear();
  };
  const auto endRecord = [&] {
    // The last field of a line has no separator after it, so it is closed here. On a blank line
    // this adds one empty cell, which is thrown away with the record because recordHasText is
    // false.
    endField();
    // The header and as many rows as a book holds receipts.
    if (recordHasText && table.tooLarge.empty() && table.records.size() > kMaxRecords) {
      tooLarge("Tiedostossa on yli " + std::to_string(kMaxRecords) +
               std::string(" tapahtumaa; rivistä "_w) + std::to_string(recordLine) +
               std::string(" alkaen ne eivät mahdu kirjanpitoon."_w));
    }
    if (recordHasText && table.tooLarge.empty()) {
      table.records.push_back(std::move(record));
      table.lines.push_back(recordLine);
      table.replaced.push_back(recordReplaced);
    }
    // Also brings the moved-from vector back to a known empty state for the next record.
    record.clear();
    recordHasText = false;
    recordReplaced = false;
  };
  // A CR ends a line on its own too, as old Mac exports write them; CR LF is one end.
  const auto lineEndAt = [&bytes](std::size_t& i) {
    if (bytes[i] == '\n') return true;
    if (bytes[i] != '\r') return false;
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    return true;
  };
  for (std::size_t i = 0; i < bytes.size() && table.tooLarge.empty(); ++i) {
    const char c = bytes[i];
    // Holds only until the record's first character is taken in, so a record whose quoted field
    // spans several lines keeps the line it started on.
    if (!recordHasText && record.empty() && field.empty() && !quoted) recordLine = line;
    if (quoted) {
      // Two quotes inside a quoted field stand for one: the second is skipped, and the field stays
      // open. This must come before the test for a closing quote.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else if (lineEndAt(i)) {
        ++line;
        // Whichever line end the file uses, the cell gets a single LF, while the line count keeps
        // following the file.
        field += '\n';
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      quoteLine = line;
      // Quotes and separators count as content, so a row of ";;" or of an empty quoted field is
      // kept as a record; a line of spaces and tabs is not.
      recordHasText = true;
    } else if (c == table.separator) {
      endField();
      recordHasText = true;
    } else if (lineEndAt(i)) {
      endRecord();
      ++line;
    } else {
      field += c;
      if (c != ' ' && c != '\t') recordHasText = true;
    }
  }
  if (table.tooLarge.empty()) {
    if (quoted) table.unclosedQuoteLine = quoteLine;
    // Closes a last line that has no line end. After a file that does end with one, the record is
    // blank and is dropped.
    endRecord();
  }
  return table;
}

// The text that identifies a bank's file layout: the first non-blank line, trimmed at both ends
// and in Windows-1252. Converting it gives the same key to the same header whether the file came
// in UTF-8 or Windows-1252, as long as its characters exist in both.
std::string csvHeaderLine(std::string_view bytes) {
  const std::string_view line = firstLineOf(bytes);
  // An ASCII line reads the same in both encodings, so the whole file is examined only when the
  // line needs it.
  const bool utf8 = hasBeyondAscii(line) && csvIsUtf8(bytes);
  // Blanks inside stay as they are: the key is the line, not its words.
  std::string_view trimmed = line;
  while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) {
    trimmed.remove_prefix(1);
  }
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) {
    trimmed.remove_suffix(1);
  }
  if (!utf8) return std::string(trimmed);
  return utf8ToWindows1252Lossy(trimmed);
}

// Checks the format, the table and the widest row before reading any row, so each refusal here
// means nothing was read. After that each row ends up either in rows or in problems.
Result<Statement> readCsvStatement(std::string_view bytes, const CsvFormat& format) {
  if (const Result<void> checked = checkColumns(format.columns); !checked) {
    return checked.refusal();
  }
  const CsvTable table = readCsvTable(bytes, format.separator);
  if (!table.tooLarge.empty()) return statementRefusal(table.tooLarge);
  if (table.unclosedQuoteLine != 0) {
    return statementRefusal(std::string("Rivillä "_w) + std::to_string(table.unclosedQuoteLine) +
                            std::string(" alkava lainausmerkki ei pääty koskaan, joten sen "_w
                                        "jälkeisiä rivejä ei voi lukea. Mitään ei tuotu."_w));
  }
  if (table.records.empty()) {
    return statementRefusal(std::string("Tiedostossa ei ole yhtään riviä. Mitään ei tuotu."_w));
  }
  const CsvColumns& columns = format.columns;
  // Compared with the widest row, not the first, since rows may differ in length. The dereference
  // relies on the test for empty records above.
  const std::size_t widest =
      std::max_element(table.records.begin(), table.records.end(),
                       [](const auto& a, const auto& b) { return a.size() < b.size(); })
          ->size();
  for (const ColumnName& name : kColumnNames) {
    const int column = columns.*(name.column);
    if (column != 0 && static_cast<std::size_t>(column) > widest) {
      return statementRefusal(
          std::string("Sarakkeiden määritys ei sovi tiedostoon: "_w) + std::string(name.name) +
          "=" + std::to_string(column) + std::string(", mutta riveillä on enintään "_w) +
          std::to_string(widest) + std::string(" saraketta. Mitään ei tuotu."_w));
    }
  }
  // A first record whose date cell parses as a date is already data, so files without a header
  // keep their first row.
  const bool header = !parseStatementDate(cell(table.records[0], columns.date));
  const std::size_t first = header ? 1 : 0;
  const char decimal = format.decimal != 0 ? format.decimal : detectDecimal(table, columns, first);

  Statement statement;
  statement.rows.reserve(table.records.size());
  std::vector<std::int64_t> balances;  // after each row read, while every row has one
  bool everyBalance = columns.balance != 0;
  int number = 0;
  for (std::size_t r = first; r < table.records.size(); ++r) {
    const std::vector<std::string>& record = table.records[r];
    const int line = table.lines[r];
    // Counts rows that fail as well, so the number is the row's place in the file after the
    // header, not its index in statement.rows.
    ++number;
    const auto problem = [&](std::string reason) {
      statement.problems.push_back({number, line, rowProblemText(number, line, reason)});
    };
    const std::optional<CalendarDate> date = parseStatementDate(cell(record, columns.date));
    if (!date) {
      problem(std::string("päivämäärä \""_w) + std::string(cell(record, columns.date)) +
              std::string("\" on väärin; kelpaavat muodot ovat p.k.vvvv ja vvvv-kk-pp."_w));
      continue;
    }
    std::optional<std::int64_t> amount;
    if (columns.amount != 0) {
      amount = parseStatementAmount(cell(record, columns.amount), decimal);
      if (amount && columns.sign != 0) {
        const std::string_view sign = cell(record, columns.sign);
        const bool out = sign == "-" || sign == "D" || sign == "DBIT";
        const bool in = sign.empty() || sign == "+" || sign == "C" || sign == "CRDT";
        if (!out && !in) {
          problem("etumerkki \"" + std::string(sign) + std::string("\" ei ole + eikä -."_w));
          continue;
        }
        // With a sign column the amount's own minus is ignored: -1250 with "C" becomes 1250, and
        // 1250 with "D" becomes -1250.
        const std::int64_t size = *amount < 0 ? -*amount : *amount;
        amount = out ? -size : size;
      }
    } else {
      const std::string_view inText = cell(record, columns.in);
      const std::string_view outText = cell(record, columns.out);
      const auto blank = [](std::string_view t) {
        return t.find_first_not_of(' ') == std::string_view::npos;
      };
      // A blank cell counts as 0 because a row normally fills just one of the two. If both are
      // blank, or a filled one cannot be read, amount stays empty and the row becomes a problem
      // below.
      const std::optional<std::int64_t> in =
          blank(inText) ? std::optional<std::int64_t>(0) : parseStatementAmount(inText, decimal);
      const std::optional<std::int64_t> out =
          blank(outText) ? std::optional<std::int64_t>(0) : parseStatementAmount(outText, decimal);
      if (in && out && !(blank(inText) && blank(outText))) {
        // Some banks write the money out with a minus, some without.
        amount = (*in < 0 ? -*in : *in) - (*out < 0 ? -*out : *out);
      }
    }
    if (!amount) {
      const std::string_view shown =
          columns.amount != 0 ? cell(record, columns.amount)
                              : (cell(record, columns.in).empty() ? cell(record, columns.out)
                                                                  : cell(record, columns.in));
      problem("summa \"" + std::string(shown) + "\" ei ole luettavissa (desimaalimerkki " +
              std::string(1, decimal) + ").");
      continue;
    }
    // Tested before the row is added, so each row in the statement has an amount that a receipt
    // line can hold.
    if (!fitsReceiptLine(*amount)) {
      problem("summa on suurempi kuin kirjanpitoon mahtuu.");
      continue;
    }
    std::string reference(cell(record, columns.reference));
    // References are often printed in groups; without the spaces "12 34" and "1234" compare equal.
    reference.erase(std::remove(reference.begin(), reference.end(), ' '), reference.end());
    statement.rows.push_back({
        .number = number,
        .line = line,
        .bookingDate = *date,
        .amount = *amount,
        .currency = "EUR",
        .counterparty = std::string(cell(record, columns.party)),
        .message = std::string(cell(record, columns.message)),
        .reference = std::move(reference),
    });
    // Rows that failed have already left through continue, so balances keeps the same index as
    // statement.rows. The first unreadable balance ends the collecting, and the shorter list is
    // then not used.
    if (everyBalance) {
      const std::optional<std::int64_t> balance =
          parseStatementAmount(cell(record, columns.balance), decimal);
      everyBalance = balance.has_value();
      if (balance) balances.push_back(*balance);
    }
    // Indexed by r, which counts the header, and not by number.
    if (table.replaced[r]) {
      statement.rows.back().note = rowProblemText(
          number, line,
          std::string("rivillä on tavu, joka ei ole UTF-8-merkki; se näkyy merkkinä ?."_w));
    }
  }
  if (everyBalance && !statement.rows.empty()) setBalancesFromColumn(statement, balances);
  return statement;
}

// Refuses when more than half of the rows failed, a sign of wrongly chosen columns: 2 of 4 passes
// since 4 <= 4, 3 of 5 is refused since 6 > 5. A statement without problems passes even when it
// has no rows.
Result<void> checkCsvRowsRead(const Statement& statement) {
  const std::size_t total = statement.rows.size() + statement.problems.size();
  if (statement.problems.empty() || statement.problems.size() * 2 <= total) return {};
  const std::string first = statement.problems.front().text;
  if (statement.rows.empty()) {
    return statementRefusal(
        std::string("Yhtäkään tiliotteen riviä ei voi lukea näillä sarakkeilla; ensimmäinen: "_w) +
        first + std::string(" Tarkista sarakkeet. Mitään ei tuotu."_w));
  }
  return statementRefusal(std::to_string(statement.problems.size()) + std::string(" riviä "_w) +
                          std::to_string(total) +
                          std::string(":sta ei voi lukea näillä sarakkeilla; ensimmäinen: "_w) +
                          first + std::string(" Tarkista sarakkeet. Mitään ei tuotu."_w));
}

// "csv-" and the hash of the header line as 16 hex digits. Hashing gives a key of fixed length and
// keeps whatever characters the header holds out of the settings file's keys.
std::string csvMappingKey(std::string_view headerLine) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t hash = fnv1a(headerLine);
  std::string key = "csv-0000000000000000";
  // Fills the digits from the last one backwards and stops at the prefix, so leading zeros stay: a
  // hash of 0x1f ends in "001f".
  for (std::size_t k = key.size(); k > 4; --k) {
    key[k - 1] = kHex[hash % 16];
    hash /= 16;
  }
  return key;
}

// Gives none both when nothing is stored for this header and when the stored text no longer
// parses, so a damaged entry is treated like a file seen for the first time.
std::optional<CsvFormat> rememberedCsvFormat(const ImportSettings& settings,
                                             std::string_view bytes) {
  const std::optional<std::string> value = settings.recall(csvMappingKey(csvHeaderLine(bytes)));
  if (!value) return std::nullopt;
  return parseCsvFormat(*value);
}

void rememberCsvFormat(ImportSettings& settings, std::string_view bytes, const CsvFormat& format) {
  settings.remember(csvMappingKey(csvHeaderLine(bytes)), formatCsvFormat(format));
}

// The account remembered for the IBAN, or 0 when there is none.
std::int16_t rememberedBankAccount(const ImportSettings& settings, std::string_view iban) {
  const std::string key = accountKey(iban);
  if (key == kNoAccountKey) return 0;
  const std::optional<std::string> value = settings.recall(key);
  if (!value) return 0;
  const std::optional<int> number = positiveNumber(*value);
  // Accepts 1000 to 9999, the upper end coming from positiveNumber, so the cast to 16 bits cannot
  // overflow.
  return number && *number >= 1000 ? static_cast<std::int16_t>(*number) : std::int16_t{0};
}

// Stores the number as given; one outside 1000 to 9999 would be read back as 0 by
// rememberedBankAccount.
void rememberBankAccount(ImportSettings& settings, std::string_view iban, std::int16_t account) {
  const std::string key = accountKey(iban);
  if (key == kNoAccountKey) return;
  settings.remember(key, std::to_string(account));
}

}  // namespace tilivakka
