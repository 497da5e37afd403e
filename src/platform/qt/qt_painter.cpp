/*
 * Translates font descriptions, colours and top-left text positions into what a QPainter expects.
 * The painter is borrowed, and its font, pen and background mode are the only drawing state: what
 * the setters choose holds for later calls. The tab stops are derived from the selected font, so a
 * font must be selected before the text is drawn.
 */
#include "platform/qt/qt_painter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_text.h"

namespace tilivakka::platform {

QFont fontOf(const FontDescription& font) {
  const bool timesNewRoman = font.face == "Times New Roman";
  QFont qtFont(timesNewRoman ? QStringLiteral("Liberation Serif") : toQt(font.face));
  if (timesNewRoman) qtFont.setStyleHint(QFont::Serif);
  if (font.height < 0) {
    qtFont.setPixelSize(-font.height);
  } else if (font.height > 0) {
    // The cell height holds the internal leading too: scale the em to fit it.
    qtFont.setPixelSize(font.height);
    // The first size serves only to measure. If an em of 20 pixels gives a cell of 23, the size
    // becomes 400 / 23 = 17.
    const int cell = QFontMetrics(qtFont).height();
    if (cell > 0) qtFont.setPixelSize(std::max(1, font.height * font.height / cell));
  }
  // Zero or less means no weight was given and becomes normal, 400.
  const int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 1, 1000);
  qtFont.setWeight(static_cast<QFont::Weight>(weight));
  return qtFont;
}

int averageCharacterWidth(const QFont& font) {
  struct Weight {
    char letter;
    int perThousand;
  };
  static constexpr Weight kWeights[] = {
      {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
      {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
      {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
      {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};
  const QFontMetricsF metrics(font);
  double sum = 0;
  for (const Weight& weight : kWeights) {
    sum += weight.perThousand * metrics.horizontalAdvance(QLatin1Char(weight.letter));
  }
  // The weights add up to 1000, so this division gives the average; a changed table must keep that
  // sum.
  return static_cast<int>(std::lround(sum / 1000));
}

QtPainter::QtPainter(QPainter& painter, int logicalPixelsY)
    : painter_(painter), logicalPixelsY_(logicalPixelsY) {
  painter_.setPen(Qt::black);
  painter_.setBackground(Qt::white);
  painter_.setBackgroundMode(Qt::OpaqueMode);
}

void QtPainter::selectFont(const FontDescription& font) {
  painter_.setFont(fontOf(font));
}

void QtPainter::setTextColor(Rgb color) {
  painter_.setPen(QColor(color.red, color.green, color.blue));
}

void QtPainter::setTransparentBackground() {
  painter_.setBackgroundMode(Qt::TransparentMode);
}

void QtPainter::drawTextExpandingTabs(Rect bounds, std::string_view text) {
  const QFontMetrics metrics = painter_.fontMetrics();
  const int tabWidth = 8 * averageCharacterWidth(painter_.font());
  // The clip must not outlast this call; restore takes it away again.
  painter_.save();
  // A QRect made from two points includes both, while right and bottom lie just outside the
  // bounds: 0 to 100 covers pixels 0 to 99.
  painter_.setClipRect(
      QRect(QPoint(bounds.left, bounds.top), QPoint(bounds.right - 1, bounds.bottom - 1)));
  int y = bounds.top;
  for (const QString& line : toQt(text).split(QLatin1Char('\n'))) {
    drawTabbedLine(painter_, bounds.left, y, line, tabWidth);
    y += metrics.height();
  }
  painter_.restore();
}

void QtPainter::textOut(int x, int y, std::string_view text) {
  // Qt places text by its baseline, but y is the top of the line, so the ascent is added.
  painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), toQt(text));
}

}  // namespace tilivakka::platform
