#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/print_device.h"

namespace tilivakka::platform {

class PdfBinderDrawing;

/// Printing without a display: the "Print dialog" chooses, every time, a PDF document made in
/// memory, which the caller writes where it belongs once it is whole. The page is A4 portrait;
/// its printable area of 200 x 287 mm has its top-left corner 5 mm from the page's left and top
/// edges, at 300 dots per inch, so device unit u lies at 5 mm + u / 300 inch on the page. Text
/// is real text in Liberation Serif. Its devices must not outlive it.
class PdfPrinting final : public Printing {
 public:
  std::unique_ptr<PrintDevice> choosePrinter(Window& owner) override;
  /// Nothing to repaint: there is no window.
  void yieldToSystem() override {}

  /// The whole PDF file of the device chosen last, once its endDocument succeeded; empty
  /// before that, and for a document given up or failed.
  const std::string& document() const { return document_; }
  /// The same document handed over whole, which leaves this one empty.
  std::string takeDocument() { return std::move(document_); }
  /// The pages the device chosen last has ended.
  int pageCount() const { return pages_; }

 private:
  std::string document_;
  int pages_ = 0;
};

/// Several print runs into one PDF document made in memory, on the page and in the units of
/// PdfPrinting: each run's pages follow the previous run's, drawn exactly as the run alone
/// would draw them, and the document's outline has one entry per part at its first page. A
/// device's startDocument and endDocument only begin and end its run; the document's name is
/// the title given here, not the run's. Its devices must not outlive it, and it hands out one
/// at a time.
class PdfBinderPrinting final : public Printing {
 public:
  /// title and author (Windows-1252) go to the document's metadata; an empty one is left out.
  PdfBinderPrinting(std::string_view title, std::string_view author);
  ~PdfBinderPrinting() override;
  PdfBinderPrinting(const PdfBinderPrinting&) = delete;
  PdfBinderPrinting& operator=(const PdfBinderPrinting&) = delete;

  std::unique_ptr<PrintDevice> choosePrinter(Window& owner) override;
  void yieldToSystem() override {}

  /// The runs from now on make the part named name (Windows-1252): its outline entry points
  /// at the next page ended. A part without pages gets no entry.
  void beginPart(std::string_view name);
  /// The pages ended so far, over every run.
  int pageCount() const;
  /// Ends the document with its outline: the whole PDF file, or empty when the document failed
  /// or a run was given up (its device destroyed without a successful endDocument). Once only;
  /// no run may follow.
  std::string finish();

 private:
  std::unique_ptr<PdfBinderDrawing> document_;  // none when the PDF module is missing
};

}  // namespace tilivakka::platform
