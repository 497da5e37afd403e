/*
 * Checks the drawing of text by its pixels, and the choice of fonts and tab stops by the numbers
 * they yield. The two helpers fill an image with the window's background colour, run the caller's
 * drawing on it through a QtPainter, and then search the image for pixels that changed or turned
 * white. Painter and summary font are given the same 96 throughout, so text is measured and drawn
 * at one scale.
 */
#include "platform/qt/qt_painter.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>

#include "app/menus/main_window_procedure.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::platform {
namespace {

class QtPainting : public testing::QtWidgetTest {};

// qRgb sets full alpha, as pixel() reports for this image format, so the two compare directly.
constexpr QRgb kBackground = qRgb(255, 251, 240);

// The area that drawing changed on a client area of the window's background.
QRect drawnArea(const std::function<void(Painter&)>& draw) {
  QImage image(630, 300, QImage::Format_RGB32);
  image.fill(kBackground);
  {
    // The block ends the painting before the pixels are read; the QtPainter goes first, then the
    // QPainter it draws with.
    QPainter painter(&image);
    QtPainter drawing(painter, 96);
    draw(drawing);
  }
  QRect area;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Each changed pixel widens the box: (30,250) and (34,260) give left 30, right 34, bottom
      // 260, edges included.
      if (image.pixel(x, y) != kBackground) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

bool drawsWhite(const std::function<void(Painter&)>& draw) {
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(kBackground);
  {
    QPainter painter(&image);
    QtPainter drawing(painter, 96);
    draw(drawing);
  }
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The ground has only 240 of blue, so pure white can come only from the drawing.
      if (image.pixel(x, y) == qRgb(255, 255, 255)) return true;
    }
  }
  return false;
}

TEST_F(QtPainting, TimesNewRomanIsLiberationSerifOfThePixelHeightAndWeightAskedFor) {
  struct Case {
    FontDescription font;
    const char* family;
    int pixelSize;
    bool bold;
  } cases[] = {
      {{"Times New Roman", -21, 700}, "Liberation Serif", 21, true},
      {{"Times New Roman", -16, 400}, "Liberation Serif", 16, false},
      {{"Liberation Sans", -13, 400}, "Liberation Sans", 13, false},
  };
  for (const Case& c : cases) {
    // QFontInfo tells which font was really found; QFont would just repeat the request.
    const QFontInfo shown(fontOf(c.font));
    EXPECT_EQ(shown.family(), QString::fromUtf8(c.family)) << c.font.height;
    EXPECT_EQ(shown.pixelSize(), c.pixelSize) << c.font.height;
    EXPECT_EQ(shown.bold(), c.bold) << c.font.height;
  }
}

TEST_F(QtPainting, TheSummarysFiguresLineUpAtItsTabStops) {
  // The labels are of different widths and the last has one tab less: all that lines the
  // figures up is where the stops fall.
  const QFont font = fontOf(summaryFont(96));
  const QFontMetrics metrics(font);
  // A stop falls at every eighth average character width.
  const int tabWidth = 8 * averageCharacterWidth(font);
  const auto advance = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
  std::vector<int> columns;
  for (const char* line : {"Tilit:\t\t46 kpl", "Kuitit:\t\t79 kpl", "Nimi:\t\tKylä",
                           "Tilikausi:\t1.1.2026 - 31.12.2026"}) {
    // The last piece is the figure. "Tilit:" ends before the first stop and needs two tabs to
    // reach the second; "Tilikausi:" must already pass the first, so one tab is enough.
    columns.push_back(expandTabs(QString::fromUtf8(line), tabWidth, advance).back().x);
  }
  EXPECT_EQ(columns, std::vector<int>(4, columns.front()));
}

TEST_F(QtPainting, TextGoesWhereAskedAndOnlyInsideItsRectangle) {
  const FontDescription font = summaryFont(96);
  const int lineHeight = QFontMetrics(fontOf(font)).height();

  const QRect mark = drawnArea([&](Painter& painter) {
    painter.selectFont(font);
    painter.setTransparentBackground();
    painter.setTextColor({100, 0, 0});
    painter.textOut(30, 250, "(Muutokset tallettamatta)");
  });
  EXPECT_GE(mark.left(), 30);
  // A few pixels are allowed, since a glyph need not begin exactly at its origin.
  EXPECT_LE(mark.left(), 34);
  EXPECT_GE(mark.top(), 250);  // the top of the line, not its baseline, is at 250
  EXPECT_LT(mark.bottom(), 250 + lineHeight);

  const QRect twoLines = drawnArea([&](Painter& painter) {
    painter.selectFont(font);
    painter.setTransparentBackground();
    painter.drawTextExpandingTabs({30, 20, 610, 200}, "Tilit:\n\tNimi:");
  });
  EXPECT_GE(twoLines.top(), 20);
  EXPECT_GT(twoLines.bottom(), 20 + lineHeight) << "the second line goes under the first";
  EXPECT_LT(twoLines.bottom(), 20 + 2 * lineHeight);

  const QRect clipped = drawnArea([&](Painter& painter) {
    painter.selectFont(font);
    // The fourth number is the bottom edge, not a height. The background is left opaque, so its
    // white must stop there too.
    painter.drawTextExpandingTabs({30, 20, 610, 30}, "Tilit:\nKuitit:");
  });
  EXPECT_LT(clipped.bottom(), 30);
}

TEST_F(QtPainting, TextIsDrawnOnWhiteUntilTheBackgroundIsMadeTransparent) {
  const auto text = [](bool transparent) {
    return [transparent](Painter& painter) {
      painter.selectFont(summaryFont(96));
      if (transparent) painter.setTransparentBackground();
      painter.textOut(10, 10, "Tilit:");
    };
  };
  // Each call makes a new QtPainter, so the opaque start is tested afresh.
  EXPECT_TRUE(drawsWhite(text(false)));
  EXPECT_FALSE(drawsWhite(text(true)));
}

}  // namespace
}  // namespace tilivakka::platform
