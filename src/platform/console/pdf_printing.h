#pragma once

#include <string>

#include "platform/print_device.h"

namespace tilivakka::platform {

/// Printing without a display: the "Print dialog" chooses, every time, a PDF file at the
/// path given. The file is A4 portrait; its printable area of 200 x 287 mm has its top-left
/// corner 5 mm from the page's left and top edges, at 300 dots per inch, so device unit u
/// lies at 5 mm + u / 300 inch on the page. Text is real text in Liberation Serif. Pages go
/// to the file as they end; a device destroyed before endDocument removes its file.
class PdfPrinting final : public Printing {
 public:
  explicit PdfPrinting(std::string path) : path_(std::move(path)) {}

  std::unique_ptr<PrintDevice> choosePrinter(Window& owner) override;
  /// Nothing to repaint: there is no window.
  void yieldToSystem() override {}

 private:
  std::string path_;
};

}  // namespace tilivakka::platform
