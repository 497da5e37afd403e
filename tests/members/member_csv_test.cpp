/*
 * Tests the import of members from a CSV table: columns are proposed from the header, then rows
 * are read into new members against an existing register. Members already there are skipped and
 * counted, while one faulty row refuses the whole file with a message for the user.
 */
#include "members/member_csv.h"

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "support/ansi.h"

namespace tilivakka::members {
namespace {

using testing::feeRegister;

TEST(MemberCsv, ProposesTheColumnsFromTheHeaderAndReadsTheMembers) {
  const CsvTable table = readCsvTable(
      "Sähköposti;Nimi;Jäsenlaji;Osoite\n"
      "liisa@example.org;Liisa Laine;Varsinainen;Kuja 2\n"
      ";Pekka Puu;perhe;\n");
  const MemberCsvColumns columns = proposeMemberColumns(table);
  // The fields are name, class, email and address, numbered from 1. The name is in the second
  // column and the email in the first, hence 2, 3, 1, 4; a 0 means that the file has no such
  // column.
  EXPECT_EQ(columns, (MemberCsvColumns{2, 3, 1, 4}));
  const Result<MemberCsvImport> imported = readMemberCsv(table, columns, feeRegister());
  ASSERT_TRUE(imported) << imported.refusal().text;
  ASSERT_EQ(imported.value().members.size(), 2u);
  EXPECT_EQ(imported.value().members[0].name, "Liisa Laine");
  EXPECT_EQ(imported.value().members[0].email, "liisa@example.org");
  EXPECT_EQ(imported.value().members[0].address, "Kuja 2");
  // The class text is turned into the id of a class in the register, ignoring case: "perhe" finds
  // "Perhe", which is 2.
  EXPECT_EQ(imported.value().members[0].feeClass, 1);
  EXPECT_EQ(imported.value().members[1].feeClass, 2);
}

TEST(MemberCsv, SkipsMembersAlreadyThereAndTakesAFileWithoutAHeader) {
  const CsvTable table = readCsvTable("matti meikäläinen;Varsinainen\nUusi;Perhe\n");
  const Result<MemberCsvImport> imported = readMemberCsv(table, {1, 2, 0, 0}, feeRegister());
  ASSERT_TRUE(imported);
  // A skip count of 1 shows that the first line was read as a member and not dropped as a header;
  // its name matches Matti's despite the lower case.
  EXPECT_EQ(imported.value().skipped, 1);
  ASSERT_EQ(imported.value().members.size(), 1u);
  EXPECT_EQ(imported.value().members[0].name, "Uusi");
}

// Rows are counted from 1 with the header included, so the unknown class on the second member is
// reported as row 3. The valid member before it is not imported either.
TEST(MemberCsv, RefusesTheWholeFileNamingTheRow) {
  struct Case {
    const char* name;
    const char* file;
    MemberCsvColumns columns;
    std::string_view refusal;
  } cases[] = {
      {"an unknown class",
       "Nimi;Luokka\nLiisa;Varsinainen\nPekka;Kulta\n",
       {1, 2, 0, 0},
       "Rivi 3: jäsenmaksuluokkaa \"Kulta\" ei ole."_w},
      {"no name", "Nimi;Luokka\n;Perhe\n", {1, 2, 0, 0}, "Rivi 2: nimi puuttuu."},
      {"too few columns",
       "Nimi;Luokka;Osoite\nLiisa;Perhe\n",
       {1, 2, 0, 3},
       "Rivi 2: rivillä on vain 2 saraketta."_w},
      {"a name too long",
       "Nimi;Luokka\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;Perhe\n",
       {1, 2, 0, 0},
       "Rivi 2: nimi, sähköposti tai osoite on liian pitkä."_w},
      {"no class column",
       "Nimi;Luokka\nLiisa;Perhe\n",
       {1, 0, 0, 0},
       "Valitse nimen ja jäsenmaksuluokan sarakkeet."_w},
      {"only a header", "Nimi;Luokka\n", {1, 2, 0, 0}, "Tiedostossa ei ole jäseniä."_w},
  };
  for (const Case& c : cases) {
    const Result<MemberCsvImport> imported =
        readMemberCsv(readCsvTable(c.file), c.columns, feeRegister());
    // This must stop the test, because refusal() is read next and exists only for a failed result.
    ASSERT_FALSE(imported) << c.name;
    EXPECT_EQ(imported.refusal().text, c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace tilivakka::members
