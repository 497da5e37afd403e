#pragma once

// What a PDF file shows as text, read back with poppler's pdftotext, for tests of printed
// output.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tilivakka::testing {

/// One word as pdftotext -bbox finds it: its page (1 for the first) and its box in points
/// from the page's top-left corner. xMax is where the last glyph's advance ends; the box runs
/// from the font's ascent above the baseline to its descent below.
struct PdfWord {
  int page;
  double xMin, yMin, xMax, yMax;
  std::string text;  // UTF-8
};

struct PdfPageSize {
  double width, height;  // points
};

struct PdfText {
  std::string title;  // the document's title, UTF-8
  std::vector<PdfPageSize> pages;
  std::vector<PdfWord> words;

  /// The words with this text, in reading order.
  std::vector<PdfWord> find(const std::string& text) const;
};

/// The pdftotext program on the PATH, or empty when poppler-utils is not installed.
std::string pdftotextProgram();

/// The pages and words of a PDF file; none when pdftotext is missing or cannot read the file.
std::optional<PdfText> readPdfText(const std::string& pdfPath);

/// One entry of a PDF's outline (its bookmarks).
struct PdfOutlineEntry {
  std::string title;  // UTF-8
  int page;           // 1 for the first

  friend bool operator==(const PdfOutlineEntry&, const PdfOutlineEntry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PdfOutlineEntry& entry) {
    return out << '"' << entry.title << "\" at page " << entry.page;
  }
};

/// The entries of a PDF's outline in their order, nested ones after their parent, as poppler's
/// pdftohtml -xml lists them; none when pdftohtml is missing or cannot read the file.
std::optional<std::vector<PdfOutlineEntry>> pdfOutline(const std::string& pdfPath);

/// One field of a PDF's document information as poppler's pdfinfo shows it ("Author"), UTF-8;
/// empty when the document has none, none when pdfinfo is missing or cannot read the file.
std::optional<std::string> pdfInfoField(const std::string& pdfPath, const std::string& field);

/// The fonts embedded in a PDF file by their names without the subset tag
/// ("LiberationSerif-Bold"), as poppler's pdffonts lists them; none when pdffonts is missing
/// or cannot read the file.
std::optional<std::vector<std::string>> embeddedFonts(const std::string& pdfPath);

}  // namespace tilivakka::testing
