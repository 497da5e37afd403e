#pragma once

#include <QPainter>
#include <QString>
#include <memory>

#include "platform/print_device.h"

class QPrinter;

namespace tilivakka::platform {

/// A print device on a QPrinter: its printable area is the device's area, and the painter's
/// origin, as the printer leaves it, lies at that area's top-left corner.
class QtPrintDevice final : public PrintDevice {
 public:
  /// Takes a printer the Print dialog set up, or one a caller prepared (a PDF file, say).
  explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
  /// Draws on a printer that someone else owns and that outlives the device: a preview's.
  explicit QtPrintDevice(QPrinter& printer);
  /// Without endDocument the job is abandoned: see the definition for what Qt lets through.
  ~QtPrintDevice() override;
  QtPrintDevice(const QtPrintDevice&) = delete;
  QtPrintDevice& operator=(const QtPrintDevice&) = delete;

  /// The printable area in whole millimetres, cut toward zero, and the printer's resolution.
  DeviceCapabilities capabilities() const override;
  bool startDocument(std::string_view documentName) override;
  bool startPage() override;
  bool endPage() override { return true; }
  bool endDocument() override;
  void selectFont(const FontDescription& font) override;
  void text(int x, int y, TextAlign align, std::string_view text) override;
  int textWidth(std::string_view text) override;
  void line(int x1, int y1, int x2, int y2) override;
  void fillRectangle(int x, int y, int width, int height) override;

  QPrinter& printer() { return *printer_; }

 private:
  std::unique_ptr<QPrinter> owned_;
  QPrinter* printer_;
  QPainter painter_;
  int pagesStarted_ = 0;
};

/// The Print dialog of Qt over the system's printers and its own print-to-PDF choice.
class QtPrinting final : public Printing {
 public:
  /// A fresh printer every time, so the dialog opens on the default printer; the page range,
  /// selection and current-page choices are not offered, since the reports print everything.
  std::unique_ptr<PrintDevice> choosePrinter(Window& owner) override;
  /// Repaints what is waiting to be repainted; input stays queued until the command ends.
  void yieldToSystem() override;
  /// The print-to-file name of the next Print dialog; the dialog still opens on the default
  /// printer.
  void suggestOutputFile(const std::string& path) override;
  /// Qt's print preview window (pages, zoom, page setup and its own print button) on a fresh
  /// printer, with "Tallenna PDF..." added to its tool bar.
  Result<void> showPreview(Window& owner, std::string_view title, const PreviewDrawing& draw,
                           const PreviewSaving& save) override;

 private:
  QString suggestedOutputFile_;
};

}  // namespace tilivakka::platform
