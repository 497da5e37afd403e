#include "audit/audit_report_draft.h"

#include <algorithm>
#include <memory>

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

Refusal printFailed() {
  return Refusal{"Tulostus ei onnistunut.", "Toiminnantarkastuskertomus", MessageIcon::Stop};
}

// The part of text from its start that fits, broken after a blank where one is; never empty.
std::size_t fittingLength(std::string_view text, int width,
                          const std::function<int(std::string_view)>& fits) {
  std::size_t fitting = 1;
  while (fitting < text.size() && fits(text.substr(0, fitting + 1)) <= width) ++fitting;
  if (fitting == text.size()) return fitting;
  // The blanks of the line's own indent are no place to break it.
  const std::size_t firstWord = text.find_first_not_of(' ');
  const std::size_t blank = text.substr(0, fitting + 1).find_last_of(' ');
  return blank != std::string_view::npos && blank > firstWord ? blank : fitting;
}

}  // namespace

std::vector<std::string> wrapToWidth(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure) {
  // Liberation Serif at 11 points averages under 2 mm a character.
  const auto fits = [&measure](std::string_view part) {
    const int measured = measure(part);
    return measured > 0 || part.empty() ? measured
                                        : static_cast<int>(part.size()) * 2 * 300 * 10 / 254;
  };
  const std::size_t indent = std::min(text.find_first_not_of(" -"), text.size());
  const std::string margin(indent, ' ');
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (true) {
    const std::string lead = lines.empty() ? std::string() : margin;
    const int room = std::max(width - fits(lead), 1);
    if (fits(rest) <= room) {
      lines.push_back(lead + std::string(rest));
      return lines;
    }
    const std::size_t length = fittingLength(rest, room, fits);
    lines.push_back(lead + std::string(rest.substr(0, length)));
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return lines;
  }
}

Result<void> printAuditReportDraft(std::string_view draft, platform::Printing& printing,
                                   platform::Window& owner) {
  std::unique_ptr<platform::PrintDevice> device = printing.choosePrinter(owner);
  if (!device || !device->startDocument("Toiminnantarkastuskertomus")) return printFailed();
  const platform::DeviceCapabilities caps = device->capabilities();
  const auto x = [&caps](int mm) { return mm * caps.logPixelsX * 10 / 254; };
  const auto y = [&caps](int mm) { return mm * caps.logPixelsY * 10 / 254; };
  constexpr int kMarginMm = 20;
  constexpr int kRowMm = 6;
  const int width = x(caps.horizontalSizeMm - 2 * kMarginMm);
  bool ok = true;
  bool pageOpen = false;
  int page = 0;
  int rowMm = 0;
  const auto newPage = [&] {
    if (pageOpen && !device->endPage()) return false;
    if (!device->startPage()) return false;
    pageOpen = true;
    ++page;
    device->selectFont({"Times New Roman", -(9 * caps.logPixelsY / 72), 400});
    device->text(x(caps.horizontalSizeMm - kMarginMm), y(caps.verticalSizeMm - 5),
                 platform::TextAlign::Right, "sivu " + std::to_string(page));
    rowMm = kMarginMm;
    return true;
  };
  bool heading = true;
  std::string_view rest = draft;
  while (ok && !rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view text = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const platform::FontDescription font{
        "Times New Roman", -((heading ? 14 : 11) * caps.logPixelsY / 72), heading ? 700 : 400};
    device->selectFont(font);
    const auto measure = [&device](std::string_view part) { return device->textWidth(part); };
    for (const std::string& line : wrapToWidth(text, width, measure)) {
      if (!pageOpen || rowMm + kRowMm > caps.verticalSizeMm - kMarginMm) {
        ok = newPage();
        if (!ok) break;
        device->selectFont(font);
      }
      rowMm += kRowMm;
      if (!line.empty()) device->text(x(kMarginMm), y(rowMm), platform::TextAlign::Left, line);
    }
    heading = false;
  }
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
