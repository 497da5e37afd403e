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
    EXPECT_EQ(statement.problems[0],
              (RowProblem{4, version.lines[3],
                          "Tapahtuma 4 (rivi " + std::to_string(version.lines[3]) + "): " +
                              ansi("valuutta on USD; vain euromääräiset tapahtumat voi tuoda.")}));
  }
}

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
  EXPECT_EQ(rows[1], (BankTransaction{
                         2, 9, {2026, 3, 2}, 2500, "EUR", "Bertta", ansi("Kevään kurssi"), ""}));
}

TEST(CamtStatement, RefusesWhatIsNoStatementWholeNamingTheLine) {
  const std::string truncated = kVersion02.substr(0, kVersion02.find("<Ntry>", 900) + 20);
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
  EXPECT_TRUE(looksLikeXml("\xEF\xBB\xBF  \r\n<?xml version=\"1.0\"?>"));
  EXPECT_TRUE(looksLikeXml("<Document/>"));
  EXPECT_FALSE(looksLikeXml("Kirjauspäivä;Summa\n"));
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
  for (int k = 0; k < 20'000; ++k) dense += entry;
  dense += "</Stmt></BkToCstmrStmt></Document>";
  const Result<Statement> statement = readCamtStatement(dense);
  ASSERT_TRUE(statement) << statement.refusal().text;
  EXPECT_EQ(statement.value().rows.size(), 20'000u);
}

}  // namespace
}  // namespace tilivakka
