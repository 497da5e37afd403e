/*
 * Checks the CSV writer byte by byte: quoting, texts that look like formulas, the conversion to
 * UTF-8, amounts, numbers, dates and the layout of rows. The tests of single fields go through
 * fieldOf(), which strips the byte order mark and the line end, so their expected strings show the
 * field alone. The last test puts several rows in one writer and reads them back with csvTexts().
 */
#include "export/csv_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "csv_reading.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// One field alone in its row, as the file holds it.
std::string fieldOf(const std::function<void(CsvWriter&)>& write) {
  CsvWriter csv;
  write(csv);
  csv.endRow();
  std::string file = std::move(csv).csv();
  EXPECT_TRUE(file.starts_with(kBom));
  EXPECT_TRUE(file.ends_with("\r\n"));
  return file.substr(kBom.size(), file.size() - kBom.size() - 2);
}

// Two rules meet here. A text that starts with =, +, -, @, a tab or a carriage return gets an
// apostrophe in front; a text with a semicolon, a quote or a line end is put in quotes. A leading
// tab therefore gives just the apostrophe, a leading carriage return gives both, with the
// apostrophe inside the quotes.
TEST(CsvWriter, QuotesATextOnlyWhenItHoldsASeparatorAQuoteOrALineEndAndKeepsFormulasTexts) {
  const struct Case {
    const char* name;
    std::string windows1252;
    std::string written;
  } cases[] = {
      {"empty", "", ""},
      {"plain", "Kassa", "Kassa"},
      {"blanks kept", "  VASTAAVAA  ", "  VASTAAVAA  "},
      {"a comma is no separator here", "Kahvi, pulla", "Kahvi, pulla"},
      {"semicolon", "Kahvi; pulla", "\"Kahvi; pulla\""},
      {"quotes doubled", "Kokous \"kevät\"", "\"Kokous \"\"kevät\"\"\""},
      {"a quote alone", "\"", "\"\"\"\""},
      {"line feed", "rivi\nrivi", "\"rivi\nrivi\""},
      {"carriage return", "rivi\rrivi", "\"rivi\rrivi\""},
      {"a tab is no reason", "a\tb", "a\tb"},
      {"a formula stays a text", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"plus", "+358 40", "'+358 40"},
      {"minus", "-korjaus", "'-korjaus"},
      {"at", "@summa", "'@summa"},
      {"a leading tab", "\tx", "'\tx"},
      {"a leading carriage return", "\rx", "\"'\rx\""},
      {"only at the start", "a=b+c", "a=b+c"},
  };
  for (const Case& c : cases) {
    // The cases are written in UTF-8 here; the writer takes the book's Windows-1252.
    const std::string bytes = utf8ToWindows1252(c.windows1252).value();
    EXPECT_EQ(fieldOf([&](CsvWriter& csv) { csv.text(bytes); }), c.written) << c.name;
  }
}

// The bytes 80, 96 and FF must become the euro sign, the en dash and ÿ; reading the book as
// Latin-1 would get the first two wrong.
TEST(CsvWriter, WritesTheBooksWindows1252AsUtf8) {
  EXPECT_EQ(fieldOf([](CsvWriter& csv) { csv.text("Pääoma"_w); }), "P\xC3\xA4\xC3\xA4oma");
  EXPECT_EQ(fieldOf([](CsvWriter& csv) { csv.text("\x80 \x96 \xFF"); }),
            "\xE2\x82\xAC \xE2\x80\x93 \xC3\xBF");
  // A byte the code page leaves undefined still comes out as a character of its own.
  EXPECT_EQ(fieldOf([](CsvWriter& csv) { csv.text("\x81"); }), "\xC2\x81");
}

// The sign cannot be left to the whole part: -5 cents divided by 100 gives 0, which would lose the
// minus of -0,05. The lowest 64-bit value has no positive counterpart, so negating it in the
// signed type would overflow.
TEST(CsvWriter, AmountsHaveTheDecimalCommaWhateverTheProgramShows) {
  const struct Case {
    std::int64_t cents;
    const char* written;
  } cases[] = {
      {0, "0,00"},
      {5, "0,05"},
      {-5, "-0,05"},
      {10, "0,10"},
      {-100, "-1,00"},
      {123456, "1234,56"},
      {-123456, "-1234,56"},
      {kMoneyMax, "21474836,47"},
      {kMoneyMin, "-21474836,48"},
      // A total over every line of the largest book is far beyond Money.
      {kMoneyMax * 4 * 32767, "2814663866449,96"},
      {std::numeric_limits<std::int64_t>::max(), "92233720368547758,07"},
      {std::numeric_limits<std::int64_t>::min(), "-92233720368547758,08"},
  };
  for (const char separator : {',', '.'}) {
    testing::DecimalSeparatorScope shown(separator);
    for (const Case& c : cases) {
      EXPECT_EQ(fieldOf([&](CsvWriter& csv) { csv.amount(c.cents); }), c.written)
          << c.cents << " with '" << separator << "' shown";
    }
  }
}

// A date of 0 stands for no date and leaves the field empty, just as empty() does.
TEST(CsvWriter, NumbersAndDates) {
  const struct Case {
    const char* name;
    std::function<void(CsvWriter&)> write;
    const char* written;
  } cases[] = {
      {"number", [](CsvWriter& csv) { csv.number(1000); }, "1000"},
      {"negative number", [](CsvWriter& csv) { csv.number(-32768); }, "-32768"},
      {"no date", [](CsvWriter& csv) { csv.date(0); }, ""},
      {"day and month unpadded", [](CsvWriter& csv) { csv.date(packDate(5, 1, 1996)); },
       "5.1.1996"},
      {"two-digit day and month", [](CsvWriter& csv) { csv.date(packDate(31, 12, 2026)); },
       "31.12.2026"},
      {"last year a date holds", [](CsvWriter& csv) { csv.date(packDate(1, 2, 2107)); },
       "1.2.2107"},
      {"empty field", [](CsvWriter& csv) { csv.empty(); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldOf(c.write), c.written) << c.name;
}

TEST(CsvWriter, SeparatesFieldsBySemicolonsAndEndsRowsWithCrLfAfterOneByteOrderMark) {
  CsvWriter csv;
  // Reading the text does not finish the writer: the mark is there before any field, and the rows
  // added later follow it.
  EXPECT_EQ(csv.csv(), kBom);
  csv.text("Tili").text("Debet").endRow();
  csv.number(1000).amount(-150).endRow();
  csv.endRow();
  csv.empty().empty().text("x;y").endRow();
  // One literal: GCC 12 sees a false array bound in a concatenation with one.
  EXPECT_EQ(csv.csv(),
            "\xEF\xBB\xBF"
            "Tili;Debet\r\n"
            "1000;-1,50\r\n"
            "\r\n"
            ";;\"x;y\"\r\n");
  // Read back, the quoted separator stays in its field.
  const auto rows = testing::csvTexts(csv.csv());
  // The bare line end is read as a row with one empty field, which makes four rows.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3], (std::vector<std::string>{"", "", "x;y"}));
}

}  // namespace
}  // namespace tilivakka
