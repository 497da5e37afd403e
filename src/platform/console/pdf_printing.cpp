#include "platform/console/pdf_printing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <new>

#include "model/windows1252.h"

namespace tilivakka::platform {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kMarginMm = 5;
constexpr int kDotsPerInch = 300;

class PdfPrintDevice final : public PrintDevice {
 public:
  // finished gets the whole file at a successful endDocument, and only then.
  explicit PdfPrintDevice(std::string& finished) : finished_(finished) {}
  ~PdfPrintDevice() override { close(); }
  PdfPrintDevice(const PdfPrintDevice&) = delete;
  PdfPrintDevice& operator=(const PdfPrintDevice&) = delete;

  DeviceCapabilities capabilities() const override {
    return {static_cast<int>(kPageWidthMm - 2 * kMarginMm),
            static_cast<int>(kPageHeightMm - 2 * kMarginMm), kDotsPerInch, kDotsPerInch};
  }

  bool startDocument(std::string_view documentName) override {
    close();
    bytes_.clear();
    surface_ = cairo_pdf_surface_create_for_stream(write, this, kPageWidthMm * kPointsPerMm,
                                                   kPageHeightMm * kPointsPerMm);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                   windows1252ToUtf8(documentName).c_str());
    cairo_ = cairo_create(surface_);
    // From here on the user space is device units from the printable area's corner.
    cairo_translate(cairo_, kMarginMm * kPointsPerMm, kMarginMm * kPointsPerMm);
    cairo_scale(cairo_, 72.0 / kDotsPerInch, 72.0 / kDotsPerInch);
    cairo_set_source_rgb(cairo_, 0, 0, 0);
    cairo_set_line_width(cairo_, 1);
    return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS;
  }

  // A cairo page begins with what is drawn after the previous one was shown.
  bool startPage() override { return healthy(); }

  bool endPage() override {
    cairo_show_page(cairo_);
    return healthy();
  }

  bool endDocument() override {
    cairo_surface_finish(surface_);
    const bool written = healthy();
    close();
    if (written) finished_ = std::move(bytes_);
    return written;
  }

  void selectFont(const FontDescription& font) override {
    const bool timesNewRoman = font.face == "Times New Roman";
    const std::string face = timesNewRoman ? "Liberation Serif" : std::string(font.face);
    cairo_select_font_face(cairo_, face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    if (font.height < 0) {
      cairo_set_font_size(cairo_, -font.height);
    } else if (font.height > 0) {
      // A positive height is the whole cell, ascent and descent together.
      cairo_set_font_size(cairo_, font.height);
      cairo_font_extents_t extents;
      cairo_font_extents(cairo_, &extents);
      const double cell = extents.ascent + extents.descent;
      if (cell > 0) cairo_set_font_size(cairo_, font.height * font.height / cell);
    }
  }

  void text(int x, int y, TextAlign align, std::string_view text) override {
    const std::string utf8 = windows1252ToUtf8(text);
    double left = x;
    if (align == TextAlign::Right) {
      cairo_text_extents_t extents;
      cairo_text_extents(cairo_, utf8.c_str(), &extents);
      left -= extents.x_advance;
    }
    cairo_move_to(cairo_, left, y);
    cairo_show_text(cairo_, utf8.c_str());
  }

  void line(int x1, int y1, int x2, int y2) override {
    cairo_move_to(cairo_, x1, y1);
    cairo_line_to(cairo_, x2, y2);
    cairo_stroke(cairo_);
  }

 private:
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* device = static_cast<PdfPrintDevice*>(closure);
    // No exception may cross cairo's C code.
    try {
      device->bytes_.append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
      return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  bool healthy() const {
    return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }

  // A surface destroyed unfinished still writes its end, into bytes_ that nobody takes.
  void close() {
    if (cairo_ != nullptr) cairo_destroy(cairo_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    cairo_ = nullptr;
    surface_ = nullptr;
  }

  std::string& finished_;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

}  // namespace

std::unique_ptr<PrintDevice> PdfPrinting::choosePrinter(Window&) {
  document_.clear();
  return std::make_unique<PdfPrintDevice>(document_);
}

}  // namespace tilivakka::platform
