// The PDF device draws a page's texts as glyph runs; these tests hold it to what drawing each
// text with cairo's show_text gave: the same text read back and the same pixels rendered.

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared/calculated_book.h"
#include "model/windows1252.h"
#include "platform/console/console_window.h"
#include "platform/console/pdf_printing.h"
#include "reports/report_catalogue.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using tilivakka::testing::runProcess;
using tilivakka::testing::TemporaryFolder;

// The device as it was before the glyph runs: each text measured and shown by itself.
class ShowTextDevice final : public PrintDevice {
 public:
  // Keeps a reference to the caller's string, which must outlive the device and is filled only
  // when the document ends.
  explicit ShowTextDevice(std::string& document) : document_(document) {}
  // Ends a document its user left open. After an endDocument the context is null and the second
  // call does nothing.
  ~ShowTextDevice() override { endDocument(); }

  // The A4 sheet of 210 by 297 mm less 5 mm on each side, at 300 dots per inch.
  DeviceCapabilities capabilities() const override { return {200, 287, 300, 300}; }

  bool startDocument(std::string_view) override {
    surface_ =
        cairo_pdf_surface_create_for_stream(write, this, 210 * kPointsPerMm, 297 * kPointsPerMm);
    cairo_ = cairo_create(surface_);
    // The move comes before the scaling, so it is in points. After the scaling one unit is 1/300
    // inch, or 0.24 points: x = 300 lands one inch inside the margin.
    cairo_translate(cairo_, 5 * kPointsPerMm, 5 * kPointsPerMm);
    cairo_scale(cairo_, 72.0 / 300, 72.0 / 300);
    cairo_set_source_rgb(cairo_, 0, 0, 0);
    cairo_set_line_width(cairo_, 1);
    return true;
  }
  bool startPage() override { return true; }
  bool endPage() override {
    // Puts out the page and starts an empty one. Font, scale and colour stay as they were, which
    // is why startPage has nothing to do.
    cairo_show_page(cairo_);
    return true;
  }
  bool endDocument() override {
    if (cairo_ == nullptr) return false;
    cairo_destroy(cairo_);
    // Finishing the surface writes the rest of the PDF through write, so bytes_ is complete only
    // after this and may not be copied earlier.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    cairo_ = nullptr;
    document_ = bytes_;
    return true;
  }

  // A negative height is the size of the letters, a positive one the height of the whole cell, and
  // 0 changes the face and weight but keeps the size before it.
  void selectFont(const FontDescription& font) override {
    const std::string face =
        font.face == "Times New Roman" ? "Liberation Serif" : std::string(font.face);
    cairo_select_font_face(cairo_, face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    if (font.height < 0) {
      cairo_set_font_size(cairo_, -font.height);
    } else if (font.height > 0) {
      // The cell can be measured only at some size, so the wanted height is tried first and then
      // scaled. With height 60 and a measured cell of 66 the size becomes 60 * 60 / 66 = 54.5.
      cairo_set_font_size(cairo_, font.height);
      cairo_font_extents_t extents;
      cairo_font_extents(cairo_, &extents);
      const double cell = extents.ascent + extents.descent;
      if (cell > 0) cairo_set_font_size(cairo_, font.height * font.height / cell);
    }
  }

  // x is the left or the right end of the text and y its baseline. The bytes arrive in
  // Windows-1252, while cairo takes UTF-8 that ends at the first NUL.
  void text(int x, int y, TextAlign align, std::string_view text) override {
    const std::string utf8 = windows1252ToUtf8(text);
    double left = x;
    if (align == TextAlign::Right) {
      cairo_text_extents_t extents;
      cairo_text_extents(cairo_, utf8.c_str(), &extents);
      // The advance and not the width of the ink, so that the pen stops exactly at x and columns
      // of figures line up.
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

  void fillRectangle(int x, int y, int width, int height) override {
    cairo_rectangle(cairo_, x, y, width, height);
    cairo_fill(cairo_);
  }

 private:
  static constexpr double kPointsPerMm = 72.0 / 25.4;
  // Cairo calls this with piece after piece, also while the surface is being finished. The closure
  // is the device itself, which therefore must stay at one address until the document ends.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<ShowTextDevice*>(closure)->bytes_.append(reinterpret_cast<const char*>(data),
                                                         length);
    return CAIRO_STATUS_SUCCESS;
  }

  std::string& document_;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

// Hands out devices that write to its own document, so it has to live longer than they do. A
// second device would replace the first one's document when it ends.
class ShowTextPrinting final : public Printing {
 public:
  std::unique_ptr<PrintDevice> choosePrinter(Window&) override {
    return std::make_unique<ShowTextDevice>(document);
  }
  void yieldToSystem() override {}

  std::string document;
};

const std::string kExamplePath = std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk";

bool hasPoppler() {
  return !tilivakka::testing::pdftotextProgram().empty() &&
         std::filesystem::exists("/usr/bin/pdftoppm");
}

// What poppler makes of a PDF file: its text, and each page at 100 dots per inch in grey.
struct Rendered {
  std::string text;
  std::vector<std::string> pages;
};

// Writes the PDF into the folder and lets poppler read it. The name must be new for each call, as
// the page pictures go to a directory called after it and all files there are taken as pages.
Rendered render(const TemporaryFolder& folder, const std::string& name, const std::string& pdf) {
  const std::string path = folder.write(name + ".pdf", pdf);
  Rendered rendered;
  const auto text = runProcess("/usr/bin/pdftotext", {path, "-"});
  // EXPECT, since gtest's ASSERT can return only from a function without a result.
  EXPECT_EQ(text.exitCode, 0) << name << ": " << text.errors;
  rendered.text = text.output;
  const std::filesystem::path pages = folder.path() / (name + "-sivut");
  std::filesystem::create_directory(pages);
  const auto pixels =
      runProcess("/usr/bin/pdftoppm", {"-r", "100", "-gray", path, (pages / "s").string()});
  EXPECT_EQ(pixels.exitCode, 0) << name << ": " << pixels.errors;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(pages)) files.push_back(entry);
  // A directory is listed in no fixed order. pdftoppm pads its page numbers with zeros, so sorting
  // by name gives page order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) rendered.pages.push_back(TemporaryFolder::read(file.string()));
  return rendered;
}

void expectSameAsShowText(const TemporaryFolder& folder, const std::string& name,
                          const std::string& runs, const std::string& showText) {
  // Two empty documents would compare as equal, so both must hold something first.
  ASSERT_FALSE(runs.empty()) << name;
  ASSERT_FALSE(showText.empty()) << name;
  const Rendered drawn = render(folder, name, runs);
  const Rendered expected = render(folder, name + "-show-text", showText);
  EXPECT_EQ(drawn.text, expected.text) << name;
  // The loop below indexes both lists by the same i, so a differing count has to end the
  // comparison here.
  ASSERT_EQ(drawn.pages.size(), expected.pages.size()) << name;
  for (std::size_t i = 0; i < drawn.pages.size(); ++i) {
    // EXPECT_TRUE of a comparison instead of EXPECT_EQ keeps a failure from printing the bytes of
    // two pictures.
    EXPECT_TRUE(drawn.pages[i] == expected.pages[i]) << name << ", page " << i + 1;
  }
}

TEST(PdfGlyphRuns, EveryReportOfTheExampleBookAsShowTextDrewIt) {
  if (!hasPoppler()) GTEST_SKIP() << "pdftotext or pdftoppm (poppler-utils) is missing";
  CalculatedBook calculated = readCalculatedBook(kExamplePath);
  ASSERT_TRUE(calculated.book);
  const Book& book = calculated.book.value();
  TemporaryFolder folder;
  ConsoleWindow owner;
  // Each report is made twice from the same book, by code that sees only a Printing, so any
  // difference comes from the device. Both printings are new each time, as each one keeps a single
  // document.
  for (const ReportEntry& report : reportCatalogue()) {
    PdfPrinting runs;
    ShowTextPrinting showText;
    ASSERT_TRUE(report.make(book, runs, owner)) << report.name;
    ASSERT_TRUE(report.make(book, showText, owner)) << report.name;
    expectSameAsShowText(folder, std::string(report.name), runs.document(), showText.document);
  }
}

// The edges of a device's drawing: text before any font, a font of height 0 keeping the size
// before it, a whole-cell height, a font selected again, a text cut at a NUL, a text after the
// last page ended, rules between texts, empty and right-aligned texts.
void drawEdges(PrintDevice& device) {
  using namespace std::string_view_literals;
  device.startDocument("Reunat");
  device.startPage();
  device.text(100, 100, TextAlign::Left, "Oletusfontti ÄÖ"_w);
  device.selectFont({"Times New Roman", -46, 400});
  device.text(1800, 200, TextAlign::Right, "1 234,56");
  device.line(100, 210, 1800, 210);
  // The height of 0 leaves the 46 of the font before it and turns on bold only.
  device.selectFont({"Times New Roman", 0, 700});
  device.text(100, 300, TextAlign::Left, "Lihava samassa koossa");
  device.selectFont({"Times New Roman", 60, 400});
  device.text(1800, 400, TextAlign::Right, "Solun korkeus åäö €"_w);
  device.text(100, 500, TextAlign::Left, "");
  device.text(1800, 500, TextAlign::Right, "");
  device.selectFont({"Times New Roman", -46, 400});
  // The sv literal carries its length past the NUL; a plain literal would lose the rest before it
  // reached the device.
  device.text(100, 600, TextAlign::Left, "Ennen\0jälkeen"sv);
  device.endPage();
  device.startPage();
  device.selectFont({"Times New Roman", -50, 700});
  device.text(1800, 100, TextAlign::Right, "Toinen sivu");
  device.line(100, 110, 1800, 110);
  device.endPage();
  // No startPage or endPage surrounds this text. What matters is that both devices make the same
  // of it.
  device.text(100, 100, TextAlign::Left, "Viimeisen sivun jälkeen"_w);
  device.endDocument();
}

TEST(PdfGlyphRuns, TheEdgesOfTheDrawingAsShowTextDrewThem) {
  if (!hasPoppler()) GTEST_SKIP() << "pdftotext or pdftoppm (poppler-utils) is missing";
  TemporaryFolder folder;
  ConsoleWindow owner;
  PdfPrinting runs;
  ShowTextPrinting showText;
  // The device is a temporary that lives to the end of this statement, so its document is finished
  // before the comparison reads it.
  drawEdges(*runs.choosePrinter(owner));
  drawEdges(*showText.choosePrinter(owner));
  expectSameAsShowText(folder, "reunat", runs.document(), showText.document);
}

}  // namespace
}  // namespace tilivakka::platform
