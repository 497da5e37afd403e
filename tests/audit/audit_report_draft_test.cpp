/*
 * Checks the draft of the audit report, made from a book, the open findings and the auditor's
 * notes. The fixture builds a book of two receipts, and each test passes its own findings and
 * notes through draft and searches the text for whole lines. Findings and notes meet only in the
 * report, where a receipt's comment goes under the finding about it.
 */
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
    // The report comes as windows-1252, while the literals here are UTF-8, so it is converted
    // before the search.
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
  // Slot 2 holds receipt number 2. The finding has no other link to the receipt than this text, so
  // it is taken from receiptPlace instead of being written out.
  const std::string where = receiptPlace(book.receipts[2]);
  const std::vector<AuditFinding> findings = {
      {AuditCheck::RoundSum, where, std::string("Pyöreä summa 600,00"_w)},
      {AuditCheck::Opening, "Tili 1000 Kassa", "Alkusaldo 1,00, edellinen loppusaldo 1,01"}};
  const std::vector<AuditNote> notes = {
      {1, packDate(15, 3, 2026), true, ""},
      {2, packDate(16, 3, 2026), false, "Kysytty rahastonhoitajalta"}};
  // Note 1 is checked, so one receipt of two counts as audited; note 2 is not, yet its comment is
  // printed.
  const std::string text = draft(findings, notes);
  EXPECT_NE(text.find("- Tasasummat: Kuitti 2 16.03.2026 Myynti: Pyöreä summa 600,00\n"
                      "  Kommentti: Kysytty rahastonhoitajalta\n"),
            std::string::npos)
      << text;
  // The blank line straight after shows that a finding on an account gets no comment line.
  EXPECT_NE(text.find("- Alkusaldot: Tili 1000 Kassa: Alkusaldo 1,00, edellinen loppusaldo 1,01\n"
                      "\nPaikka"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("- tositteita tarkastettu 1 kpl / kuitteja 2 kpl\n"), std::string::npos);
  EXPECT_EQ(text.find("ei avoimia havaintoja"), std::string::npos);
}

}  // namespace
}  // namespace tilivakka
