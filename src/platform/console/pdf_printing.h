#pragma once

#include <string>
#include <utility>

#include "platform/print_device.h"

namespace tilivakka::platform {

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

 private:
  std::string document_;
};

}  // namespace tilivakka::platform
