// The icon writer as a process: the icon theme's PNG files, each pixel a square of whole pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <sstream>

#include "platform/qt/qt_icon.h"
#include "resources/icon.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

// Compares the written PNG files with the program's icon pixel by pixel, after running the writer
// as a separate process with a file name and a size.
TEST(WriteIconPng, EachSizeRepeatsTheIconsPixelsWithoutSmoothing) {
  const QImage icon = platform::imageOf(resources::programIcon());
  TemporaryFolder folder;
  for (const int size : {32, 64, 256}) {
    const std::string file = folder.file("icon-" + std::to_string(size) + ".png");
    const auto result = runProcess(TILIVAKKA_ICON_WRITER, {file, std::to_string(size)});
    ASSERT_EQ(result.exitCode, 0) << size << ": " << result.errors;
    const QImage written(QString::fromStdString(file));
    // A file that cannot be loaded gives a null image of size 0 by 0, so the test stops here
    // before any pixel is read.
    ASSERT_EQ(written.size(), QSize(size, size)) << size;
    // Mismatches are counted, so a wrong scaling at size 256 gives one failure line and not up to
    // 65536.
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Whole-number division finds the source pixel: at size 64 the scale is 2, so columns 0
        // and 1 both read icon column 0, and column 63 reads 31.
        const int scale = size / 32;
        wrong += written.pixel(x, y) != icon.pixel(x / scale, y / scale);
      }
    }
    EXPECT_EQ(wrong, 0) << size << ": pixels that are not the icon's";
  }
}

TEST(WriteIconPng, TheScalableIconDrawsTheSamePixels) {
  const QImage icon = platform::imageOf(resources::programIcon());
  TemporaryFolder folder;
  const std::string file = folder.file("tilivakka.svg");
  // Given only a file name and no size, the writer produces the SVG.
  const auto result = runProcess(TILIVAKKA_ICON_WRITER, {file});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::string svg = TemporaryFolder::read(file);
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\""), std::string::npos);
  // The rectangles painted in order, as a renderer would, one pixel a unit.
  QImage drawn(32, 32, QImage::Format_RGB32);
  // A pixel that no rectangle covers stays black and shows up as a difference wherever the icon is
  // not black.
  drawn.fill(Qt::black);
  std::istringstream lines(svg);
  int rectangles = 0;
  for (std::string line; std::getline(lines, line);) {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned colour = 0;
    // A rectangle comes with a position or without one. On the short form the first pattern stops
    // at "x" with nothing read, so x and y keep their 0, which is also SVG's default. Lines that
    // fit neither form are skipped.
    if (std::sscanf(line.c_str(),
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%6x\"/>", &x, &y,
                    &width, &height, &colour) != 5 &&
        std::sscanf(line.c_str(), "<rect width=\"%d\" height=\"%d\" fill=\"#%6x\"/>", &width,
                    &height, &colour) != 3) {
      continue;
    }
    ++rectangles;
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        drawn.setPixel(column, row, 0xff000000u | colour);
      }
    }
  }
  EXPECT_GT(rectangles, 1);
  // QImage equality also needs the same size and format, so the icon has to be 32 by 32 in RGB32
  // as well.
  EXPECT_EQ(drawn, icon);
}

TEST(WriteIconPng, RefusesASizeThatIsNoMultipleOfTheIcon) {
  TemporaryFolder folder;
  // 48 is no multiple of 32, 16 is smaller than the icon, 0 would give an empty picture, and x is
  // no number.
  for (const char* size : {"48", "16", "0", "x"}) {
    const auto result = runProcess(TILIVAKKA_ICON_WRITER, {folder.file("icon.png"), size});
    EXPECT_EQ(result.exitCode, 64) << size;
    // A refusal must leave no file behind, not even an empty one.
    EXPECT_TRUE(folder.entries().empty()) << size;
  }
}

}  // namespace
}  // namespace tilivakka
