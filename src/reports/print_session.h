#pragma once

// The frame every report prints in: the chosen printer, its scale and fonts, and drawing in
// millimetres from the top-left corner of the printable area.

#include <memory>
#include <string>
#include <string_view>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// One print run, from the Print dialog to the release of the printer; a report keeps it as a
/// local, and runs never nest since printing is synchronous. It holds the device only between a
/// successful openPrinter and closePrinter, and its destructor closes the printer, so a report
/// that returns early on a failure still releases it. It does not show the wait cursor before
/// the dialog (the menu command does), and it shows no message: its refusals go back to the caller.
class PrintSession {
 public:
  PrintSession(platform::Printing& printing, platform::Window& owner);
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  /// Runs the Print dialog over the owner and prepares scale and fonts: true with the printer
  /// open, false when the user cancelled (nothing to tell), and the refusal "Paperikoko: ..." when
  /// the printable area is below 180 x 250 mm (the device is released).
  Result<bool> openPrinter();
  /// Starts the document under this name (Windows-1252); false when the device refuses.
  bool startDocument(std::string_view documentName);
  /// false when the device refuses the page; the reports decide whether that matters.
  bool startPage();
  bool endPage();
  bool endDocument();

  void useHeadingFont();
  void useBodyFont();
  /// Text whose baseline starts at (x, y) millimetres; Windows-1252.
  void textLeft(double x, double y, std::string_view text);
  /// Text whose baseline ends at (x, y) millimetres: amounts at the right edge of their column.
  void textRight(double x, double y, std::string_view text);
  /// textLeft of a text in a column that the text rightText, drawn by textRight at rightX,
  /// closes: a text too long for the column is cut after its last whole character that ends a
  /// millimetre before rightText starts, as the device measures them (a device that cannot
  /// measure cuts nothing).
  void textLeftBefore(double x, double y, std::string_view text, double rightX,
                      std::string_view rightText);
  /// A horizontal rule at y from x1 to x2, millimetres.
  void drawRule(double x1, double x2, double y);
  /// A solid black rectangle in device units from the printable area's corner: a code's
  /// modules, which a scanner reads only when each is the same whole count of units.
  void fillDeviceRectangle(int x, int y, int width, int height);
  /// A position in millimetres in device units, as every drawing call converts it.
  int deviceX(double x) const;
  int deviceY(double y) const;
  /// The title right at the top, the association and period left, a rule under both; in the
  /// font selected (the heading font by the calling order of every report).
  void printPageHeader(const BookInfo& info, std::string_view title);

  /// Lets the system repaint between rows; the run cannot be cancelled there.
  void yieldToSystem();
  /// Releases the device; nothing to do when none is held. Safe to call more than once.
  void closePrinter();

  /// Printable height in whole millimetres; every page-bottom limit is measured from it.
  int pageHeightMm() const { return pageHeightMm_; }
  int pageWidthMm() const { return pageWidthMm_; }
  /// Device units per millimetre, kept as 32-bit floats as every position is converted by them:
  /// 11.811024 at 300 dots per inch.
  float pixelsPerMmX() const { return pixelsPerMmX_; }
  float pixelsPerMmY() const { return pixelsPerMmY_; }
  const platform::FontDescription& bodyFont() const { return bodyFont_; }
  const platform::FontDescription& headingFont() const { return headingFont_; }

 private:
  platform::PrintDevice& device();

  platform::Printing& printing_;
  platform::Window& owner_;
  std::unique_ptr<platform::PrintDevice> device_;
  int pageWidthMm_ = 0;
  int pageHeightMm_ = 0;
  float pixelsPerMmX_ = 0;
  float pixelsPerMmY_ = 0;
  platform::FontDescription bodyFont_{};
  platform::FontDescription headingFont_{};
};

/// A report's failure as the user hears of it: this text in a stop box captioned "Tilivakka".
Refusal printFailure(std::string_view text);

/// A report's page title with its page number: pageTitle("Tilikartta", 2) is
/// "Tilikartta,   sivu 2".
std::string pageTitle(std::string_view report, int page);

}  // namespace tilivakka
