#pragma once

// Printing as the reports need it: a device chosen in the Print dialog, drawn in its own units.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "platform/graphics.h"
#include "platform/window.h"

namespace tilivakka::platform {

/// What a print device tells of itself.
struct DeviceCapabilities {
  int horizontalSizeMm;  // printable width in whole millimetres
  int verticalSizeMm;    // printable height in whole millimetres
  int logPixelsX;        // device units per inch across
  int logPixelsY;        // device units per inch down
};

enum class TextAlign {
  Left,   // the text starts at x
  Right,  // the text ends at x
};

/// A chosen printer or file. Positions are device units from the top-left corner of the
/// printable area; texts are Windows-1252. The document and page calls give false where the
/// system would report an error; a device drops what it has drawn when it is destroyed without
/// endDocument.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual DeviceCapabilities capabilities() const = 0;
  virtual bool startDocument(std::string_view documentName) = 0;
  virtual bool startPage() = 0;
  virtual bool endPage() = 0;
  virtual bool endDocument() = 0;
  /// Text from now on is drawn in this font: height < 0 is the character height in device
  /// units, weight 700 bold; "Times New Roman" stands for the metric-compatible serif at hand.
  virtual void selectFont(const FontDescription& font) = 0;
  /// One line of text with its baseline at y.
  virtual void text(int x, int y, TextAlign align, std::string_view text) = 0;
  /// How wide text would be drawn in the current font, in device units. A device that cannot
  /// measure gives 0, and then no text is cut to fit its column.
  virtual int textWidth(std::string_view text) {
    (void)text;
    return 0;
  }
  /// A line with the default pen.
  virtual void line(int x1, int y1, int x2, int y2) = 0;
  /// A solid black rectangle whose top-left corner is at (x, y): a barcode's bar, a QR module.
  virtual void fillRectangle(int x, int y, int width, int height) = 0;
};

class Printing;

/// Draws a document through printing, as a report's print run does: a preview's pages.
using PreviewDrawing = std::function<Result<void>(Printing& printing)>;
/// What the preview's "Tallenna PDF..." does, with the preview's window as the owner of its
/// dialogs and boxes.
using PreviewSaving = std::function<void(Window& preview)>;

/// The Print dialog and what a print run needs of the system besides its device.
class Printing {
 public:
  virtual ~Printing() = default;
  /// Runs the Print dialog over owner, opening on the default printer every time; the device
  /// chosen, or none when the user cancelled or the dialog failed.
  virtual std::unique_ptr<PrintDevice> choosePrinter(Window& owner) = 0;
  /// Lets the system and the program's own window repaint between rows; takes no input.
  virtual void yieldToSystem() = 0;
  /// The file (a system path) that the next Print dialog proposes should the user choose to
  /// print into a file, in place of the dialog's own name; that dialog uses it up. A printing
  /// without a Print dialog has nothing to propose.
  virtual void suggestOutputFile(const std::string& path) { (void)path; }
  /// A print preview window over owner, titled title (Windows-1252), until the user closes it.
  /// draw makes its pages before the window opens and again whenever they change (another page
  /// setup), each time on a printing whose choosePrinter gives a device over the preview's
  /// printer without any dialog; the window's own print button draws through the Print dialog.
  /// Its "Tallenna PDF..." runs save. A refusal of the first drawing comes back and no window
  /// opens; a later one is shown over the window. A printing without a screen shows nothing.
  virtual Result<void> showPreview(Window& owner, std::string_view title,
                                   const PreviewDrawing& draw, const PreviewSaving& save) {
    (void)owner, (void)title, (void)draw, (void)save;
    return {};
  }
};

}  // namespace tilivakka::platform
