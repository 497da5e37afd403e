/*
 * Draws the program's icon into an image and compares it pixel by pixel with the rows and colours
 * it came from, then checks that creating a main window with that icon makes it the application's
 * window icon.
 */
#include "platform/qt/qt_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_test_application.h"
#include "resources/icon.h"

namespace tilivakka::platform {
namespace {

class QtIcon : public testing::QtWidgetTest {};

TEST_F(QtIcon, TheImageHasTheIconsRowsInSixteenColoursOnWhite) {
  const PixelIcon& icon = resources::programIcon();
  const QImage image = imageOf(icon);
  ASSERT_EQ(image.size(), QSize(32, 32));
  std::set<QRgb> colours;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Each character of a row is a key to the icon's colours; the result is dereferenced, so a
      // key without a colour has no place in the rows.
      const Rgb expected = *icon.color(icon.rows[y][x]);
      EXPECT_EQ(image.pixel(x, y), qRgb(expected.red, expected.green, expected.blue))
          << x << "," << y;
      colours.insert(image.pixel(x, y));
    }
  }
  EXPECT_LE(colours.size(), 16u);
  for (QRgb wanted : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0)}) {
    EXPECT_TRUE(colours.count(wanted)) << std::hex << wanted;
  }
  // Two opposite corners lie outside the drawing and show the white ground.
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(31, 31), qRgb(255, 255, 255));
}

TEST_F(QtIcon, IsTheIconOfTheProgramsWindows) {
  struct : MainWindowProcedure {
    void command(int) override {}
    void paint(Painter&) override {}
    void positionChanged(int, int, int, int) override {}
    bool closeRequested() override { return true; }
    void destroyed() override {}
  } procedure;
  QtPlatform platform;
  platform.createMainWindow(
      {"Tilivakka-ohjelma", 75, 75, 630, 350, {255, 251, 240}, {}, &resources::programIcon()},
      procedure);
  // QImage equality takes in the pixel format, so the pixmap's image is brought to RGB32 before
  // the comparison.
  EXPECT_EQ(
      QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
      imageOf(resources::programIcon()));
}

}  // namespace
}  // namespace tilivakka::platform
