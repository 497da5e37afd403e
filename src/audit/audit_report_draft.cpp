/*
 * Composes the auditor's report as plain text and prints such a text. auditReportDraft joins the
 * book's details, the list of checks, the findings with the auditor's comments and the lines for
 * signing. printAuditReportDraft takes any text, sets its first line as a heading, wraps the rest
 * within margins and numbers the pages. The two share no state, so the text may be changed between
 * them.
 */
#include "audit/audit_report_draft.h"

#include <algorithm>
#include <memory>

#include "audit/wrapped_lines.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The report lists the checks from this table, in this order; one left out here would not be named
// as made.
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
  // A finding carries only text, so the receipt is found by building each receipt's place again
  // and comparing. The first match is used. Places of accounts and statements match no receipt and
  // give null.
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    const Kirjaus& receipt = book.receipts[slot];
    if (receiptPlace(receipt) != where) continue;
    return findAuditNote(notes, receipt.receiptNumber, receipt.date);
  }
  return nullptr;
}

Refusal printFailed() {
  return Refusal{"Tulostus ei onnistunut.", "Toiminnantarkastuskertomus", MessageIcon::Stop};
}

}  // namespace

Result<void> printAuditReportDraft(std::string_view draft, platform::Printing& printing,
                                   platform::Window& owner) {
  std::unique_ptr<platform::PrintDevice> device = printing.choosePrinter(owner);
  if (!device || !device->startDocument("Toiminnantarkastuskertomus")) return printFailed();
  const platform::DeviceCapabilities caps = device->capabilities();
  const auto x = [&caps](int mm) { return mm * caps.logPixelsX * 10 / 254; };
  const auto y = [&caps](int mm) { return mm * caps.logPixelsY * 10 / 254; };
  constexpr int kMarginMm = 20;
  constexpr int kRowMm = 6;
  // The margin is taken off on both sides.
  const int width = x(caps.horizontalSizeMm - 2 * kMarginMm);
  bool ok = true;
  bool pageOpen = false;
  int page = 0;
  int rowMm = 0;
  // Closes the page before, if any, and opens the next. It leaves the small font of the page
  // number selected, so the caller must select its own font again.
  const auto newPage = [&] {
    if (pageOpen && !device->endPage()) return false;
    if (!device->startPage()) return false;
    pageOpen = true;
    ++page;
    device->selectFont({"Times New Roman", -(9 * caps.logPixelsY / 72), 400});
    // The page number stands 5 mm from the bottom, inside the margin that the rows keep clear.
    device->text(x(caps.horizontalSizeMm - kMarginMm), y(caps.verticalSizeMm - 5),
                 platform::TextAlign::Right, "sivu " + std::to_string(page));
    rowMm = kMarginMm;
    return true;
  };
  bool heading = true;
  std::string_view rest = draft;
  while (ok && !rest.empty()) {
    // A last line without a line break ends at the end of the text; the two minimums keep both
    // cuts within it.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view text = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const platform::FontDescription font{
        "Times New Roman", -((heading ? 14 : 11) * caps.logPixelsY / 72), heading ? 700 : 400};
    device->selectFont(font);
    const auto measure = [&device](std::string_view part) { return device->textWidth(part); };
    for (const std::string& line : wrapToWidth(text, width, measure)) {
      // The position is advanced before drawing, so the first row stands at 26 mm. With a height
      // of 280 mm the last one stands at 260.
      if (!pageOpen || rowMm + kRowMm > caps.verticalSizeMm - kMarginMm) {
        ok = newPage();
        // Leaves only the inner loop; ok being false then ends the outer one.
        if (!ok) break;
        device->selectFont(font);
      }
      rowMm += kRowMm;
      // An empty line still moves the position down, which keeps the draft's blank lines on paper.
      if (!line.empty()) device->text(x(kMarginMm), y(rowMm), platform::TextAlign::Left, line);
    }
    // Cleared after the whole first line, so a heading that wraps stays in the large font
    // throughout.
    heading = false;
  }
  // An empty draft opens no page, so only the document is ended.
  if (!ok || (pageOpen && !device->endPage()) || !device->endDocument()) return printFailed();
  return {};
}

std::string auditReportDraft(const Book& book, const std::vector<AuditFinding>& findings,
                             const std::vector<AuditNote>& notes) {
  const std::string period = book.info.periodStart.str() + " - " + book.info.periodEnd.str();
  std::string text = "TOIMINNANTARKASTUSKERTOMUS\n\n";
  text += book.info.associationName.str() + "\n";
  text += "Tilikausi " + period + "\n\n";
  text += std::string(kChecked) + period + ".\n\n";

  text += "Tarkastettu:\n";
  for (const AuditCheck check : kChecks) text += "- " + std::string(auditCheckName(check)) + "\n";
  // Counts the notes marked as checked, without matching them to the book's receipts, and sets the
  // count beside the number of receipts.
  int checked = 0;
  for (const AuditNote& note : notes) checked += note.checked ? 1 : 0;
  text += "- tositteita tarkastettu " + std::to_string(checked) + " kpl / kuitteja " +
          std::to_string(book.receiptCount()) + " kpl\n\n";

  text += std::string("Avoimet havainnot:\n");
  if (findings.empty()) text += "- ei avoimia havaintoja\n";
  for (const AuditFinding& finding : findings) {
    text += "- " + std::string(auditCheckName(finding.check)) + ": " + finding.where + ": " +
            finding.text + "\n";
    // A note that is only ticked has an empty comment and adds no line. A receipt with several
    // findings repeats its comment under each.
    const AuditNote* note = noteOfPlace(book, notes, finding.where);
    if (note != nullptr && !note->comment.empty()) text += "  Kommentti: " + note->comment + "\n";
  }

  text += "\nPaikka: ____________________\n";
  text += std::string("Päivämäärä: ____________________\n\n"_w);
  text += "______________________________\nNimi, toiminnantarkastaja\n";
  return text;
}

}  // namespace tilivakka
