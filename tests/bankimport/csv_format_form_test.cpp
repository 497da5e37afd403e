#include "bankimport/csv_format_form.h"

#include <gtest/gtest.h>

#include "support/ansi.h"

namespace tilivakka {
namespace {

using testing::ansi;

// Turns a format into text so that a failed comparison shows the columns by name. The separator
// and the mark are added in quotes to make a difference in either visible. A decimal of 0 is
// written as the digit "0"; as a character it would put a NUL into the text.
std::string formatText(const CsvFormat& format) {
  return formatCsvFormat(format) + " separator '" + std::string(1, format.separator) +
         "' decimal '" + (format.decimal == 0 ? std::string("0") : std::string(1, format.decimal)) +
         "'";
}

// Exports as banks write them, each with the columns a user would choose.
TEST(CsvFormatForm, ProposesTheColumnsOfBanksExportsByTheirHeaderNames) {
  // The proposal goes by header names and not by content. Where several headers could fit, the
  // cases fix which one wins: Kirjauspäivä before Arvopäivä, Viite before Maksajan viite, Viesti
  // before Selitys, and Maksaja when it stands before Saajan nimi. The mark comes from the
  // amounts: in 1.234,50 the comma is the decimal mark, and whole euros such as 12 leave it at 0.
  // Without a header no column is proposed, but the separator is still detected.
  const struct Case {
    const char* name;
    std::string bytes;
    CsvFormat proposed;
  } cases[] = {
      {"booking and value date, Määrä EUROA, Selitys that is no message, Windows-1252",
       ansi("Kirjauspäivä;Arvopäivä;Määrä EUROA;Laji;Selitys;Saaja/Maksaja;"
            "Saajan tilinumero;Saajan pankin BIC;Viite;Viesti;Arkistointitunnus\n"
            "05.01.2026;05.01.2026;12,50;710;TILISIIRTO;Matti Meikäläinen;FI4950009420028730;"
            "OKOYFIHH;;Jäsenmaksu;20260105/593497/219701\n"
            "07.01.2026;07.01.2026;-1 234,50;106;TILISIIRTO;Sähkö Oy;FI7944052020036082;"
            "NDEAFIHH;00000000000000012344;;20260107/5UGD47/0H1352\n"),
       {{.date = 1, .amount = 3, .party = 6, .message = 10, .reference = 9}, ';', ','}},
      {"UTF-8 with a byte order mark, Maksajan viite beside Viite",
       "\xEF\xBB\xBFKirjauspäivä;Arvopäivä;Maksupäivä;Määrä;Saaja/Maksaja;Tilinumero;BIC;"
       "Tapahtuma;Viite;Maksajan viite;Viesti;Kortinnumero;Kuitti\r\n"
       "05.01.2026;05.01.2026;05.01.2026;+12,50;Matti Meikäläinen;FI4950009420028730;"
       "OKOYFIHH;Tilisiirto;;;Jäsenmaksu;;Ei\r\n",
       {{.date = 1, .amount = 4, .party = 5, .message = 11, .reference = 9}, ';', ','}},
      {"Maksaja before Saajan nimi, Viitenumero, signed amounts",
       "Kirjauspäivä;Maksupäivä;Summa;Tapahtumalaji;Maksaja;Saajan nimi;Saajan tilinumero;"
       "Viitenumero;Viesti;Arkistointitunnus\n"
       "05.01.2026;05.01.2026;+12,50;TILISIIRTO;Matti Meikäläinen;Yhdistys ry;FI49;;"
       "Jäsenmaksu;A1\n",
       {{.date = 1, .amount = 3, .party = 5, .message = 9, .reference = 8}, ';', ','}},
      {"English names, commas and a decimal point",
       "Date,Payee,Amount,Message,Reference\n"
       "2026-01-05,Matti Meikäläinen,12.50,Membership,\n"
       "2026-01-07,Sähkö Oy,-1234.50,,RF18539007547034\n",
       {{.date = 1, .amount = 3, .party = 2, .message = 4, .reference = 5}, ',', '.'}},
      {"money in and out as Tulot and Menot",
       "Päivämäärä;Selite;Tulot;Menot;Nimi\n"
       "5.1.2026;Jäsenmaksu;12,50;;Matti Meikäläinen\n"
       "7.1.2026;Lasku 44;;1 234,50;Sähkö Oy\n",
       {{.date = 1, .in = 3, .out = 4, .party = 5, .message = 2}, ';', ','}},
      {"Pano and Otto between tabs",
       "Pvm\tPano\tOtto\tSaaja\tViesti\n5.1.2026\t12,50\t\tMatti\tJäsenmaksu\n",
       {{.date = 1, .in = 2, .out = 3, .party = 4, .message = 5}, '\t', ','}},
      {"a sign column beside the amount, names in capitals",
       "KIRJAUSPÄIVÄ;SUMMA;+/-;NIMI;VIESTI;VIITE\n5.1.2026;12,50;+;Matti;Jäsenmaksu;\n",
       {{.date = 1, .amount = 2, .sign = 3, .party = 4, .message = 5, .reference = 6}, ';', ','}},
      {"an amount column wins over in and out beside it",
       "Pvm;Määrä;Pano;Otto;Nimi\n5.1.2026;12,50;12,50;;Matti\n",
       {{.date = 1, .amount = 2, .party = 5}, ';', ','}},
      {"a sign column without an amount column is no sign",
       "Pvm;Pano;Otto;+/-;Nimi\n5.1.2026;12,50;;+;Matti\n",
       {{.date = 1, .in = 2, .out = 3, .party = 5}, ';', ','}},
      {"Summa (EUR) between pipes, whole euros: no mark shown",
       "Pvm|Summa (EUR)|Nimi\n5.1.2026|12|Matti\n",
       {{.date = 1, .amount = 2, .party = 3}, '|', 0}},
      {"a thousands point before a decimal comma",
       "Pvm;Määrä;Nimi\n5.1.2026;1.234,50;Matti\n",
       {{.date = 1, .amount = 2, .party = 3}, ';', ','}},
      {"no header: nothing fits",
       "5.1.2026;12,50;Matti Meikäläinen;Jäsenmaksu\n7.1.2026;-3,00;Sähkö Oy;Lasku\n",
       {{}, ';', 0}},
      {"an empty file", "", {{}, ';', 0}},
  };
  // Both sides go through formatText, so the columns, the separator and the mark are all compared
  // at once.
  for (const Case& c : cases) {
    EXPECT_EQ(formatText(proposeCsvFormat(c.bytes)), formatText(c.proposed)) << c.name;
  }
}

// Ties the two functions together: what proposeCsvFormat fills in for a recognised header must be
// accepted by checkCsvFormat as it stands, with no further choice from the user.
TEST(CsvFormatForm, AProposalThatNamesTheNeededColumnsPassesTheCheck) {
  const std::string bytes =
      "Date,Payee,Amount,Message,Reference\n"
      "2026-01-05,Matti Meikäläinen,12.50,Membership,\n";
  const Result<void> checked = checkCsvFormat(bytes, proposeCsvFormat(bytes));
  EXPECT_TRUE(checked) << checked.refusal().text;
}

TEST(CsvFormatForm, PreviewsTheFirstRecordsSplitByTheChosenSeparator) {
  std::string bytes = "\xEF\xBB\xBFPäivä;Summa;Saaja, maksaja\n";
  for (int k = 1; k <= 10; ++k) {
    bytes += std::to_string(k) + ".1.2026;" + std::to_string(k) + ",50;Äijälä\n";
  }
  bytes += "11.1.2026;1;Äijälä;jotain lisää\n";  // beyond the first eight: not counted

  const CsvPreview semicolons = csvPreview(bytes, ';');
  ASSERT_EQ(semicolons.records.size(), 8u);
  EXPECT_EQ(semicolons.columns, 3);
  EXPECT_EQ(semicolons.records[0],
            (std::vector<std::string>{ansi("Päivä"), "Summa", "Saaja, maksaja"}));
  EXPECT_EQ(semicolons.records[7], (std::vector<std::string>{"7.1.2026", "7,50", ansi("Äijälä")}));
  EXPECT_EQ(semicolons.lines, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // A wrong separator is not refused here; the user sees the odd split and can change it. With
  // commas, "1.1.2026;1,50;Äijälä" breaks at the decimal comma into "1.1.2026;1" and "50;Äijälä",
  // which makes two columns.
  const CsvPreview commas = csvPreview(bytes, ',');
  EXPECT_EQ(commas.columns, 2);
  EXPECT_EQ(commas.records[1], (std::vector<std::string>{"1.1.2026;1", ansi("50;Äijälä")}));

  // A separator of 0 asks for detection, which finds the semicolon and so the same three columns
  // as above.
  EXPECT_EQ(csvPreview(bytes, 0).columns, 3) << "detected";
  EXPECT_EQ(csvPreview("", ';').columns, 0);
  EXPECT_TRUE(csvPreview("", ';').records.empty());
}

// A choice's position in the list is its column number. Column 2 has an empty header and column 4
// has none, because only the second record is that wide; both are offered by number alone, so data
// without a header can still be chosen. The long header is cut to 23 characters and an ellipsis.
TEST(CsvFormatForm, ChoicesNameEachColumnByItsHeaderCutShortWhenLong) {
  const CsvPreview preview = csvPreview(
      "Kirjauspäivä;;Saajan tilinumero ja pankin BIC-tunnus\n5.1.2026;12,50;FI49;ylimääräinen\n",
      ';');
  EXPECT_EQ(csvColumnChoices(preview),
            (std::vector<std::string>{ansi("(ei mitään)"), ansi("1: Kirjauspäivä"), "2",
                                      ansi("3: Saajan tilinumero ja pa…"), "4"}));
  // An empty preview still offers "none", so the list is never without a line at index 0.
  EXPECT_EQ(csvColumnChoices(CsvPreview{}), (std::vector<std::string>{ansi("(ei mitään)")}));
}

// The preview has four columns, so index 5 becomes none, as does -1, a list with nothing selected.
// An index left over from a wider preview therefore cannot become a mapping to a column that is
// not there.
TEST(CsvFormatForm, ChosenIndicesAreColumnNumbersAndNoneBeyondThePreview) {
  const CsvPreview preview = csvPreview("a;b;c;d\n", ';');
  // Date, amount, in, out, sign, party, message, reference.
  EXPECT_EQ(csvColumnsOfChoices({1, 2, 0, 0, 0, 4, 5, -1}, preview),
            (CsvColumns{.date = 1, .amount = 2, .party = 4}));
  // Checks that the label, the getter, the setter and the place in the array of choices agree for
  // each field. The field's enum value is used as the array index, so the enum's order must match
  // the order of the choices. Because columns starts fresh on every pass, the last comparison also
  // fails if setting one field touches another.
  for (const CsvField field : kCsvFields) {
    CsvColumns columns;
    setCsvColumn(columns, field, 3);
    EXPECT_EQ(csvColumnOf(columns, field), 3) << csvFieldLabel(field);
    std::array<int, kCsvFields.size()> chosen{};
    chosen[static_cast<std::size_t>(field)] = 3;
    EXPECT_EQ(csvColumnsOfChoices(chosen, preview), columns) << csvFieldLabel(field);
  }
}

// The cases fall into two kinds. The first seven are wrong by the mapping alone: a needed column
// missing, an amount together with in or out, a sign without an amount, or one column used twice.
// The rest need the file, and are refused when it gives no row at all; the text then quotes the
// first row's problem. With a comma as separator no record reaches the fourth column that kGood
// asks for.
TEST(CsvFormatForm, RefusesAMappingThatCannotReadTheFile) {
  const std::string bytes =
      "Pvm;Summa;Nimi;Viesti\n"
      "5.1.2026;12,50;Matti;Jäsenmaksu\n"
      "7.1.2026;-1 234,50;Sähkö Oy;Lasku 44\n";
  // Fits the file above, so the later cases that use it fail because of the separator, the mark or
  // the file's content and not because of the columns.
  constexpr CsvColumns kGood{.date = 1, .amount = 2, .party = 3, .message = 4};
  const struct Case {
    const char* name;
    std::string bytes;
    CsvFormat format;
    const char* text;  // UTF-8; the start of the refusal's text
  } cases[] = {
      {"no date", bytes, {{.amount = 2, .party = 3}}, "Valitse päiväyksen sarake."},
      {"no amount",
       bytes,
       {{.date = 1, .party = 3}},
       "Valitse summan sarake, tai sisään ja ulos tulevan rahan sarakkeet."},
      {"an amount and in",
       bytes,
       {{.date = 1, .amount = 2, .in = 4, .party = 3}},
       "Valitse joko summa tai sisään ja ulos, ei molempia."},
      {"a sign without an amount",
       bytes,
       {{.date = 1, .in = 2, .sign = 4, .party = 3}},
       "Etumerkki kuuluu summalle"},
      {"neither party nor message",
       bytes,
       {{.date = 1, .amount = 2, .reference = 4}},
       "Valitse maksajan tai saajan sarake, tai viestin sarake."},
      {"one column twice",
       bytes,
       {{.date = 1, .amount = 2, .party = 3, .message = 2}},
       "Sarake 2 on valittu sekä kohtaan \"Summa\" että kohtaan \"Viesti\"."},
      {"the date column twice, as a reference",
       bytes,
       {{.date = 1, .amount = 2, .party = 3, .reference = 1}},
       "Sarake 1 on valittu sekä kohtaan \"Päiväys\" että kohtaan \"Viite\"."},
      {"names for amounts",
       bytes,
       {{.date = 1, .amount = 3, .party = 2}},
       "Tapahtuma 1 (rivi 2): summa \"Matti\" ei ole luettavissa"},
      {"the wrong decimal mark", bytes, {kGood, ';', '.'}, "Tapahtuma 1 (rivi 2): summa \"12,50\""},
      {"the wrong separator", bytes, {kGood, ','}, "Sarakkeiden määritys ei sovi tiedostoon"},
      {"a header alone",
       "Pvm;Summa;Nimi;Viesti\n",
       {kGood},
       "Tiedostossa ei ole yhtään tapahtumaa."},
      {"an empty file", "", {kGood}, "Tiedostossa ei ole yhtään riviä."},
  };
  for (const Case& c : cases) {
    const Result<void> checked = checkCsvFormat(c.bytes, c.format);
    ASSERT_FALSE(checked) << c.name;
    // Only the start is compared, since a refusal may go on with further advice. The expected text
    // is UTF-8 in the table and is converted here to match.
    EXPECT_TRUE(checked.refusal().text.starts_with(ansi(c.text)))
        << c.name << ": " << checked.refusal().text;
    EXPECT_EQ(checked.refusal().caption, "Tiliotteen tuonti") << c.name;
  }
}

TEST(CsvFormatForm, AcceptsAMappingThatReadsSomeRows) {
  const CsvColumns columns{.date = 1, .amount = 2, .party = 3, .message = 4};
  const struct Case {
    const char* name;
    std::string bytes;
    CsvFormat format;
  } cases[] = {
      {"every row", "Pvm;Summa;Nimi;Viesti\n5.1.2026;12,50;Matti;Jäsenmaksu\n", {columns}},
      {"later rows with problems, half of them, which the list shows",
       "Pvm;Summa;Nimi;Viesti\n5.1.2026;12,50;Matti;Jäsenmaksu\n32.1.2026;1;Liisa;\n"
       "6.1.2026;x;Liisa;\n7.1.2026;5,00;Liisa;\n",
       {columns, ';', ','}},
      {"a first row with a problem before a good one",
       "Pvm;Summa;Nimi;Viesti\n5.1.2026;kymppi;Matti;\n6.1.2026;10,00;Liisa;\n",
       {columns}},
      {"in and out, only the party",
       "Pvm;Pano;Otto;Nimi\n5.1.2026;12,50;;Matti\n",
       {{.date = 1, .in = 2, .out = 3, .party = 4}}},
      {"an amount with its sign, only the message",
       "Pvm;Summa;+/-;Viesti\n5.1.2026;12,50;-;Vuokra\n",
       {{.date = 1, .amount = 2, .sign = 3, .message = 4}}},
  };
  for (const Case& c : cases) {
    const Result<void> checked = checkCsvFormat(c.bytes, c.format);
    EXPECT_TRUE(checked) << c.name << ": " << checked.refusal().text;
  }
}

}  // namespace
}  // namespace tilivakka
