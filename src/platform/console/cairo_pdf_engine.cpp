// The PDF device's drawing through cairo, built into the module libtilivakka_pdf.so so that only
// the commands that write a PDF load cairo and the libraries it needs.

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "model/windows1252.h"
#include "platform/bundled_fonts.h"
#include "platform/console/pdf_engine.h"
#include "platform/loadable_module.h"

namespace tilivakka::platform {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kMarginMm = 5;
constexpr int kDotsPerInch = 300;

// One PDF file, written into its output as cairo makes it.
class PdfFile {
 public:
  explicit PdfFile(PdfOutput output)
      : output_(std::move(output)),
        surface_(cairo_pdf_surface_create_for_stream(write, this, kPageWidthMm * kPointsPerMm,
                                                     kPageHeightMm * kPointsPerMm)) {
    // No creation time (cairo leaves the date out for a text that is none): the same book
    // gives the same file, so that a manifest of an auditor's pack proves it unchanged.
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, "");
  }
  // A surface destroyed unfinished still writes its end; a document given up gets none of it.
  ~PdfFile() {
    output_ = nullptr;
    cairo_surface_destroy(surface_);
  }
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  cairo_surface_t* surface() const { return surface_; }
  bool healthy() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }

  void setMetadata(cairo_pdf_metadata_t field, std::string_view text) {
    cairo_pdf_surface_set_metadata(surface_, field, windows1252ToUtf8(text).c_str());
  }

  // Writes the end of the file; false when cairo or the output failed at any point.
  bool finish() {
    cairo_surface_finish(surface_);
    return healthy();
  }

 private:
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* file = static_cast<PdfFile*>(closure);
    if (!file->output_) return CAIRO_STATUS_SUCCESS;
    // No exception may cross cairo's C code.
    try {
      if (!file->output_(std::string_view(reinterpret_cast<const char*>(data), length))) {
        return CAIRO_STATUS_WRITE_ERROR;
      }
    } catch (const std::bad_alloc&) {
      return CAIRO_STATUS_NO_MEMORY;
    } catch (...) {
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  PdfOutput output_;
  cairo_surface_t* surface_;
};

// A font as a run selected it, with what cairo would find out again for every text: its
// scaled font, and each character's glyphs and advance, looked up on first use.
struct CachedFont {
  struct Character {
    bool known = false;
    std::vector<cairo_glyph_t> glyphs;  // x and y from the character's origin
    double advance = 0;
  };

  std::string face;  // as selected, empty for cairo's default
  bool bold = false;
  int height = 0;
  double size = 0;  // cairo's font size
  cairo_scaled_font_t* font = nullptr;
  std::array<Character, 256> characters;  // by Windows-1252 byte
  std::vector<cairo_glyph_t> pageGlyphs;  // this page's texts in this font, not yet shown
};

// A print run's drawing on a PDF surface, in device units. The texts of a page are drawn as
// runs of glyphs, one call per font when the page ends, the glyphs placed as cairo's own
// show_text places them (each at the previous one's position plus its advance, no kerning);
// rules are drawn as they come. A derived device ends the drawing in its own destructor,
// before the surface it drew on may go.
class PdfDrawing : public PrintDevice {
 public:
  PdfDrawing() = default;
  PdfDrawing(const PdfDrawing&) = delete;
  PdfDrawing& operator=(const PdfDrawing&) = delete;
  ~PdfDrawing() override {
    for (const std::unique_ptr<CachedFont>& font : fonts_) {
      cairo_scaled_font_destroy(font->font);
    }
  }

  DeviceCapabilities capabilities() const override {
    return {static_cast<int>(kPageWidthMm - 2 * kMarginMm),
            static_cast<int>(kPageHeightMm - 2 * kMarginMm), kDotsPerInch, kDotsPerInch};
  }

  // A cairo page begins with what is drawn after the previous one was shown.
  bool startPage() override { return healthy(); }

  bool endPage() override {
    showPageTexts();
    cairo_show_page(cairo_);
    return healthy();
  }

  void selectFont(const FontDescription& font) override {
    const bool bold = font.weight >= 600;
    // A height of 0 keeps the size the font before it had, cairo's default 10 at first.
    const double keptSize = current_ != nullptr ? current_->size : 10;
    for (const std::unique_ptr<CachedFont>& cached : fonts_) {
      if (cached->face == font.face && cached->bold == bold && cached->height == font.height &&
          (font.height != 0 || cached->size == keptSize)) {
        current_ = cached.get();
        return;
      }
    }
    const bool timesNewRoman = font.face == "Times New Roman";
    const std::string face = timesNewRoman ? "Liberation Serif" : std::string(font.face);
    cairo_select_font_face(cairo_, face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = keptSize;
    if (font.height < 0) {
      size = -font.height;
    } else if (font.height > 0) {
      // A positive height is the whole cell, ascent and descent together.
      cairo_set_font_size(cairo_, font.height);
      cairo_font_extents_t extents;
      cairo_font_extents(cairo_, &extents);
      const double cell = extents.ascent + extents.descent;
      size = cell > 0 ? font.height * font.height / cell : font.height;
    }
    cairo_set_font_size(cairo_, size);
    current_ = addFont(std::string(font.face), bold, font.height, size);
  }

  int textWidth(std::string_view text) override {
    CachedFont& font = currentFont();
    double width = 0;
    for (const char byte : text.substr(0, text.find('\0'))) width += character(font, byte).advance;
    return static_cast<int>(std::ceil(width));
  }

  void text(int x, int y, TextAlign align, std::string_view text) override {
    CachedFont& font = currentFont();
    // The texts were C strings to cairo: nothing after a NUL was drawn.
    text = text.substr(0, text.find('\0'));
    double left = x;
    if (align == TextAlign::Right) {
      double width = 0;
      for (const char byte : text) width += character(font, byte).advance;
      left -= width;
    }
    // The origin goes through cairo's current point, which keeps device space in 1/256ths,
    // so the glyphs start where show_text started them.
    cairo_move_to(cairo_, left, y);
    double position = left;
    double baseline = y;
    cairo_get_current_point(cairo_, &position, &baseline);
    for (const char byte : text) {
      const CachedFont::Character& c = character(font, byte);
      for (const cairo_glyph_t& glyph : c.glyphs) {
        font.pageGlyphs.push_back({glyph.index, position + glyph.x, baseline + glyph.y});
      }
      position += c.advance;
    }
  }

  void line(int x1, int y1, int x2, int y2) override {
    cairo_move_to(cairo_, x1, y1);
    cairo_line_to(cairo_, x2, y2);
    cairo_stroke(cairo_);
  }

  void fillRectangle(int x, int y, int width, int height) override {
    cairo_rectangle(cairo_, x, y, width, height);
    cairo_fill(cairo_);
  }

 protected:
  // Draws the texts gathered since the page began, the glyphs of each font in one call.
  void showPageTexts() {
    for (const std::unique_ptr<CachedFont>& font : fonts_) {
      if (font->pageGlyphs.empty()) continue;
      cairo_set_scaled_font(cairo_, font->font);
      cairo_show_glyphs(cairo_, font->pageGlyphs.data(), static_cast<int>(font->pageGlyphs.size()));
      font->pageGlyphs.clear();
    }
  }

  // A fresh context for every run, so that no run inherits another's font or position.
  bool beginDrawing(cairo_surface_t* surface) {
    endDrawing();
    cairo_ = cairo_create(surface);
    // From here on the user space is device units from the printable area's corner.
    cairo_translate(cairo_, kMarginMm * kPointsPerMm, kMarginMm * kPointsPerMm);
    cairo_scale(cairo_, 72.0 / kDotsPerInch, 72.0 / kDotsPerInch);
    cairo_set_source_rgb(cairo_, 0, 0, 0);
    cairo_set_line_width(cairo_, 1);
    current_ = nullptr;
    return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS;
  }

  void endDrawing() {
    if (cairo_ != nullptr) {
      // A document ended without ending its page still has that page's texts.
      showPageTexts();
      cairo_destroy(cairo_);
    }
    cairo_ = nullptr;
  }

  bool healthy() const {
    return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(cairo_get_target(cairo_)) == CAIRO_STATUS_SUCCESS;
  }

 private:
  // The context's font as it now stands, kept under the selection that made it.
  CachedFont* addFont(std::string face, bool bold, int height, double size) {
    auto font = std::make_unique<CachedFont>();
    font->face = std::move(face);
    font->bold = bold;
    font->height = height;
    font->size = size;
    font->font = cairo_scaled_font_reference(cairo_get_scaled_font(cairo_));
    fonts_.push_back(std::move(font));
    return fonts_.back().get();
  }

  CachedFont& currentFont() {
    if (current_ == nullptr) {
      // Text before any font: cairo's own default, as the fresh context has it.
      if (defaultFont_ == nullptr) defaultFont_ = addFont({}, false, 0, 10);
      current_ = defaultFont_;
    }
    return *current_;
  }

  static const CachedFont::Character& character(CachedFont& font, char byte) {
    CachedFont::Character& c = font.characters[static_cast<unsigned char>(byte)];
    if (c.known) return c;
    c.known = true;
    const std::string utf8 = windows1252ToUtf8(std::string_view(&byte, 1));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font.font, 0, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
      return c;
    }
    c.glyphs.assign(glyphs, glyphs + count);
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font.font, glyphs, count, &extents);
    c.advance = extents.x_advance;
    cairo_glyph_free(glyphs);
    return c;
  }

  cairo_t* cairo_ = nullptr;
  // Every font selected on this device so far, in the order of their first use.
  std::vector<std::unique_ptr<CachedFont>> fonts_;
  CachedFont* current_ = nullptr;
  CachedFont* defaultFont_ = nullptr;
};

// A document of its own for every run.
class PdfPrintDevice final : public PdfDrawing {
 public:
  PdfPrintDevice(PdfOutput output, PdfRun& run) : output_(std::move(output)), run_(run) {}
  ~PdfPrintDevice() override { endDrawing(); }

  bool startDocument(std::string_view documentName) override {
    endDrawing();
    file_.reset();
    run_.whole = false;
    ++run_.documents;
    file_ = std::make_unique<PdfFile>(output_);
    file_->setMetadata(CAIRO_PDF_METADATA_TITLE, documentName);
    return beginDrawing(file_->surface());
  }

  bool endPage() override {
    ++run_.pages;
    return PdfDrawing::endPage();
  }

  bool endDocument() override {
    // Texts drawn after the last page ended make a page of their own, as cairo's own did.
    showPageTexts();
    const bool written = file_->finish() && healthy();
    endDrawing();
    run_.whole = written;
    file_.reset();
    return written;
  }

 private:
  PdfOutput output_;
  PdfRun& run_;
  std::unique_ptr<PdfFile> file_;
};

// The binder's one document and what its runs have added to it.
struct PdfBinderDocument {
  struct Part {
    std::string name;  // UTF-8
    int firstPage;     // 1 for the document's first
  };

  explicit PdfBinderDocument(PdfOutput output) : file(std::move(output)) {}

  PdfFile file;
  std::vector<Part> parts;
  int pages = 0;
  bool failed = false;
  bool finished = false;
};

// A run on the binder's one document, after the runs before it.
class PdfBinderDevice final : public PdfDrawing {
 public:
  explicit PdfBinderDevice(PdfBinderDocument& document) : document_(document) {}
  ~PdfBinderDevice() override {
    if (started_) document_.failed = true;
    endDrawing();
  }

  bool startDocument(std::string_view) override {
    started_ = true;
    return beginDrawing(document_.file.surface());
  }

  bool endPage() override {
    ++document_.pages;
    return PdfDrawing::endPage();
  }

  bool endDocument() override {
    showPageTexts();
    const bool drawn = healthy();
    endDrawing();
    started_ = !drawn;
    return drawn;
  }

 private:
  PdfBinderDocument& document_;
  bool started_ = false;  // a run begun and not ended whole
};

class CairoBinder final : public PdfBinderDrawing {
 public:
  CairoBinder(PdfOutput output, std::string_view title, std::string_view author)
      : document_(std::move(output)) {
    if (!title.empty()) document_.file.setMetadata(CAIRO_PDF_METADATA_TITLE, title);
    if (!author.empty()) document_.file.setMetadata(CAIRO_PDF_METADATA_AUTHOR, author);
  }

  std::unique_ptr<PrintDevice> device() override {
    return std::make_unique<PdfBinderDevice>(document_);
  }

  void beginPart(std::string_view name) override {
    document_.parts.push_back({windows1252ToUtf8(name), document_.pages + 1});
  }

  int pageCount() const override { return document_.pages; }

  bool finish() override {
    if (document_.finished) return false;
    document_.finished = true;
    PdfFile& file = document_.file;
    // Added once every page is there, since an entry can only point at a page that exists.
    const std::vector<PdfBinderDocument::Part>& parts = document_.parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const PdfBinderDocument::Part& part = parts[i];
      const int next = i + 1 < parts.size() ? parts[i + 1].firstPage : document_.pages + 1;
      if (next == part.firstPage) continue;
      const std::string link = "page=" + std::to_string(part.firstPage);
      cairo_pdf_surface_add_outline(file.surface(), CAIRO_PDF_OUTLINE_ROOT, part.name.c_str(),
                                    link.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
    }
    document_.parts.clear();
    return file.finish() && !document_.failed;
  }

 private:
  PdfBinderDocument document_;
};

class CairoPdfEngine final : public PdfEngine {
 public:
  std::unique_ptr<PrintDevice> printDevice(PdfOutput output, PdfRun& run) const override {
    return std::make_unique<PdfPrintDevice>(std::move(output), run);
  }
  std::unique_ptr<PdfBinderDrawing> binder(PdfOutput output, std::string_view title,
                                           std::string_view author) const override {
    return std::make_unique<CairoBinder>(std::move(output), title, author);
  }
};

}  // namespace

}  // namespace tilivakka::platform

TILIVAKKA_MODULE_ENTRY const tilivakka::platform::PdfEngine* tilivakkaPdfEngine() {
  tilivakka::platform::addBundledFontsToProcess();
  static const tilivakka::platform::CairoPdfEngine engine;
  return &engine;
}
