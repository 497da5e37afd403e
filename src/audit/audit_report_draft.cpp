#include "audit/audit_report_draft.h"

#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr AuditCheck kChecks[] = {
    AuditCheck::Opening,         AuditCheck::Unbalanced,   AuditCheck::LineAccount,
    AuditCheck::Numbering,       AuditCheck::Period,       AuditCheck::BankStatement,
    AuditCheck::NegativeBalance, AuditCheck::NoDocument,   AuditCheck::DocumentMissing,
    AuditCheck::DocumentChanged, AuditCheck::ChangedAfter, AuditCheck::RoundSum,
    AuditCheck::PossibleDouble,
};

constexpr std::string_view kChecked =
    "Olen tarkastanut yhdistyksen kirjanpidon, tilinpäätöksen ja hallinnon tilikaudelta "_w;

// The comment the auditor gave the receipt a finding is about, if any.
const AuditNote* noteOfPlace(const Book& book, const std::vector<AuditNote>& notes,
                             const std::string& where) {
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    const Kirjaus& receipt = book.receipts[slot];
    if (receiptPlace(receipt) != where) continue;
    return findAuditNote(notes, receipt.receiptNumber, receipt.date);
  }
  return nullptr;
}

}  // namespace

std::string auditReportDraft(const Book& book, const std::vector<AuditFinding>& findings,
                             const std::vector<AuditNote>& notes) {
  const std::string period = book.info.periodStart.str() + " - " + book.info.periodEnd.str();
  std::string text = "TOIMINNANTARKASTUSKERTOMUS\n\n";
  text += book.info.associationName.str() + "\n";
  text += "Tilikausi " + period + "\n\n";
  text += std::string(kChecked) + period + ".\n\n";

  text += "Tarkastettu:\n";
  for (const AuditCheck check : kChecks) text += "- " + std::string(auditCheckName(check)) + "\n";
  int checked = 0;
  for (const AuditNote& note : notes) checked += note.checked ? 1 : 0;
  text += "- tositteita tarkastettu " + std::to_string(checked) + " kpl / kuitteja " +
          std::to_string(book.receiptCount()) + " kpl\n\n";

  text += std::string("Avoimet havainnot:\n");
  if (findings.empty()) text += "- ei avoimia havaintoja\n";
  for (const AuditFinding& finding : findings) {
    text += "- " + std::string(auditCheckName(finding.check)) + ": " + finding.where + ": " +
            finding.text + "\n";
    const AuditNote* note = noteOfPlace(book, notes, finding.where);
    if (note != nullptr && !note->comment.empty()) text += "  Kommentti: " + note->comment + "\n";
  }

  text += "\nPaikka: ____________________\n";
  text += std::string("Päivämäärä: ____________________\n\n"_w);
  text += "______________________________\nNimi, toiminnantarkastaja\n";
  return text;
}

}  // namespace tilivakka
