/*
 * Supports the form where the user tells which column of a bank's CSV file holds what.
 * proposeCsvFormat guesses a first format from the header names and amounts, csvPreview and
 * csvColumnChoices supply what the form shows, csvColumnsOfChoices turns the selections back into
 * columns, and checkCsvFormat tries the outcome on the file itself. Columns are numbered from 1
 * throughout, with 0 for a field that has none, and kCsvFields sets the order in which fields are
 * matched and compared. Texts are in Windows-1252.
 */
#include "bankimport/csv_format_form.h"

#include <algorithm>
#include <initializer_list>

#include "bankimport/statement.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Kept out of the function: clang 14 fails on this literal inside it.
constexpr std::string_view kNoColumnChoice = "(ei mitään)"_w;

// Longer header texts are cut in the drop-downs, which would otherwise widen the form.
constexpr std::size_t kChoiceTextLength = 24;

// The one place that ties a field to its member, shared by csvColumnOf and setCsvColumn so that
// reading and writing cannot disagree. A new field needs a case here, or it would fall through to
// the date column.
int CsvColumns::*memberOf(CsvField field) {
  switch (field) {
    case CsvField::Date:
      return &CsvColumns::date;
    case CsvField::Amount:
      return &CsvColumns::amount;
    case CsvField::In:
      return &CsvColumns::in;
    case CsvField::Out:
      return &CsvColumns::out;
    case CsvField::Sign:
      return &CsvColumns::sign;
    case CsvField::Party:
      return &CsvColumns::party;
    case CsvField::Message:
      return &CsvColumns::message;
    case CsvField::Reference:
      return &CsvColumns::reference;
    case CsvField::Balance:
      return &CsvColumns::balance;
  }
  return &CsvColumns::date;
}

// The header names banks give each field, lower case, the likeliest first: a booking date
// before a value date, a column of both parties before one of either.
std::vector<std::string_view> headerNamesOf(CsvField field) {
  switch (field) {
    case CsvField::Date:
      return {"kirjauspäivä"_w,   "kirjauspvm"_w, "tapahtumapäivä"_w, "päivämäärä"_w, "pvm",
              "päiväys"_w,        "arvopäivä"_w,  "maksupäivä"_w,     "booking date", "entry date",
              "transaction date", "date",         "value date"};
    case CsvField::Amount:
      return {"määrä"_w, "summa", "rahamäärä"_w, "amount", "sum"};
    case CsvField::In:
      return {"tulot", "pano", "panot", "sisään"_w, "credit", "in"};
    case CsvField::Out:
      return {"menot", "otto", "otot", "ulos", "debit", "out"};
    case CsvField::Sign:
      return {"etumerkki", "+/-", "-/+", "sign", "d/c", "c/d", "debit/credit", "credit/debit"};
    case CsvField::Party:
      return {"saaja/maksaja", "maksaja/saaja", "maksaja", "saaja", "nimi",         "saajan nimi",
              "maksajan nimi", "vastapuoli",    "payee",   "payer", "counterparty", "name"};
    case CsvField::Message:
      return {"viesti", "selite", "message", "kuvaus", "description", "text"};
    case CsvField::Reference:
      return {"viite", "viitenumero", "viitenro", "reference", "reference number", "ref"};
    case CsvField::Balance:
      return {"saldo", "tilin saldo", "balance"};
  }
  return {};
}

// A header text as the names above are written: lower case, and without the currency some
// banks add ("Määrä EUROA", "Summa (EUR)", "Amount €").
std::string headerName(std::string_view text) {
  std::string name = lowerWindows1252(text);
  // "\x80" is the euro sign in Windows-1252. One ending at most is removed, and a header that is
  // nothing but "EUR" keeps its name, as the name must be longer than the ending. "Summa (EUR)"
  // becomes "summa (eur)" and then "summa".
  for (const std::string_view suffix : {"(eur)", "euroa", "eur", "\x80"}) {
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      name.resize(name.size() - suffix.size());
      while (!name.empty() && name.back() == ' ') name.pop_back();
      break;
    }
  }
  return name;
}

// The mark before an amount's last one or two digits, in the records after the first (the
// header's); 0 when no amount shows one.
char decimalShown(const std::vector<std::vector<std::string>>& records, const CsvColumns& columns) {
  // The first amount that shows a mark decides for the whole file. "12,50" has two digits after
  // its last mark and gives ','; "1.234" has three, which may be a thousands mark, so the search
  // goes on.
  for (std::size_t r = 1; r < records.size(); ++r) {
    for (const int column : {columns.amount, columns.in, columns.out}) {
      // Skips a field without a column and a record too short to have it; the index below relies
      // on both.
      if (column == 0 || static_cast<std::size_t>(column) > records[r].size()) continue;
      const std::string& text = records[r][static_cast<std::size_t>(column - 1)];
      const std::size_t mark = text.find_last_of(",.");
      if (mark == std::string::npos) continue;
      const std::size_t digits = text.size() - mark - 1;
      if (digits >= 1 && digits <= 2) return text[mark];
    }
  }
  return 0;
}

Refusal formRefusal(std::string_view text) {
  return statementRefusal(std::string(text));
}

std::string quotedLabel(CsvField field) {
  return "\"" + std::string(csvFieldLabel(field)) + "\"";
}

}  // namespace

CsvPreview csvPreview(std::string_view bytes, char separator) {
  CsvTable table = readCsvTable(bytes, separator);
  CsvPreview preview;
  // The records and their line numbers are cut to the same length, since they belong together by
  // index.
  if (table.records.size() > static_cast<std::size_t>(kCsvPreviewRecords)) {
    table.records.resize(static_cast<std::size_t>(kCsvPreviewRecords));
    table.lines.resize(static_cast<std::size_t>(kCsvPreviewRecords));
  }
  preview.records = std::move(table.records);
  preview.lines = std::move(table.lines);
  for (const std::vector<std::string>& record : preview.records) {
    // The widest record sets the count, as the header or any other record may be shorter than the
    // rest. Records cut off above do not take part.
    preview.columns = std::max(preview.columns, static_cast<int>(record.size()));
  }
  return preview;
}

std::string_view csvFieldLabel(CsvField field) {
  switch (field) {
    case CsvField::Date:
      return "Päiväys"_w;
    case CsvField::Amount:
      return "Summa";
    case CsvField::In:
      return "Sisään"_w;
    case CsvField::Out:
      return "Ulos";
    case CsvField::Sign:
      return "Etumerkki";
    case CsvField::Party:
      return "Maksaja tai saaja";
    case CsvField::Message:
      return "Viesti";
    case CsvField::Reference:
      return "Viite";
    case CsvField::Balance:
      return "Saldo";
  }
  return {};
}

int csvColumnOf(const CsvColumns& columns, CsvField field) {
  return columns.*memberOf(field);
}

// Takes the number as it is; csvColumnsOfChoices checks the range before calling this.
void setCsvColumn(CsvColumns& columns, CsvField field, int column) {
  columns.*memberOf(field) = column;
}

// The index of a choice is also its column number: 0 is no column, 1 the first. Adding or
// reordering entries would break this, because csvColumnsOfChoices uses the selected index as the
// column.
std::vector<std::string> csvColumnChoices(const CsvPreview& preview) {
  std::vector<std::string> choices;
  choices.emplace_back(kNoColumnChoice);
  choices.reserve(static_cast<std::size_t>(preview.columns) + 1);
  for (int column = 1; column <= preview.columns; ++column) {
    std::string choice = std::to_string(column);
    const std::size_t at = static_cast<std::size_t>(column - 1);
    // A column beyond the end of the first record, or with an empty text there, is shown by its
    // number alone.
    if (!preview.records.empty() && at < preview.records.front().size() &&
        !preview.records.front()[at].empty()) {
      std::string text = preview.records.front()[at];
      if (text.size() > kChoiceTextLength) {
        // Leaves one place for the ellipsis, a single byte in Windows-1252: a text of 30 becomes
        // 23 characters and the mark, 24 in all. Blanks before the mark are dropped, so it may be
        // shorter.
        text.resize(kChoiceTextLength - 1);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "…"_w;
      }
      choice += ": " + text;
    }
    choices.push_back(std::move(choice));
  }
  return choices;
}

// chosen runs parallel to kCsvFields. A value outside the preview's columns, such as -1 for no
// selection or one left from a wider preview, becomes 0, so the result does not point past the
// columns shown.
CsvColumns csvColumnsOfChoices(const std::array<int, kCsvFields.size()>& chosen,
                               const CsvPreview& preview) {
  CsvColumns columns;
  for (std::size_t k = 0; k < kCsvFields.size(); ++k) {
    const int column = chosen[k];
    setCsvColumn(columns, kCsvFields[k], column >= 1 && column <= preview.columns ? column : 0);
  }
  return columns;
}

// Builds a proposal and does not judge it: fields without a known header stay at 0, and
// checkCsvFormat is what tells whether the format works. An empty file gives just the separator.
CsvFormat proposeCsvFormat(std::string_view bytes) {
  CsvFormat format;
  format.separator = detectCsvSeparator(bytes);
  const CsvTable table = readCsvTable(bytes, format.separator);
  if (table.records.empty()) return format;
  std::vector<std::string> names;
  for (const std::string& text : table.records.front()) names.push_back(headerName(text));
  std::vector<bool> taken(names.size(), false);
  // The outer loop goes by field and the inner by name, likeliest first, so a better name wins
  // even when its column stands further right: with "arvopäivä" before "kirjauspäivä", the latter
  // becomes the date.
  for (const CsvField field : kCsvFields) {
    for (const std::string_view name : headerNamesOf(field)) {
      const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        // The index comes from the address of the element, which works because a vector's elements
        // lie side by side. A column already taken is passed over, so two fields cannot be given
        // the same one; the names must match whole.
        return n == name && !taken[static_cast<std::size_t>(&n - names.data())];
      });
      if (found == names.end()) continue;
      const std::size_t at = static_cast<std::size_t>(found - names.begin());
      taken[at] = true;
      setCsvColumn(format.columns, field, static_cast<int>(at) + 1);
      break;
    }
  }
  CsvColumns& columns = format.columns;
  // One amount column wins over in and out columns beside it, which would then be a refusal.
  if (columns.amount != 0) {
    columns.in = 0;
    columns.out = 0;
  } else {
    // A sign column has meaning beside an amount column alone; left in, it would make
    // checkCsvFormat refuse the proposal.
    columns.sign = 0;
  }
  // Must come after the columns are settled, as the mark is looked for in the chosen amount
  // columns and nowhere else.
  format.decimal = decimalShown(table.records, columns);
  return format;
}

// Checks the choices against each other first, which gives messages about the form itself, and
// then reads the file with them. The first failure is the one told.
Result<void> checkCsvFormat(std::string_view bytes, const CsvFormat& format) {
  const CsvColumns& columns = format.columns;
  if (columns.date == 0) return formRefusal("Valitse päiväyksen sarake."_w);
  // Either of the two is enough, so a file that has just money in or just money out can be read.
  const bool separate = columns.in != 0 || columns.out != 0;
  if (columns.amount == 0 && !separate) {
    return formRefusal("Valitse summan sarake, tai sisään ja ulos tulevan rahan sarakkeet."_w);
  }
  if (columns.amount != 0 && separate) {
    return formRefusal("Valitse joko summa tai sisään ja ulos, ei molempia."_w);
  }
  if (columns.sign != 0 && columns.amount == 0) {
    return formRefusal(
        "Etumerkki kuuluu summalle: valitse summan sarake tai jätä etumerkki pois."_w);
  }
  if (columns.party == 0 && columns.message == 0) {
    return formRefusal("Valitse maksajan tai saajan sarake, tai viestin sarake."_w);
  }
  // Compares each pair of fields once and leaves out those without a column, since any number of
  // them may share the 0.
  for (std::size_t a = 0; a < kCsvFields.size(); ++a) {
    const int column = csvColumnOf(columns, kCsvFields[a]);
    if (column == 0) continue;
    for (std::size_t b = a + 1; b < kCsvFields.size(); ++b) {
      if (csvColumnOf(columns, kCsvFields[b]) != column) continue;
      return formRefusal("Sarake " + std::to_string(column) +
                         std::string(" on valittu sekä kohtaan "_w) + quotedLabel(kCsvFields[a]) +
                         std::string(" että kohtaan "_w) + quotedLabel(kCsvFields[b]) + ".");
    }
  }
  const Result<Statement> read = readCsvStatement(bytes, format);
  if (!read) return read.refusal();
  const Statement& statement = read.value();
  // Some rows were read, though there may be problems beside them; checkCsvRowsRead decides
  // whether that is good enough. Its refusal is worded again through formRefusal, like the others
  // here.
  if (!statement.rows.empty()) {
    const Result<void> rowsRead = checkCsvRowsRead(statement);
    return rowsRead ? Result<void>() : formRefusal(rowsRead.refusal().text);
  }
  if (statement.problems.empty()) {
    return formRefusal("Tiedostossa ei ole yhtään tapahtumaa."_w);
  }
  // No row could be read, so the first problem is shown as an example of what went wrong, followed
  // by advice on which choices to look at.
  return formRefusal(statement.problems.front().text +
                     std::string("\n\nYhtään tapahtumaa ei voi lukea näillä valinnoilla."_w) +
                     " Tarkista sarakkeet, erotin ja desimaalimerkki.");
}

}  // namespace tilivakka
