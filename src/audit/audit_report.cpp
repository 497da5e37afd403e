/*
 * Prints the findings and the sampled receipts on a chosen printer. Pages keeps the place on the
 * page in millimetres and opens pages as rows need them, so printAuditReport only hands it rows in
 * order. A failed row stops the later ones through ok, and the document is ended only when all
 * rows succeeded.
 */
#include "audit/audit_report.h"

#include "audit/wrapped_lines.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

using platform::TextAlign;

Refusal printFailed() {
  return Refusal{"Tulostus ei onnistunut.", "Tarkastus", MessageIcon::Stop};
}

// Rows down the page in millimetres, a new page when the next one would not fit.
class Pages {
 public:
  Pages(platform::PrintDevice& device, const Book& book)
      : device_(device), book_(book), caps_(device.capabilities()) {}

  // There are 25.4 mm to an inch, hence 10 / 254. Multiplying first keeps the precision: 10 mm at
  // 300 dots per inch is 30000 / 254 = 118.
  int x(int mm) const { return mm * caps_.logPixelsX * 10 / 254; }
  int y(int mm) const { return mm * caps_.logPixelsY * 10 / 254; }

  // A row, continued on the rows below where left is wider than the room beside right.
  bool row(std::string_view left, std::string_view right = {}, bool box = false,
           bool bold = false) {
    const platform::FontDescription font{"Times New Roman", -(10 * caps_.logPixelsY / 72),
                                         bold ? 700 : 400};
    // Selected before wrapping, so that the widths are measured in the font the row is printed in.
    device_.selectFont(font);
    const int indent = box ? 8 : 0;
    // Room left for the text after the box's indent, the right-hand text and a 4 mm space between
    // them.
    const int room =
        x(caps_.horizontalSizeMm - indent) - (right.empty() ? 0 : device_.textWidth(right) + x(4));
    const std::vector<std::string> lines =
        wrapToWidth(left, room, [this](std::string_view part) { return device_.textWidth(part); });
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The first row opens the first page. On a page 280 mm high the last row stands at 270,
      // since 276 + 6 no longer fits.
      if (!open_ || rowMm_ + kRowMm > caps_.verticalSizeMm) {
        if (!newPage()) return false;
      }
      // newPage leaves its heading font selected, so the row's own font is set again.
      device_.selectFont(font);
      const int top = y(rowMm_);
      // The box and the right-hand text belong to the first line only, not to its continuations.
      if (box && i == 0) {
        const int side = y(4);
        const int left0 = x(1);
        device_.line(left0, top - side, left0 + side, top - side);
        device_.line(left0 + side, top - side, left0 + side, top);
        device_.line(left0 + side, top, left0, top);
        device_.line(left0, top, left0, top - side);
      }
      device_.text(x(indent), top, TextAlign::Left, lines[i]);
      if (!right.empty() && i == 0) {
        device_.text(x(caps_.horizontalSizeMm), top, TextAlign::Right, right);
      }
      rowMm_ += kRowMm;
    }
    return true;
  }
  // Needs no page check, because the next row makes it. Before the first page it has no effect, as
  // newPage sets the position anew.
  void gap() { rowMm_ += kRowMm; }
  // The page must be closed before the document; if that fails, endDocument is not called.
  bool end() { return (!open_ || device_.endPage()) && device_.endDocument(); }

 private:
  static constexpr int kRowMm = 6;

  bool newPage() {
    if (open_ && !device_.endPage()) return false;
    if (!device_.startPage()) return false;
    open_ = true;
    ++page_;
    device_.selectFont({"Times New Roman", -(12 * caps_.logPixelsY / 72), 700});
    device_.text(0, y(8), TextAlign::Left, "Tarkastus: " + book_.info.associationName.str());
    device_.text(x(caps_.horizontalSizeMm), y(8), TextAlign::Right,
                 "sivu " + std::to_string(page_));
    device_.line(0, y(10), x(caps_.horizontalSizeMm), y(10));
    // The first row starts below the heading and its rule at 10 mm.
    rowMm_ = 18;
    return true;
  }

  platform::PrintDevice& device_;
  const Book& book_;
  platform::DeviceCapabilities caps_;
  bool open_ = false;
  int page_ = 0;
  int rowMm_ = 0;
};

}  // namespace

Result<void> printAuditReport(const Book& book, const std::vector<AuditFinding>& findings,
                              const std::vector<int>& sample, const std::string& made,
                              platform::Printing& printing, platform::Window& owner) {
  std::unique_ptr<platform::PrintDevice> device = printing.choosePrinter(owner);
  if (!device || !device->startDocument("Tarkastus")) return printFailed();
  Pages pages(*device, book);
  bool ok =
      pages.row("Tilikausi " + book.info.periodStart.str() + " - " + book.info.periodEnd.str()) &&
      pages.row(made);
  pages.gap();
  ok = ok && pages.row(findings.empty() ? std::string("Tarkastuksissa ei havaittu mitään."_w)
                                        : std::string("Havainnot"),
                       {}, false, true);
  for (const AuditFinding& f : findings) {
    ok = ok && pages.row(std::string(auditCheckName(f.check)) + ": " + f.where) &&
         pages.row("    " + f.text);
  }
  pages.gap();
  ok = ok && pages.row("Otos: tosite tarkastettu", {}, false, true);
  // Slots are used as indexes unchecked, so they must lie between 1 and receiptCount().
  for (const int slot : sample) {
    const Kirjaus& receipt = book.receipts[slot];
    ok = ok && pages.row(receiptPlace(receipt), formatMoney(receiptAmount(receipt)), true);
  }
  if (!ok || !pages.end()) return printFailed();
  return {};
}

}  // namespace tilivakka
