/*
 * Records drawing calls page by page and replays them on a print session later, in the order they
 * were recorded. New drawings go to the last page, while addTo can still reach an earlier one.
 * Nothing is sent to the session until printSketch runs.
 */
#include "reports/page_sketch.h"

namespace tilivakka {

using Kind = SketchOperation::Kind;

void PageSketch::startPage() {
  pages_.emplace_back();
}

void PageSketch::add(SketchOperation operation) {
  // A drawing before any page is the report's fault; it starts one rather than lose it.
  if (pages_.empty()) startPage();
  pages_.back().push_back(std::move(operation));
}

void PageSketch::useHeadingFont() {
  add({Kind::HeadingFont, 0, 0, 0, {}});
}

void PageSketch::useBodyFont() {
  add({Kind::BodyFont, 0, 0, 0, {}});
}

void PageSketch::textLeft(double x, double y, std::string_view text) {
  add({Kind::TextLeft, x, y, 0, std::string(text)});
}

void PageSketch::textRight(double x, double y, std::string_view text) {
  add({Kind::TextRight, x, y, 0, std::string(text)});
}

// The right end is kept in x2, so a rule from 135 to 195 at y 50 is stored as 135, 50, 195.
void PageSketch::drawRule(double x1, double x2, double y) {
  add({Kind::Rule, x1, y, x2, {}});
}

// Pages count from 0 and the page must already exist, since at() throws std::out_of_range
// otherwise.
void PageSketch::addTo(int page, SketchOperation operation) {
  pages_.at(static_cast<std::size_t>(page)).push_back(std::move(operation));
}

bool printSketch(PrintSession& session, const PageSketch& sketch) {
  for (const std::vector<SketchOperation>& page : sketch.pages()) {
    if (!session.startPage()) return false;
    // A font recorded on one page does not carry over to the next; a page that needs the heading
    // font must record it again.
    session.useBodyFont();
    for (const SketchOperation& operation : page) {
      switch (operation.kind) {
        case Kind::HeadingFont:
          session.useHeadingFont();
          break;
        case Kind::BodyFont:
          session.useBodyFont();
          break;
        case Kind::TextLeft:
          session.textLeft(operation.x, operation.y, operation.text);
          break;
        case Kind::TextRight:
          session.textRight(operation.x, operation.y, operation.text);
          break;
        case Kind::Rule:
          session.drawRule(operation.x, operation.x2, operation.y);
          break;
      }
    }
    if (!session.endPage()) return false;
    session.yieldToSystem();
  }
  return true;
}

}  // namespace tilivakka
