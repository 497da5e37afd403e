#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console/pdf_engine.h"
#include "platform/print_device.h"

namespace tilivakka::platform {

/// Printing without a display: the "Print dialog" chooses, every time, a PDF document made in
/// memory, which the caller writes where it belongs once it is whole, or one streamed page by page
/// into the caller's output, so that memory stays the same however many pages there are. The page
/// is A4 portrait; its printable area of 200 x 287 mm has its top-left corner 5 mm from the page's
/// left and top edges, at 300 dots per inch, so device unit u lies at 5 mm + u / 300 inch on the
/// page. Text is real text in Liberation Serif. Its devices must not outlive it.
class PdfPrinting final : public Printing {
 public:
  /// Documents made in memory.
  PdfPrinting() = default;
  /// Documents written into output as they are made; document() stays empty. Each document
  /// chosen follows the one before it in output, so a caller chooses once.
  explicit PdfPrinting(PdfOutput output) : output_(std::move(output)) {}

  std::unique_ptr<PrintDevice> choosePrinter(Window& owner) override;
  /// Nothing to repaint: there is no window.
  void yieldToSystem() override {}

  /// The whole PDF file of the device chosen last, once its endDocument succeeded; empty
  /// before that, and for a document given up or failed.
  const std::string& document() const;
  /// The same document handed over whole, which leaves this one empty.
  std::string takeDocument();
  /// True once the device chosen last ended its document whole (into the output when streamed).
  bool documentWhole() const { return run_.whole; }
  /// The pages the device chosen last has ended.
  int pageCount() const { return run_.pages; }

 private:
  PdfOutput output_;         // none for a document in memory
  std::string document_;     // in memory: what the device's document has written so far
  int documentOfBytes_ = 0;  // the document (run_.documents) that document_ is of
  PdfRun run_;
};

/// Several print runs into one PDF document, made in memory or streamed into the caller's output
/// page by page, on the page and in the units of
/// PdfPrinting: each run's pages follow the previous run's, drawn exactly as the run alone
/// would draw them, and the document's outline has one entry per part at its first page. A
/// device's startDocument and endDocument only begin and end its run; the document's name is
/// the title given here, not the run's. Its devices must not outlive it, and it hands out one
/// at a time.
class PdfBinderPrinting final : public Printing {
 public:
  /// title and author (Windows-1252) go to the document's metadata; an empty one is left out.
  PdfBinderPrinting(std::string_view title, std::string_view author);
  /// The same, written into output as the pages end.
  PdfBinderPrinting(PdfOutput output, std::string_view title, std::string_view author);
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
  /// Ends the document with its outline: true when it is whole in its output, false when the
  /// document or its output failed or a run was given up (its device destroyed without a
  /// successful endDocument). Once only (false after); no run may follow.
  bool end();
  /// end() of a document in memory: the whole PDF file, or empty for false.
  std::string finish();

 private:
  std::string bytes_;                           // of a document in memory
  std::unique_ptr<PdfBinderDrawing> document_;  // none when the PDF module is missing
};

}  // namespace tilivakka::platform
