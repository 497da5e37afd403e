#include "audit/audit_report_draft.h"

#include <gtest/gtest.h>

#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

class AuditReportDraft : public ::testing::Test {
 protected:
  AuditReportDraft() {
    book.info.associationName = "Kerho ry";
    book.info.periodStart = "1.1.2026";
    book.info.periodEnd = "31.12.2026";
    testing::addAccount(book, 1000, AccountType::Asset, "Kassa", 100);
    testing::addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
    testing::addReceipt(book, {{1000, 2500}, {3000, 0, 2500}}, "Jäsenmaksu", packDate(15, 3, 2026));
    testing::addReceipt(book, {{1000, 600}, {3000, 0, 600}}, "Myynti", packDate(16, 3, 2026));
  }

  std::string draft(const std::vector<AuditFinding>& findings,
                    const std::vector<AuditNote>& notes) {
    return windows1252ToUtf8(auditReportDraft(book, findings, notes));
  }

  Book book;
};

TEST_F(AuditReportDraft, NamesTheAssociationThePeriodAndTheLinesToSign) {
  const std::string text = draft({}, {});
  for (const char* line :
       {"TOIMINNANTARKASTUSKERTOMUS\n\nKerho ry\nTilikausi 1.1.2026 - 31.12.2026\n",
        "- Kuittien numerointi\n", "- Mahdolliset kaksoiskirjaukset\n",
        "- tositteita tarkastettu 0 kpl / kuitteja 2 kpl\n",
        "Avoimet havainnot:\n- ei avoimia havaintoja\n",
        "Paikka: ", "Päivämäärä: ", "Nimi, toiminnantarkastaja\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

TEST_F(AuditReportDraft, ListsTheFindingsWithTheAuditorsCommentOnTheirReceipt) {
  const std::string where = receiptPlace(book.receipts[2]);
  const std::vector<AuditFinding> findings = {
      {AuditCheck::RoundSum, where, std::string("Pyöreä summa 600,00"_w)},
      {AuditCheck::Opening, "Tili 1000 Kassa", "Alkusaldo 1,00, edellinen loppusaldo 1,01"}};
  const std::vector<AuditNote> notes = {
      {1, packDate(15, 3, 2026), true, ""},
      {2, packDate(16, 3, 2026), false, "Kysytty rahastonhoitajalta"}};
  const std::string text = draft(findings, notes);
  EXPECT_NE(text.find("- Tasasummat: Kuitti 2 16.03.2026 Myynti: Pyöreä summa 600,00\n"
                      "  Kommentti: Kysytty rahastonhoitajalta\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("- Alkusaldot: Tili 1000 Kassa: Alkusaldo 1,00, edellinen loppusaldo 1,01\n"
                      "\nPaikka"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("- tositteita tarkastettu 1 kpl / kuitteja 2 kpl\n"), std::string::npos);
  EXPECT_EQ(text.find("ei avoimia havaintoja"), std::string::npos);
}

// A measure of one unit a character, as a monospaced font would give.
int characters(std::string_view text) {
  return static_cast<int>(text.size());
}

TEST(DraftLines, ALongLineGoesOnBelowAtItsIndentAndNothingIsLeftOut) {
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Tilikausi 1.1.2026", 40, {"Tilikausi 1.1.2026"}},
      {"", 10, {""}},
      {"yksi kaksi kolme neljä", 11, {"yksi kaksi", "kolme", "neljä"}},
      // A finding's line continues under its text, not under the dash.
      {"- Tosite puuttuu: Kuitti 12", 12, {"- Tosite", "  puuttuu:", "  Kuitti 12"}},
      // A word wider than the page is broken at the edge.
      {"abcdefghijklmnop", 6, {"abcdef", "ghijkl", "mnop"}},
      {"  Kommentti: abcdefghijklmnop", 14, {"  Kommentti:", "  abcdefghijkl", "  mnop"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = wrapToWidth(c.text, c.width, characters);
    EXPECT_EQ(lines, c.lines) << c.text;
    for (const std::string& line : lines) {
      EXPECT_LE(characters(line), c.width) << line;
    }
  }
}

TEST(DraftLines, ADeviceThatCannotMeasureStillGetsLinesThatFit) {
  const auto none = [](std::string_view) { return 0; };
  // 2 mm a character at 300 units an inch: 100 mm takes 50.
  const std::string text(120, 'x');
  const std::vector<std::string> lines = wrapToWidth(text, 100 * 300 * 10 / 254, none);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size() + lines[1].size() + lines[2].size(), text.size());
  EXPECT_LE(lines[0].size(), 50u);
}

}  // namespace
}  // namespace tilivakka
