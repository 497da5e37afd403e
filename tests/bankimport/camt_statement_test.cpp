/*
 * Feeds whole camt.053 documents to readCamtStatement and compares what comes back. A file is
 * either refused as a whole, with a caption and a text, or gives a Statement, in which an entry
 * becomes one or more rows or else a numbered problem that leaves the other entries alone. A row
 * that stands for an unsplit batch carries a note. Texts in the result are windows-1252, so
 * expected ones with Finnish letters go through ansi. Line numbers are among the expected values,
 * so a line break added to an XML literal can change them.
 */
#include "bankimport/camt_statement.h"

#include <gtest/gtest.h>

#include <array>

#include "bankimport/statement_printing.h"
#include "support/ansi.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::ansi;

// The same four entries as the two versions write them: money in with a Finnish viitenumero,
// money out with an RF reference, money out with a free text only, and one in dollars.
const std::string kVersion02 = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02">
 <BkToCstmrStmt>
  <GrpHdr><MsgId>A1</MsgId><CreDtTm>2026-02-01T06:00:00</CreDtTm></GrpHdr>
  <Stmt>
   <Id>1</Id>
   <Acct><Id><IBAN>FI2112345600000785</IBAN></Id><Ccy>EUR</Ccy></Acct>
   <Ntry>
    <Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>
    <BookgDt><Dt>2026-01-05</Dt></BookgDt>
    <NtryDtls><TxDtls>
     <RltdPties><Dbtr><Nm>Matti Meikäläinen</Nm></Dbtr><Cdtr><Nm>Yhdistys ry</Nm></Cdtr></RltdPties>
     <RmtInf><Strd><CdtrRefInf><Tp><CdOrPrtry><Cd>SCOR</Cd></CdOrPrtry></Tp><Ref>12345 6</Ref></CdtrRefInf></Strd></RmtInf>
    </TxDtls></NtryDtls>
   </Ntry>
   <Ntry>
    <Amt Ccy="EUR">1234.5</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>
    <BookgDt><DtTm>2026-01-07T12:00:00</DtTm></BookgDt>
    <NtryDtls><TxDtls>
     <RltdPties><Dbtr><Nm>Yhdistys ry</Nm></Dbtr><Cdtr><Nm>Sähkö Oy</Nm></Cdtr></RltdPties>
     <RmtInf><Strd><CdtrRefInf><Ref>RF18 5390 0754 7034</Ref></CdtrRefInf></Strd></RmtInf>
    </TxDtls></NtryDtls>
   </Ntry>
   <Ntry>
    <Amt Ccy="EUR">3.90</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>
    <BookgDt><Dt>2026-01-31</Dt></BookgDt>
    <AddtlNtryInf>PALVELUMAKSU</AddtlNtryInf>
   </Ntry>
   <Ntry>
    <Amt Ccy="USD">10.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>
    <BookgDt><Dt>2026-01-31</Dt></BookgDt>
   </Ntry>
  </Stmt>
 </BkToCstmrStmt>
</Document>
)";

// The same facts in other shapes: every element has a prefix, the status sits in a Cd element and
// the names under Pty. Here 1234.50, references without blanks, a plain date for the second entry
// and the bank's text in Ustrd must give the same rows as 1234.5, spaced references, a date with a
// time and AddtlNtryInf do above.
const std::string kVersion08 = R"(<?xml version="1.0" encoding="UTF-8"?>
<camt:Document xmlns:camt="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08">
 <camt:BkToCstmrStmt>
  <camt:GrpHdr><camt:MsgId>A1</camt:MsgId></camt:GrpHdr>
  <camt:Stmt>
   <camt:Acct><camt:Id><camt:IBAN>FI2112345600000785</camt:IBAN></camt:Id></camt:Acct>
   <camt:Ntry>
    <camt:Amt Ccy="EUR">25.00</camt:Amt><camt:CdtDbtInd>CRDT</camt:CdtDbtInd>
    <camt:Sts><camt:Cd>BOOK</camt:Cd></camt:Sts>
    <camt:BookgDt><camt:Dt>2026-01-05</camt:Dt></camt:BookgDt>
    <camt:NtryDtls><camt:TxDtls>
     <camt:RltdPties><camt:Dbtr><camt:Pty><camt:Nm>Matti Meikäläinen</camt:Nm></camt:Pty></camt:Dbtr></camt:RltdPties>
     <camt:RmtInf><camt:Strd><camt:CdtrRefInf><camt:Ref>123456</camt:Ref></camt:CdtrRefInf></camt:Strd></camt:RmtInf>
    </camt:TxDtls></camt:NtryDtls>
   </camt:Ntry>
   <camt:Ntry>
    <camt:Amt Ccy="EUR">1234.50</camt:Amt><camt:CdtDbtInd>DBIT</camt:CdtDbtInd>
    <camt:Sts><camt:Cd>BOOK</camt:Cd></camt:Sts>
    <camt:BookgDt><camt:Dt>2026-01-07</camt:Dt></camt:BookgDt>
    <camt:NtryDtls><camt:TxDtls>
     <camt:RltdPties><camt:Cdtr><camt:Pty><camt:Nm>Sähkö Oy</camt:Nm></camt:Pty></camt:Cdtr></camt:RltdPties>
     <camt:RmtInf><camt:Strd><camt:CdtrRefInf><camt:Ref>RF18539007547034</camt:Ref></camt:CdtrRefInf></camt:Strd></camt:RmtInf>
    </camt:TxDtls></camt:NtryDtls>
   </camt:Ntry>
   <camt:Ntry>
    <camt:Amt Ccy="EUR">3.90</camt:Amt><camt:CdtDbtInd>DBIT</camt:CdtDbtInd>
    <camt:Sts><camt:Cd>BOOK</camt:Cd></camt:Sts>
    <camt:BookgDt><camt:Dt>2026-01-31</camt:Dt></camt:BookgDt>
    <camt:NtryDtls><camt:TxDtls><camt:RmtInf><camt:Ustrd>PALVELUMAKSU</camt:Ustrd></camt:RmtInf></camt:TxDtls></camt:NtryDtls>
   </camt:Ntry>
   <camt:Ntry>
    <camt:Amt Ccy="USD">10.00</camt:Amt><camt:CdtDbtInd>DBIT</camt:CdtDbtInd>
    <camt:Sts><camt:Cd>BOOK</camt:Cd></camt:Sts>
    <camt:BookgDt><camt:Dt>2026-01-31</camt:Dt></camt:BookgDt>
   </camt:Ntry>
  </camt:Stmt>
 </camt:BkToCstmrStmt>
</camt:Document>
)";

std::string statementWith(std::string_view entries) {
  return R"(<?xml version="1.0"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08"><BkToCstmrStmt><Stmt>
)" + std::string(entries) +
         "\n</Stmt></BkToCstmrStmt></Document>\n";
}

TEST(CamtStatement, BothVersionsGiveTheSameRows) {
  // Amounts are in cents and negative for money out: 1234.5 with DBIT is -123450. The counterparty
  // is the debtor for money in and the creditor for money out, and blanks in a reference are
  // dropped. The line is 0 here because it differs between the two files; the loop fills it in.
  const std::vector<BankTransaction> expected = {
      {1, 0, {2026, 1, 5}, 2500, "EUR", ansi("Matti Meikäläinen"), "", "123456"},
      {2, 0, {2026, 1, 7}, -123450, "EUR", ansi("Sähkö Oy"), "", "RF18539007547034"},
      {3, 0, {2026, 1, 31}, -390, "EUR", "", "PALVELUMAKSU", ""},
  };
  const struct Version {
    const std::string& file;
    std::array<int, 4> lines;  // where each entry starts: its row's line, then the problem's
  } versions[] = {{kVersion02, {8, 16, 24, 29}}, {kVersion08, {7, 16, 25, 31}}};
  for (const Version& version : versions) {
    const Result<Statement> read = readCamtStatement(version.file);
    ASSERT_TRUE(read) << read.refusal().text;
    const Statement& statement = read.value();
    EXPECT_EQ(statement.account, "FI2112345600000785");
    ASSERT_EQ(statement.rows.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      BankTransaction row = expected[k];
      row.line = version.lines[k];
      EXPECT_EQ(statement.rows[k], row) << "entry " << k + 1;
    }
    ASSERT_EQ(statement.problems.size(), 1u);
    // The number counts all entries through the file, also those that became rows, so the only
    // problem is number 4.
    EXPECT_EQ(statement.problems[0],
              (RowProblem{4, version.lines[3],
                          "Tapahtuma 4 (rivi " + std::to_string(version.lines[3]) + "): " +
                              ansi("valuutta on USD; vain euromääräiset tapahtumat voi tuoda.")}));
  }
}

// The last five cases leave out Sts, so a missing status is no problem in itself, while PDNG is
// one. A comma in the amount is not read as a decimal point, and a missing currency is not taken
// to be euros. The last amount, 21474836.48, is 2147483648 cents, one more than a signed 32-bit
// integer holds.
TEST(CamtStatement, EntriesThatCannotComeInAreProblemsNamingThem) {
  const struct Case {
    const char* entry;
    std::string problem;
  } cases[] = {
      {R"(<Ntry><Amt Ccy="EUR">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>PDNG</Cd></Sts>
<BookgDt><Dt>2026-01-05</Dt></BookgDt></Ntry>)",
       ansi("Tapahtuma 1 (rivi 3): tapahtumaa ei ole vielä kirjattu (tila PDNG).")},
      {R"(<Ntry><Amt Ccy="EUR">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry>)",
       ansi("Tapahtuma 1 (rivi 3): kirjauspäivä puuttuu tai on väärin.")},
      {R"(<Ntry><Amt Ccy="EUR">1,00</Amt><CdtDbtInd>CRDT</CdtDbtInd>
<BookgDt><Dt>2026-01-05</Dt></BookgDt></Ntry>)",
       "Tapahtuma 1 (rivi 3): summa \"1,00\" ei ole luettavissa."},
      {R"(<Ntry><Amt Ccy="EUR">1.00</Amt><CdtDbtInd>X</CdtDbtInd>
<BookgDt><Dt>2026-01-05</Dt></BookgDt></Ntry>)",
       "Tapahtuma 1 (rivi 3): tapahtumasta puuttuu tieto, onko se pano vai otto (CdtDbtInd)."},
      {R"(<Ntry><Amt>1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>
<BookgDt><Dt>2026-01-05</Dt></BookgDt></Ntry>)",
       ansi("Tapahtuma 1 (rivi 3): valuutta puuttuu; vain euromääräiset tapahtumat voi tuoda.")},
      {R"(<Ntry><Amt Ccy="EUR">21474836.48</Amt><CdtDbtInd>CRDT</CdtDbtInd>
<BookgDt><Dt>2026-01-05</Dt></BookgDt></Ntry>)",
       "Tapahtuma 1 (rivi 3): summa on suurempi kuin kirjanpitoon mahtuu."},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCamtStatement(statementWith(c.entry));
    // A file in which no entry can be used is still read, not refused; the reasons are in its
    // problems.
    ASSERT_TRUE(read) << c.entry;
    EXPECT_TRUE(read.value().rows.empty()) << c.entry;
    ASSERT_EQ(read.value().problems.size(), 1u) << c.entry;
    EXPECT_EQ(read.value().problems[0].text, c.problem);
  }
}

TEST(CamtStatement, AnEntryThatListsItsTransactionsGivesARowForEach) {
  const Result<Statement> read = readCamtStatement(statementWith(R"(<Ntry>
<Amt Ccy="EUR">45.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-03-02</Dt></BookgDt>
<AddtlNtryInf>VIITESIIRROT</AddtlNtryInf>
<NtryDtls>
<TxDtls><Amt Ccy="EUR">20.00</Amt><RltdPties><Dbtr><Pty><Nm>Anna</Nm></Pty></Dbtr></RltdPties>
<RmtInf><Strd><CdtrRefInf><Ref>1232</Ref></CdtrRefInf></Strd></RmtInf></TxDtls>
<TxDtls><Amt Ccy="EUR">25.00</Amt><RltdPties><Dbtr><Pty><Nm>Bertta</Nm></Pty></Dbtr></RltdPties>
<RmtInf><Ustrd>Kevään</Ustrd><Ustrd>kurssi</Ustrd></RmtInf></TxDtls>
</NtryDtls></Ntry>)"));
  ASSERT_TRUE(read);
  const auto& rows = read.value().rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (BankTransaction{1, 7, {2026, 3, 2}, 2000, "EUR", "Anna", "", "1232"}));
  // Several Ustrd elements are joined with a blank between them.
  EXPECT_EQ(rows[1], (BankTransaction{
                         2, 9, {2026, 3, 2}, 2500, "EUR", "Bertta", ansi("Kevään kurssi"), ""}));
}

// What moved on the account is the entry's amount: its details split it only when they add up
// to it exactly, and the amount the payer instructed is never what was booked.
TEST(CamtStatement, ABatchIsSplitByItsDetailsOnlyWhenTheyAddUpToIt) {
  // The details have no indicator of their own, so the sign of each split row comes from the one
  // given here for the entry.
  const auto batch = [](std::string_view amount, std::string_view indicator,
                        std::string_view details) {
    return statementWith("<Ntry><Amt Ccy=\"EUR\">" + std::string(amount) + "</Amt><CdtDbtInd>" +
                         std::string(indicator) +
                         "</CdtDbtInd><BookgDt><Dt>2026-03-02</Dt></BookgDt>\n"
                         "<AddtlNtryInf>VIITESIIRROT</AddtlNtryInf><NtryDtls>\n" +
                         std::string(details) + "</NtryDtls></Ntry>");
  };
  // The party is named only as the debtor, so it can be the counterparty for money in but not for
  // money out. That is why the check of the name below is made for positive amounts only.
  const auto detail = [](std::string_view amountXml, std::string_view party) {
    return "<TxDtls>" + std::string(amountXml) + "<RltdPties><Dbtr><Pty><Nm>" + std::string(party) +
           "</Nm></Pty></Dbtr></RltdPties></TxDtls>\n";
  };
  const auto txAmount = [](std::string_view amount) {
    return "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">" + std::string(amount) + "</Amt></TxAmt></AmtDtls>";
  };
  const auto instructed = [](std::string_view amount) {
    return "<AmtDtls><InstdAmt><Amt Ccy=\"EUR\">" + std::string(amount) +
           "</Amt></InstdAmt></AmtDtls>";
  };
  // 25.00 and 35.00 make 60.00 and split it; 30.00 and 30.00 leave 40.00 of 100.00 over, so one
  // row of 10000 cents is expected. The figures in the SEK case would add up to 60.00 if the
  // currency were ignored, and the two instructed amounts make 100.00 against the 98.00 booked;
  // both cases are treated as lacking a booked amount.
  const struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::int64_t> amounts;
    std::string note;  // of the one row booked whole; empty when split
  } cases[] = {
      {"transaction amounts that add up",
       batch("60.00", "CRDT",
             detail(txAmount("25.00"), "Anna") + detail(txAmount("35.00"), "Bertta")),
       {2500, 3500},
       ""},
      {"the detail's own amount when there is no transaction amount",
       batch("60.00", "CRDT",
             detail("<Amt Ccy=\"EUR\">25.00</Amt>", "Anna") + detail(txAmount("35.00"), "Bertta")),
       {2500, 3500},
       ""},
      {"money out split",
       batch("60.00", "DBIT",
             detail(txAmount("25.00"), "Anna") + detail(txAmount("35.00"), "Bertta")),
       {-2500, -3500},
       ""},
      {"details short of the entry",
       batch("100.00", "CRDT",
             detail(txAmount("30.00"), "Anna") + detail(txAmount("30.00"), "Bertta")),
       {10000},
       ansi("Tapahtuma 1 (rivi 3): erän 2 tapahtumaa ovat yhteensä 60,00, erän summa on 100,00: "
            "ero 40,00. Erä tuodaan yhtenä kuittina erän summalla.")},
      {"only instructed amounts, above the entry",
       batch("98.00", "CRDT",
             detail(instructed("50.00"), "Anna") + detail(instructed("50.00"), "Bertta")),
       {9800},
       ansi("Tapahtuma 1 (rivi 3): erän 2 tapahtumalta puuttuu kirjattu summa; erä tuodaan "
            "yhtenä kuittina erän summalla 98,00.")},
      {"a detail in another currency",
       batch(
           "60.00", "CRDT",
           detail(txAmount("25.00"), "Anna") +
               detail("<AmtDtls><TxAmt><Amt Ccy=\"SEK\">35.00</Amt></TxAmt></AmtDtls>", "Bertta")),
       {6000},
       ansi("Tapahtuma 1 (rivi 3): erän 2 tapahtumalta puuttuu kirjattu summa; erä tuodaan "
            "yhtenä kuittina erän summalla 60,00.")},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCamtStatement(c.bytes);
    ASSERT_TRUE(read) << c.name << ": " << read.refusal().text;
    std::vector<std::int64_t> amounts;
    for (const BankTransaction& row : read.value().rows) amounts.push_back(row.amount);
    EXPECT_EQ(amounts, c.amounts) << c.name;
    // A batch that cannot be split is still imported, so its explanation goes in the row's note
    // and not among the problems.
    EXPECT_TRUE(read.value().problems.empty()) << c.name;
    if (c.note.empty()) {
      for (const BankTransaction& row : read.value().rows) EXPECT_EQ(row.note, "") << c.name;
      if (c.amounts[0] > 0) {
        EXPECT_EQ(read.value().rows[0].counterparty, "Anna") << c.name;
      }
    } else {
      ASSERT_EQ(read.value().rows.size(), 1u) << c.name;
      EXPECT_EQ(read.value().rows[0].note, c.note) << c.name;
      // The batch's own text, not the first payer's, as the receipt's.
      EXPECT_EQ(read.value().rows[0].counterparty, "") << c.name;
      EXPECT_EQ(read.value().rows[0].message, "VIITESIIRROT") << c.name;
    }
  }
}

// Rows are numbered through the whole file without starting again at a new statement, so the
// second row is number 2 in all three layouts. Two joined documents are not one well-formed XML
// document, having a second declaration and a second root, yet they are read as one file.
TEST(CamtStatement, ReadsEveryStatementOfTheAccountInTheFileInOrder) {
  const auto statement = [](std::string_view day, std::string_view amount) {
    return "<Stmt><Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>\n<Ntry><Amt Ccy=\"EUR\">" +
           std::string(amount) + "</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-" +
           std::string(day) + "</Dt></BookgDt><AddtlNtryInf>Pano</AddtlNtryInf></Ntry></Stmt>\n";
  };
  const std::string head =
      "<?xml version=\"1.0\"?>\n<Document "
      "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">";
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"two statements in one", head + "<BkToCstmrStmt>\n" + statement("05", "1.00") +
                                    statement("06", "2.00") + "</BkToCstmrStmt></Document>\n"},
      {"two statement messages in one document",
       head + "<BkToCstmrStmt>\n" + statement("05", "1.00") + "</BkToCstmrStmt><BkToCstmrStmt>\n" +
           statement("06", "2.00") + "</BkToCstmrStmt></Document>\n"},
      {"two documents joined", head + "<BkToCstmrStmt>\n" + statement("05", "1.00") +
                                   "</BkToCstmrStmt></Document>\n" + head + "<BkToCstmrStmt>\n" +
                                   statement("06", "2.00") + "</BkToCstmrStmt></Document>\n"},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCamtStatement(c.bytes);
    ASSERT_TRUE(read) << c.name << ": " << read.refusal().text;
    ASSERT_EQ(read.value().rows.size(), 2u) << c.name;
    EXPECT_EQ(read.value().rows[0].amount, 100) << c.name;
    EXPECT_EQ(read.value().rows[1].amount, 200) << c.name;
    EXPECT_EQ(read.value().rows[1].number, 2) << c.name;
  }
  // A second account number is enough to refuse the file, even though its statement has no entries
  // and the first one could be read alone.
  const std::string twoAccounts =
      head + "<BkToCstmrStmt>\n" + statement("05", "1.00") + "</BkToCstmrStmt></Document>\n" +
      head +
      "<BkToCstmrStmt><Stmt><Acct><Id><IBAN>FI5544443333222211</IBAN></Id></Acct></Stmt>"
      "</BkToCstmrStmt></Document>\n";
  const Result<Statement> refused = readCamtStatement(twoAccounts);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.refusal().text,
            ansi("Tiedostossa on kahden tilin tiliotteet (FI2112345600000785, FI5544443333222211); "
                 "tuo kummankin tilin tiliote erikseen. Mitään ei tuotu."));
}

// Writes the byte order mark and then turns each UTF-8 character into one 16-bit unit. It handles
// sequences of one to three bytes, makes no surrogate pairs and reads the following bytes without
// a length check, so the input must be complete and stay within U+FFFF. The euro, E2 82 AC,
// becomes 20AC, written AC 20 with the little end first.
std::string utf16(std::string_view utf8, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up, and the comparisons
    // with 0xE0 and 0xC0 would then fail.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xE0) {
      c = ((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      length = 3;
    } else if (lead >= 0xC0) {
      c = ((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      length = 2;
    }
    i += length;
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    // Each pair is added as a string of two characters, since the high byte is zero for ASCII and
    // a C string would end there.
    out += little ? std::string{low, high} : std::string{high, low};
  }
  return out;
}

// The euro and Š where ISO-8859-15 keeps them.
std::string latin9(std::string windows1252) {
  // Only two bytes are moved, enough for the test's text; ü, at 0xFC, is the same in both sets.
  // Other characters that the two sets keep in different places pass through unchanged, so a new
  // test text may need more lines here.
  for (char& c : windows1252) {
    if (c == '\x80') c = '\xA4';
    if (c == '\x8A') c = '\xA6';
  }
  return windows1252;
}

TEST(CamtStatement, ReadsTheCharacterSetTheFileDeclaresOrItsByteOrderMark) {
  const std::string body =
      "\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>\n"
      "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt>"
      "</BookgDt>\n<AddtlNtryInf>Müller € Šola</AddtlNtryInf></Ntry>\n"
      "</Stmt></BkToCstmrStmt></Document>\n";
  const std::string declared = "<?xml version=\"1.0\" encoding=\"";
  std::string latin1 = declared + "ISO-8859-1\"?>" + ansi(body);
  // Latin-1 has neither the euro nor Š: those bytes stand for other characters there.
  const struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"windows-1252", declared + "windows-1252\"?>" + ansi(body), ansi("Müller € Šola")},
      {"ISO-8859-15", declared + "iso-8859-15\"?>" + latin9(ansi(body)), ansi("Müller € Šola")},
      {"UTF-16, little end first", utf16("<?xml version=\"1.0\"?>" + body, true),
       ansi("Müller € Šola")},
      {"UTF-16, big end first", utf16("<?xml version=\"1.0\"?>" + body, false),
       ansi("Müller € Šola")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body, ansi("Müller € Šola")},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(looksLikeXml(c.bytes)) << c.name;
    const Result<Statement> read = readCamtStatement(c.bytes);
    ASSERT_TRUE(read) << c.name << ": " << read.refusal().text;
    ASSERT_EQ(read.value().rows.size(), 1u) << c.name;
    EXPECT_EQ(read.value().rows[0].message, c.message) << c.name;
    EXPECT_EQ(read.value().rows[0].line, 3) << c.name;
  }
  const Result<Statement> latin = readCamtStatement(latin1);
  ASSERT_TRUE(latin) << latin.refusal().text;
  // Müller is six bytes in the result, one a character, so the comparison stops before the two
  // characters that Latin-1 lacks.
  EXPECT_EQ(latin.value().rows[0].message.substr(0, 6), ansi("Müller"));

  // A declared set that the reader does not know refuses the file instead of falling back to
  // another one.
  const Result<Statement> unknown = readCamtStatement(declared + "koi8-r\"?>" + ansi(body));
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.refusal().text,
            ansi("Tiliotteen merkistöä \"koi8-r\" ei voi lukea; kelpaavat UTF-8, UTF-16, "
                 "windows-1252 ja ISO-8859-1. Mitään ei tuotu."));
}

TEST(CamtStatement, GivesTheStatementsOpeningAndClosingBalances) {
  // The code tells which balance this is, and the indicator gives its sign: 12.50 with DBIT is
  // expected as -1250.
  const auto balance = [](std::string_view code, std::string_view amount,
                          std::string_view indicator, std::string_view day) {
    return "<Bal><Tp><CdOrPrtry><Cd>" + std::string(code) +
           "</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" + std::string(amount) + "</Amt><CdtDbtInd>" +
           std::string(indicator) + "</CdtDbtInd><Dt><Dt>2026-01-" + std::string(day) +
           "</Dt></Dt></Bal>\n";
  };
  // CLBD wins over CLAV, although CLAV stands first in the file. Where the booked ones are
  // missing, PRCD serves as the opening balance and CLAV as the closing one. The last member is
  // false for OPBD and true for the closing kinds, PRCD included. A statement without balances
  // gives nullopt, which is not the same as a balance of zero.
  const struct Case {
    const char* name;
    std::string balances;
    std::optional<StatedBalance> opening;
    std::optional<StatedBalance> closing;
  } cases[] = {
      {"booked balances",
       balance("CLAV", "9.00", "CRDT", "31") + balance("OPBD", "3411.32", "CRDT", "01") +
           balance("CLBD", "2838.82", "CRDT", "31"),
       StatedBalance{341132, CalendarDate{2026, 1, 1}, false},
       StatedBalance{283882, CalendarDate{2026, 1, 31}, true}},
      {"the previous day's closing and the available balance, in debit",
       balance("PRCD", "12.50", "DBIT", "01") + balance("CLAV", "1.00", "CRDT", "31"),
       StatedBalance{-1250, CalendarDate{2026, 1, 1}, true},
       StatedBalance{100, CalendarDate{2026, 1, 31}, true}},
      {"none", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCamtStatement(
        R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>
)" + c.balances +
        "</Stmt></BkToCstmrStmt></Document>");
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read.value().opening, c.opening) << c.name;
    EXPECT_EQ(read.value().closing, c.closing) << c.name;
  }
}

TEST(CamtStatement, RefusesWhatIsNoStatementWholeNamingTheLine) {
  const std::string truncated = kVersion02.substr(0, kVersion02.find("<Ntry>", 900) + 20);
  // Each way of failing has its own text: an end in the middle of an element, a wrong closing tag,
  // another ISO 20022 message, named from its namespace, and the right namespace without a
  // BkToCstmrStmt. Of the three statements in one case, the first two have the same IBAN once
  // blanks are dropped, so only two accounts are named; the number of the third is found under
  // Othr.
  const struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {truncated,
       ansi("Tiliote on katkennut: tiedosto loppuu kesken rivillä 25. Mitään ei tuotu.")},
      {"<Document>\n<BkToCstmrStmt>\n<Stmt></Ntry>\n</Document>\n",
       ansi("Tiliotetta ei voi lukea: XML-tiedosto on virheellinen rivillä 3. Mitään ei tuotu.")},
      {R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.054.001.08"><BkToCstmrDbtCdtNtfctn/></Document>)",
       "Tiedosto ei ole tiliote vaan ISO 20022 -sanoma camt.054.001.08. Tuoda voi vain tiliotteen "
       "(camt.053)."},
      {R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><Other/></Document>)",
       "Tiedosto ei ole tiliote: tuoda voi vain ISO 20022 -tiliotteen (camt.053) tai pankin "
       "CSV-tiedoston."},
      {R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt>
<Stmt><Acct><Id><IBAN>FI21 1234 5600 0007 85</IBAN></Id></Acct></Stmt>
<Stmt><Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct></Stmt>
<Stmt><Acct><Id><Othr><Id>FI5544443333222211</Id></Othr></Id></Acct></Stmt>
</BkToCstmrStmt></Document>)",
       ansi("Tiedostossa on kahden tilin tiliotteet (FI2112345600000785, FI5544443333222211); "
            "tuo kummankin tilin tiliote erikseen. Mitään ei tuotu.")},
      {"<html><body>Tiliote</body></html>",
       "Tiedosto ei ole tiliote: tuoda voi vain ISO 20022 -tiliotteen (camt.053) tai pankin "
       "CSV-tiedoston."},
  };
  for (const Case& c : cases) {
    const Result<Statement> read = readCamtStatement(c.bytes);
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.refusal().text, c.text);
    EXPECT_EQ(read.refusal().caption, "Tiliotteen tuonti");
  }
}

TEST(CamtStatement, AnExternalEntityIsNeverFetched) {
  const testing::TemporaryFolder folder;
  const std::string secret = folder.write("salaisuus.txt", "SALAINEN SISALTO");
  // The first entity points at a real file with known text, so a reader that fetched it would give
  // SALAINEN SISALTO as the counterparty. The second has its text in the document itself and shows
  // that entities are not expanded even without a fetch. Declaring them does not get the file
  // refused.
  const std::string bytes = R"(<?xml version="1.0"?>
<!DOCTYPE Document [ <!ENTITY xxe SYSTEM "file://)" +
                            secret +
                            R"("> <!ENTITY local "paikallinen"> ]>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Ntry><Amt Ccy="EUR">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>&xxe;</Nm></Dbtr></RltdPties>
<RmtInf><Ustrd>&local;</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>)";
  const Result<Statement> read = readCamtStatement(bytes);
  ASSERT_TRUE(read) << read.refusal().text;
  ASSERT_EQ(read.value().rows.size(), 1u);
  // The references stand as written: neither the file nor the declared text came in.
  EXPECT_EQ(read.value().rows[0].counterparty, "&xxe;");
  EXPECT_EQ(read.value().rows[0].message, "&local;");
}

TEST(CamtStatement, TellsXmlFromOtherFiles) {
  // A byte order mark and blanks before the first tag are passed over.
  EXPECT_TRUE(looksLikeXml("\xEF\xBB\xBF  \r\n<?xml version=\"1.0\"?>"));
  EXPECT_TRUE(looksLikeXml("<Document/>"));
  EXPECT_FALSE(looksLikeXml("Kirjauspäivä;Summa\n"));
  // A UTF-16 mark is not enough; what follows it must also begin as XML does.
  EXPECT_FALSE(looksLikeXml("\xFF\xFEK\0i\0"));
  EXPECT_FALSE(looksLikeXml(""));
}

TEST(CamtStatement, ElementsBeyondWhatTheFilesSizeCanHoldAreRefusedNotBuilt) {
  // Unclosed elements of three bytes each: as a tree some twenty times the file.
  std::string unclosed = "<?xml version=\"1.0\"?>\n<Document>\n";
  for (int k = 0; k < 1'000'000; ++k) unclosed += "<a>";
  const Result<Statement> read = readCamtStatement(unclosed);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.refusal().text,
            ansi("Tiliotetta ei voi lukea: XML-tiedostossa on rivistä 3 alkaen enemmän elementtejä "
                 "kuin tiliotteessa voi olla. Mitään ei tuotu."));
  // Entries as dense as a bank writes them, without a blank between, are read.
  const std::string entry =
      "<Ntry><Amt Ccy=\"EUR\">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
      "<BookgDt><Dt>2026-01-05</Dt></BookgDt><NtryDtls><TxDtls><RltdPties><Dbtr><Nm>M</Nm>"
      "</Dbtr></RltdPties><RmtInf><Strd><CdtrRefInf><Ref>1232</Ref></CdtrRefInf></Strd>"
      "</RmtInf></TxDtls></NtryDtls></Ntry>";
  std::string dense =
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
      "<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>";
  // Each entry has fifteen elements in 273 bytes, about eighteen bytes an element against the
  // three above. The 20,000 entries make 300,000 elements, which the limit must let through. The
  // single detail of an entry has no amount of its own, and the entry still gives one row.
  for (int k = 0; k < 20'000; ++k) dense += entry;
  dense += "</Stmt></BkToCstmrStmt></Document>";
  const Result<Statement> statement = readCamtStatement(dense);
  ASSERT_TRUE(statement) << statement.refusal().text;
  EXPECT_EQ(statement.value().rows.size(), 20'000u);
}

}  // namespace
}  // namespace tilivakka
