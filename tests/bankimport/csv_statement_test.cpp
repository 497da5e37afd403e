#include "bankimport/csv_statement.h"

#include <gtest/gtest.h>

#include <map>

#include "bankimport/statement_printing.h"
#include "model/book.h"
#include "support/ansi.h"

namespace tilivakka {
namespace {

using testing::ansi;

// The usual order of columns in these tests. Used alone in braces as a CsvFormat, it leaves the
// separator and the decimal mark to be detected.
constexpr CsvColumns kDateAmountPartyMessage{.date = 1, .amount = 2, .party = 3, .message = 4};

// The forms banks export, each read to the same two rows: 12,50 in from Matti and 1 234,50 out
// to Sähkö Oy.
TEST(CsvStatement, ReadsTheFormsOfBanksExportsToTheSameRows) {
  const BankTransaction in{
      1, 2, {2026, 1, 5}, 1250, "EUR", ansi("Matti Meikäläinen"), ansi("Jäsenmaksu"), ""};
  const BankTransaction out{2, 3, {2026, 1, 7}, -123450, "EUR", ansi("Sähkö Oy"), "Lasku 44", ""};
  const struct Case {
    const char* name;
    std::string bytes;
    CsvFormat format;
  } cases[] = {
      {"UTF-8, semicolons, comma, d.m.yyyy",
       "Kirjauspäivä;Määrä;Saaja/Maksaja;Viesti\n"
       "5.1.2026;12,50;Matti Meikäläinen;Jäsenmaksu\n"
       "07.01.2026;-1 234,50;Sähkö Oy;Lasku 44\n",
       {kDateAmountPartyMessage}},
      {"UTF-8 with a byte order mark and CR LF",
       "\xEF\xBB\xBFKirjauspäivä;Määrä;Saaja/Maksaja;Viesti\r\n"
       "5.1.2026;12,50;Matti Meikäläinen;Jäsenmaksu\r\n"
       "07.01.2026;-1\xC2\xA0"
       "234,50;Sähkö Oy;Lasku 44\r\n",
       {kDateAmountPartyMessage}},
      {"Windows-1252, tabs, point, yyyy-mm-dd",
       ansi("Pvm\tSumma\tNimi\tViesti\n"
            "2026-01-05\t12.50\tMatti Meikäläinen\tJäsenmaksu\n"
            "2026-01-07\t-1234.50\tSähkö Oy\tLasku 44\n"),
       {kDateAmountPartyMessage}},
      {"commas with quoted amounts and a quoted quote",
       "Date,Amount,Party,Message\n"
       "5.1.2026,\"12,50\",Matti Meikäläinen,Jäsenmaksu\n"
       "7.1.2026,\"-1 234,50\",\"Sähkö Oy\",\"Lasku 44\"\n",
       {kDateAmountPartyMessage}},
      {"separate in and out columns, the out with a minus",
       "Pvm;Pano;Otto;Nimi;Viesti\n"
       "5.1.2026;12,50;;Matti Meikäläinen;Jäsenmaksu\n"
       "7.1.2026;;-1 234,50;Sähkö Oy;Lasku 44\n",
       {{.date = 1, .in = 2, .out = 3, .party = 4, .message = 5}}},
      {"separate in and out columns, the out without a minus",
       "Pvm;Pano;Otto;Nimi;Viesti\n"
       "5.1.2026;12,50;;Matti Meikäläinen;Jäsenmaksu\n"
       "7.1.2026;;1 234,50;Sähkö Oy;Lasku 44\n",
       {{.date = 1, .in = 2, .out = 3, .party = 4, .message = 5}}},
      {"a sign column",
       "Pvm;Summa;+/-;Nimi;Viesti\n"
       "5.1.2026;12,50;+;Matti Meikäläinen;Jäsenmaksu\n"
       "7.1.2026;1 234,50;-;Sähkö Oy;Lasku 44\n",
       {{.date = 1, .amount = 2, .sign = 3, .party = 4, .message = 5}}},
      {"CR alone ends the lines",
       "Kirjauspäivä;Määrä;Saaja/Maksaja;Viesti\r"
       "5.1.2026;12,50;Matti Meikäläinen;Jäsenmaksu\r"
       "07.01.2026;-1 234,50;Sähkö Oy;Lasku 44\r",
       {kDateAmountPartyMessage}},
      {"the separator and the mark given",
       "Pvm|Summa|Nimi|Viesti\n"
       "5.1.2026|12.50|Matti Meikäläinen|Jäsenmaksu\n"
       "7.1.2026|-1234.5|Sähkö Oy|Lasku 44\n",
       {kDateAmountPartyMessage, '|', '.'}},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCsvStatement(c.bytes, c.format);
    ASSERT_TRUE(read) << c.name << ": " << read.refusal().text;
    EXPECT_EQ(read.value().rows, (std::vector<BankTransaction>{in, out})) << c.name;
    EXPECT_TRUE(read.value().problems.empty()) << c.name;
    EXPECT_EQ(read.value().account, "") << c.name;
  }
}

TEST(CsvStatement, AFileWithoutHeaderStartsWithItsFirstRow) {
  const Result<Statement> read = readCsvStatement(
      "5.1.2026;12,50;Matti;Jäsenmaksu;RF18 5390 0754 7034\n\n6.1.2026;1;Liisa;;\n",
      {{.date = 1, .amount = 2, .party = 3, .message = 4, .reference = 5}});
  ASSERT_TRUE(read);
  ASSERT_EQ(read.value().rows.size(), 2u);
  EXPECT_EQ(read.value().rows[0],
            (BankTransaction{
                1, 1, {2026, 1, 5}, 1250, "EUR", "Matti", ansi("Jäsenmaksu"), "RF18539007547034"}));
  EXPECT_EQ(read.value().rows[1].line, 3);  // the empty line is no row, but it is a line
}

TEST(CsvStatement, ABadRowIsAProblemNamingItAndTheOthersStillCome) {
  const std::string bytes =
      "Pvm;Summa;Nimi;Viesti;Viite\n"
      "32.1.2026;1,00;A;;\n"
      "5.1.2026;1,0x;B;;\n"
      "5.1.2026;1,00;C\n"
      "5.1.2026;2,00;D;\"monen\nrivin viesti\";\n"
      "5.1.2026;3,00;E;;\n"
      "5.1.2026;21474836,48;F;;\n";
  // The amount of F, 21474836,48, is 2147483648 cents, one above the largest signed 32-bit
  // integer, and is reported instead of overflowing. The mark named in the text about "1,0x" was
  // detected, as the format gives none.
  const Result<Statement> read = readCsvStatement(bytes, {kDateAmountPartyMessage});
  ASSERT_TRUE(read);
  std::vector<std::string> problems;
  for (const RowProblem& problem : read.value().problems) problems.push_back(problem.text);
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                ansi("Tapahtuma 1 (rivi 2): päivämäärä \"32.1.2026\" on väärin; kelpaavat muodot "
                     "ovat p.k.vvvv ja vvvv-kk-pp."),
                "Tapahtuma 2 (rivi 3): summa \"1,0x\" ei ole luettavissa (desimaalimerkki ,).",
                "Tapahtuma 6 (rivi 8): summa on suurempi kuin kirjanpitoon mahtuu.",
            }));
  ASSERT_EQ(read.value().rows.size(), 3u);
  EXPECT_EQ(read.value().rows[0].counterparty, "C");  // a short record: its message is empty
  EXPECT_EQ(read.value().rows[1].message, "monen rivin viesti");
  EXPECT_EQ(read.value().rows[2].line, 7);  // after the record of two lines
  EXPECT_EQ(read.value().rows[2].number, 5);

  // A sign column must hold + or -. Anything else is a problem, because guessing would turn money
  // out into money in. The name ends in an underscore since signed is a C++ keyword.
  const Result<Statement> signed_ =
      readCsvStatement("5.1.2026;3,00;?;E\n", {{.date = 1, .amount = 2, .sign = 3, .party = 4}});
  ASSERT_TRUE(signed_);
  ASSERT_EQ(signed_.value().problems.size(), 1u);
  EXPECT_EQ(signed_.value().problems[0].text,
            ansi("Tapahtuma 1 (rivi 1): etumerkki \"?\" ei ole + eikä -."));
}

// A single short record is read with its last fields empty, but here no line reaches column 4, so
// the mapping itself must be wrong and the whole file is refused. Empty lines are not records, so
// a file of line breaks alone counts as empty.
TEST(CsvStatement, AMappingBeyondTheFileOrAnEmptyFileIsRefusedWhole) {
  const Result<Statement> beyond =
      readCsvStatement("Pvm;Summa;Nimi\n5.1.2026;1,00;A\n", {kDateAmountPartyMessage});
  ASSERT_FALSE(beyond);
  EXPECT_EQ(beyond.refusal().text,
            ansi("Sarakkeiden määritys ei sovi tiedostoon: message=4, mutta riveillä on enintään "
                 "3 saraketta. Mitään ei tuotu."));
  const Result<Statement> empty = readCsvStatement("\r\n\n", {kDateAmountPartyMessage});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.refusal().text, ansi("Tiedostossa ei ole yhtään riviä. Mitään ei tuotu."));
}

TEST(CsvStatement, AQuoteNeverClosedIsRefusedNamingTheLineItOpensOn) {
  // Without the refusal the quote would swallow the rows after it into one text.
  const Result<Statement> read = readCsvStatement(
      "Pvm;Summa;Nimi;Viesti\n5.1.2026;1,00;A;x\n6.1.2026;2,00;\"B;y\n7.1.2026;3,00;C;z\n",
      {kDateAmountPartyMessage});
  ASSERT_FALSE(read);
  EXPECT_EQ(read.refusal().text,
            ansi("Rivillä 3 alkava lainausmerkki ei pääty koskaan, joten sen jälkeisiä rivejä ei "
                 "voi lukea. Mitään ei tuotu."));
  // A quote closed on a later line is one text over two lines, and the rows after it count on.
  const Result<Statement> closed =
      readCsvStatement("Pvm;Summa;Nimi;Viesti\r5.1.2026;1,00;A;\"x\ry\"\r6.1.2026;2,00;B;z\r",
                       {kDateAmountPartyMessage});
  ASSERT_TRUE(closed) << closed.refusal().text;
  ASSERT_EQ(closed.value().rows.size(), 2u);
  EXPECT_EQ(closed.value().rows[0].message, "x y");
  EXPECT_EQ(closed.value().rows[1].line, 4);
}

TEST(CsvStatement, AnAmountNoReceiptLineHoldsIsARowProblemAndTheOthersCome) {
  const struct Case {
    const char* amount;
    bool fits;
  } cases[] = {
      {"-21474836,48", false},
      {"21474836,48", false},
      {"-21474836,47", true},
      {"21474836,47", true},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCsvStatement(
        std::string("Pvm;Summa;Nimi;Viesti\n5.1.2026;") + c.amount + ";A;x\n6.1.2026;1,00;B;y\n",
        {kDateAmountPartyMessage});
    ASSERT_TRUE(read) << c.amount;
    EXPECT_EQ(read.value().rows.size(), c.fits ? 2u : 1u) << c.amount;
    if (c.fits) continue;
    ASSERT_EQ(read.value().problems.size(), 1u) << c.amount;
    EXPECT_EQ(read.value().problems[0].text,
              "Tapahtuma 1 (rivi 2): summa on suurempi kuin kirjanpitoon mahtuu.");
  }
}

TEST(CsvStatement, AMappingThatReadsNoneOrFewOfTheRowsIsRefusedNamingTheFirst) {
  const std::string bytes =
      "Pvm;Summa;Nimi;Viesti\n5.1.2026;1,00;A;x\n6.1.2026;2,00;B;y\n7.1.2026;3,00;C;z\n";
  const struct Case {
    const char* name;
    CsvColumns columns;
    std::string refusal;  // empty: the rows read
  } cases[] = {
      {"the right columns", kDateAmountPartyMessage, ""},
      {"the amount where the party stands",
       {.date = 1, .amount = 3, .party = 2, .message = 4},
       ansi("Yhtäkään tiliotteen riviä ei voi lukea näillä sarakkeilla; ensimmäinen: Tapahtuma 1 "
            "(rivi 2): summa \"A\" ei ole luettavissa (desimaalimerkki ,). Tarkista sarakkeet. "
            "Mitään ei tuotu.")},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCsvStatement(bytes, {c.columns});
    ASSERT_TRUE(read) << c.name;
    const Result<void> checked = checkCsvRowsRead(read.value());
    EXPECT_EQ(checked ? std::string() : checked.refusal().text, c.refusal) << c.name;
  }
  // Two of three rows that do not read are most of them; one of two is not.
  const auto rowsRead = [](std::string rows) {
    Result<Statement> read =
        readCsvStatement("Pvm;Summa;Nimi;Viesti\n" + rows, {kDateAmountPartyMessage});
    EXPECT_TRUE(read);
    const Result<void> checked = checkCsvRowsRead(read.value());
    return checked ? std::string() : checked.refusal().text;
  };
  EXPECT_EQ(rowsRead("5.1.2026;1,00;A;x\n6.1.2026;x;B;y\n"), "");
  EXPECT_EQ(
      rowsRead("5.1.2026;1,00;A;x\n6.1.2026;x;B;y\n32.1.2026;1,00;C;z\n"),
      ansi("2 riviä 3:sta ei voi lukea näillä sarakkeilla; ensimmäinen: Tapahtuma 2 (rivi 3): "
           "summa \"x\" ei ole luettavissa (desimaalimerkki ,). Tarkista sarakkeet. Mitään "
           "ei tuotu."));
}

TEST(CsvStatement, ABalanceColumnGivesTheOpeningAndClosingBalances) {
  const CsvColumns columns{.date = 1, .amount = 2, .party = 3, .balance = 4};
  const struct Case {
    const char* name;
    std::string bytes;
    std::optional<StatedBalance> opening;
    std::optional<StatedBalance> closing;
  } cases[] = {
      {"oldest first",
       "Pvm;Summa;Nimi;Saldo\n2.1.2026;-12,50;A;3398,82\n31.1.2026;-560,00;B;2838,82\n",
       StatedBalance{341132, CalendarDate{2026, 1, 2}, false},
       StatedBalance{283882, CalendarDate{2026, 1, 31}, true}},
      {"newest first",
       "Pvm;Summa;Nimi;Saldo\n31.1.2026;-560,00;B;2838,82\n2.1.2026;-12,50;A;3398,82\n",
       StatedBalance{341132, CalendarDate{2026, 1, 2}, false},
       StatedBalance{283882, CalendarDate{2026, 1, 31}, true}},
      {"balances that do not follow",
       "Pvm;Summa;Nimi;Saldo\n2.1.2026;-12,50;A;3398,82\n31.1.2026;-560,00;B;2000,00\n",
       std::nullopt, std::nullopt},
      {"a row without its balance",
       "Pvm;Summa;Nimi;Saldo\n2.1.2026;-12,50;A;3398,82\n31.1.2026;-560,00;B;\n", std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCsvStatement(c.bytes, {columns});
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read.value().opening, c.opening) << c.name;
    EXPECT_EQ(read.value().closing, c.closing) << c.name;
  }
}

// The names are the English field names in any mapping given as text, and the numbers start at 1.
// A name given twice is refused; neither value wins silently. A full mapping needs a date, either
// an amount or in and out, and a party or a message. Every refusal starts with the same words, so
// the table holds only the part that differs.
TEST(CsvColumnsText, ReadsTheCommandLinesMappingAndRefusesAWrongOne) {
  const Result<CsvColumns> full =
      parseCsvColumns("date=1,in=2,out=3,party=4,message=5,reference=6");
  ASSERT_TRUE(full);
  EXPECT_EQ(full.value(),
            (CsvColumns{.date = 1, .in = 2, .out = 3, .party = 4, .message = 5, .reference = 6}));
  const struct Case {
    const char* text;
    std::string refusal;
  } cases[] = {
      {"", "kirjoita muodossa date=1,amount=2,party=3,message=4."},
      {"date=1,amount", "kirjoita muodossa date=1,amount=2,party=3,message=4."},
      {"date=1,amount=2,payee=3", "tuntematon sarake \"payee\"."},
      {"date=0,amount=2,party=3", ansi("date=0: sarakkeen numero on 1 tai enemmän.")},
      {"date=x,amount=2,party=3", ansi("date=x: sarakkeen numero on 1 tai enemmän.")},
      {"date=1,date=2,amount=2,party=3", "sarake date on annettu kahdesti."},
      {"amount=2,party=3", ansi("päivämäärän sarake (date) puuttuu.")},
      {"date=1,party=3", "summan sarake (amount, tai in ja out) puuttuu."},
      {"date=1,amount=2,in=3,party=4",
       "anna joko summan sarake (amount) tai panot ja otot (in, out)."},
      {"date=1,in=2,sign=3,party=4", "etumerkin sarake (sign) kuuluu summan sarakkeelle (amount)."},
      {"date=1,amount=2", "saajan tai maksajan (party) tai viestin (message) sarake puuttuu."},
  };
  for (const Case& c : cases) {
    const Result<CsvColumns> parsed = parseCsvColumns(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.refusal().text, ansi("Sarakkeiden määritys on väärin: ") + c.refusal);
  }
}

// What is saved must read back equal, including a format whose separator and mark are left to
// detection. The tab and the decimal point are written as words, since the text itself uses commas
// between its parts. On a wrong text parseCsvFormat gives nullopt and no reason: an unknown
// separator name or a mapping without its needed columns is simply no format.
TEST(CsvFormatText, RoundTripsAsASettingsValue) {
  const CsvFormat formats[] = {
      {kDateAmountPartyMessage},
      {{.date = 3, .in = 1, .out = 2, .party = 4, .reference = 9}, '\t', '.'},
      {{.date = 1, .amount = 2, .sign = 5, .message = 3}, ';', ','},
  };
  for (const CsvFormat& format : formats) {
    const std::string text = formatCsvFormat(format);
    EXPECT_EQ(parseCsvFormat(text), format) << text;
  }
  EXPECT_EQ(formatCsvFormat(formats[1]),
            "date=3,in=1,out=2,party=4,reference=9,separator=tab,decimal=point");
  EXPECT_EQ(parseCsvFormat("date=1,amount=2,party=3,separator=colon"), std::nullopt);
  EXPECT_EQ(parseCsvFormat("date=1"), std::nullopt);
}

// In the first text the decimal commas of the second line must not win over the semicolons. In the
// third, the semicolon inside quotes does not count, so the comma is found. A file with a single
// column falls back to the semicolon.
TEST(CsvTable, DetectsTheSeparatorAndTheCharacterSet) {
  EXPECT_EQ(detectCsvSeparator("a;b;c\n1,5;2,5;3\n"), ';');
  EXPECT_EQ(detectCsvSeparator("a\tb\tc\n"), '\t');
  EXPECT_EQ(detectCsvSeparator("\"a;b\",c,d\n"), ',');
  EXPECT_EQ(detectCsvSeparator("a|b\n"), '|');
  EXPECT_EQ(detectCsvSeparator("yksi\n"), ';');
  const CsvTable utf8 = readCsvTable("Päivä;Määrä\n");
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.records[0], (std::vector<std::string>{ansi("Päivä"), ansi("Määrä")}));
  // In Windows-1252 the letter ä is the one byte E4, which before an "i" is not valid UTF-8, and
  // so the character set is told from the bytes. Both tables then hold the same Windows-1252
  // texts.
  const CsvTable windows = readCsvTable(ansi("Päivä;Määrä\n"));
  EXPECT_FALSE(windows.utf8);
  EXPECT_EQ(windows.records[0], utf8.records[0]);
}

// One file is decoded one way: a stray byte in UTF-8 is that byte replaced and its row noted,
// never the whole file read as Windows-1252 ("MÃ¼ller").
TEST(CsvStatement, ReadsTheWholeFileInOneCharacterSetAndNotesAStrayByte) {
  const struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> parties;
    std::vector<int> notedRows;
  } cases[] = {
      {"UTF-8 with one stray byte",
       "Pvm;Summa;Nimi;Viesti\n5.1.2026;1,00;Müller;Jäsenmaksu\n6.1.2026;2,00;Sä\xFCkö;x\n",
       {ansi("Müller"), ansi("Sä?kö")},
       {2}},
      {"Windows-1252 throughout",
       ansi("Pvm;Summa;Nimi;Viesti\n5.1.2026;1,00;Müller;Jäsenmaksu\n"),
       {ansi("Müller")},
       {}},
      {"Windows-1252 with a pair that happens to be UTF-8",
       ansi("Pvm;Summa;Nimi;Viesti\n5.1.2026;1,00;Müller;Äö\n6.1.2026;1,00;Öhman;ä\n") +
           "7.1.2026;1,00;\xC3\xA4;x\n",
       {ansi("Müller"), ansi("Öhman"), ansi("Ã¤")},
       {}},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCsvStatement(c.bytes, {kDateAmountPartyMessage});
    ASSERT_TRUE(read) << c.name;
    std::vector<std::string> parties;
    std::vector<int> noted;
    for (const BankTransaction& row : read.value().rows) {
      parties.push_back(row.counterparty);
      if (!row.note.empty()) noted.push_back(row.number);
    }
    EXPECT_EQ(parties, c.parties) << c.name;
    EXPECT_EQ(noted, c.notedRows) << c.name;
  }
  const Result<Statement> stray = readCsvStatement(cases[0].bytes, {kDateAmountPartyMessage});
  EXPECT_EQ(stray.value().rows[1].note,
            ansi("Tapahtuma 2 (rivi 3): rivillä on tavu, joka ei ole UTF-8-merkki; se näkyy "
                 "merkkinä ?."));
}

// The settings the app keeps in KOLMU.INI, here in memory.
class MemorySettings final : public ImportSettings {
 public:
  // Gives nullopt for a key never stored, which differs from a stored empty value. The key is
  // copied to a std::string because a std::map with its default comparison cannot be searched by a
  // string_view.
  std::optional<std::string> recall(std::string_view key) const override {
    const auto found = values.find(std::string(key));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void remember(std::string_view key, std::string_view value) override {
    values[std::string(key)] = value;
  }
  // Public so that a test can see which keys were written and can plant a value that no longer
  // reads.
  std::map<std::string, std::string> values;
};

// The key is made from the header line without the byte order mark, the line ending and trailing
// blanks, so next month's export of the same bank finds the mapping whatever its rows hold.
// Another header gives another key and finds nothing. The key has 20 characters: "csv-" and 16
// hexadecimal digits.
TEST(CsvMappingMemory, IsKeptByTheHeaderLine) {
  MemorySettings settings;
  const std::string january = "Pvm;Summa;Nimi;Viesti\r\n5.1.2026;1,00;A;\r\n";
  const std::string february =
      "\xEF\xBB\xBF"
      "Pvm;Summa;Nimi;Viesti  \n3.2.2026;2,00;B;\n";
  const std::string otherBank = "Date;Amount;Party;Message\n";
  EXPECT_EQ(rememberedCsvFormat(settings, january), std::nullopt);
  const CsvFormat format{kDateAmountPartyMessage, ';', ','};
  rememberCsvFormat(settings, january, format);
  ASSERT_EQ(settings.values.size(), 1u);
  const std::string key = settings.values.begin()->first;
  EXPECT_EQ(key, csvMappingKey("Pvm;Summa;Nimi;Viesti"));
  EXPECT_EQ(key.size(), 20u);
  EXPECT_EQ(key.find_first_not_of("csv-0123456789abcdef"), std::string::npos);
  EXPECT_EQ(rememberedCsvFormat(settings, february), format);
  EXPECT_EQ(rememberedCsvFormat(settings, otherBank), std::nullopt);
  // A value that no longer reads is no mapping.
  settings.values[key] = "date=1";
  // The user is then in the same position as with a file seen for the first time, and no half
  // mapping is used.
  EXPECT_EQ(rememberedCsvFormat(settings, january), std::nullopt);
}

// Remembers which account of the book belongs to the statement's account, 0 meaning that none is
// known. An empty number is not stored, or all statements without one would share a choice. The
// stored "12" is not accepted as an account and reads as 0.
TEST(BankAccountMemory, IsKeptByTheStatementsAccount) {
  MemorySettings settings;
  EXPECT_EQ(rememberedBankAccount(settings, "FI2112345600000785"), 0);
  rememberBankAccount(settings, "FI2112345600000785", 1910);
  rememberBankAccount(settings, "", 1920);
  EXPECT_EQ(settings.values,
            (std::map<std::string, std::string>{{"tili-FI2112345600000785", "1910"}}));
  EXPECT_EQ(rememberedBankAccount(settings, "FI2112345600000785"), 1910);
  EXPECT_EQ(rememberedBankAccount(settings, "FI0000000000000000"), 0);
  EXPECT_EQ(rememberedBankAccount(settings, ""), 0);
  settings.values["tili-FI2112345600000785"] = "12";
  EXPECT_EQ(rememberedBankAccount(settings, "FI2112345600000785"), 0);
  // The number comes from the file: nothing but its letters and digits goes into the key.
  rememberBankAccount(settings, "FI21=1\n[Yleiset]", 1920);
  // The "=", the line break and the brackets have a meaning in an INI file: kept in the key, they
  // could end it early or begin a section. Here "FI21=1\n[Yleiset]" becomes "FI211Yleiset". A
  // number with no letters or digits leaves nothing, and is not stored, just like an empty one.
  EXPECT_EQ(settings.values.count("tili-FI211Yleiset"), 1u);
  rememberBankAccount(settings, "=-/", 1920);
  EXPECT_EQ(settings.values.count("tili-"), 0u);
}

TEST(CsvStatement, AFileThatWouldTakeMemoryOutOfStepWithItsSizeIsRefusedAtItsRow) {
  const CsvFormat format{{.date = 1, .amount = 2, .party = 3}, ';', ','};
  const std::string header = "Päivä;Summa;Saaja\n";
  const std::string row = "5.1.2026;25,00;Matti\n";
  std::string manyRows = header;
  for (std::size_t k = 0; k <= static_cast<std::size_t>(kMaxRecords); ++k) manyRows += row;
  const struct {
    const char* name;
    std::string bytes;
    std::string refusal;
  } cases[] = {
      // A separator a byte is a cell a byte: one line of them would be a string each.
      {"a line of separators", header + row + std::string(8 * 1024 * 1024, ';'),
       "Rivillä 3 on yli 100 saraketta. Mitään ei tuotu."},
      {"a row just too wide", header + std::string(kLargestCsvColumns, ';') + "\n" + row,
       "Rivillä 2 on yli 100 saraketta. Mitään ei tuotu."},
      {"more rows than a book holds", manyRows,
       "Tiedostossa on yli 32767 tapahtumaa; rivistä 32769 alkaen ne eivät mahdu kirjanpitoon. "
       "Mitään ei tuotu."},
  };
  for (const auto& c : cases) {
    const Result<Statement> read = readCsvStatement(c.bytes, format);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.refusal().text, ansi(c.refusal)) << c.name;
  }
  // At the limits the file reads.
  std::string widest = header + row;
  widest.insert(widest.size() - 1, std::string(kLargestCsvColumns - 3, ';'));
  const Result<Statement> wide = readCsvStatement(widest, format);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide.value().rows.size(), 1u);
  manyRows.resize(manyRows.size() - row.size());
  const Result<Statement> full = readCsvStatement(manyRows, format);
  ASSERT_TRUE(full);
  EXPECT_EQ(full.value().rows.size(), static_cast<std::size_t>(kMaxRecords));
}

}  // namespace
}  // namespace tilivakka
