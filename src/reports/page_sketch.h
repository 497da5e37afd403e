#pragma once

// A document laid out before it is printed, so that each page may tell how many there are
// ("Sivu 2 (9)") and a table of contents the pages where its parts start.

#include <string>
#include <string_view>
#include <vector>

#include "reports/print_session.h"

namespace tilivakka {

/// One drawing of a sketched page, in millimetres from the top-left of the printable area.
struct SketchOperation {
  enum class Kind { HeadingFont, BodyFont, TextLeft, TextRight, Rule };
  Kind kind = Kind::BodyFont;
  double x = 0;
  double y = 0;
  double x2 = 0;     // where a rule ends
  std::string text;  // Windows-1252
};

/// Pages of drawings as PrintSession draws them, kept until the document is printed. It does
/// not break pages by itself: its user starts each one.
class PageSketch {
 public:
  /// Starts a new page, the body font selected; the drawings go onto it until the next.
  void startPage();
  void useHeadingFont();
  void useBodyFont();
  void textLeft(double x, double y, std::string_view text);
  void textRight(double x, double y, std::string_view text);
  void drawRule(double x1, double x2, double y);
  /// Adds a drawing at the end of a page already started (0 for the first): what only the
  /// later pages tell, as their count.
  void addTo(int page, SketchOperation operation);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  /// 1 for the first page; 0 before any.
  int currentPage() const { return pageCount(); }
  const std::vector<std::vector<SketchOperation>>& pages() const { return pages_; }

 private:
  void add(SketchOperation operation);
  std::vector<std::vector<SketchOperation>> pages_;
};

/// Prints every page of sketch on a started document, each page's drawings in their order
/// after the body font is selected; false when a page could not be started or ended.
bool printSketch(PrintSession& session, const PageSketch& sketch);

}  // namespace tilivakka
