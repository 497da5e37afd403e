// Writes the program icon for the desktop's icon theme: write_icon_png FILE.png [SIZE], SIZE a
// multiple of the icon's 32 pixels (32 when not given), or write_icon_png FILE.svg, the
// scalable icon.

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/qt/qt_icon.h"
#include "resources/icon.h"

namespace {

constexpr int kIconSize = tilivakka::platform::PixelIcon::kSize;

// Each pixel a square of whole pixels: smoothing would blur the icon's figures.
bool writePng(const QImage& icon, const char* path, int size) {
  return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .save(QString::fromLocal8Bit(path), "PNG");
}

// One rectangle for each run of a colour in a row, on white, drawn with crisp edges so that a
// desktop scales it as the PNG files are scaled.
bool writeSvg(const QImage& icon, const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  std::fprintf(file,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n"
               "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n",
               kIconSize, kIconSize, kIconSize, kIconSize, kIconSize, kIconSize);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize;) {
      const QRgb colour = icon.pixel(x, y);
      int end = x + 1;
      while (end < kIconSize && icon.pixel(end, y) == colour) ++end;
      if (colour != white) {
        std::fprintf(file,
                     "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n",
                     x, y, end - x, qRed(colour), qGreen(colour), qBlue(colour));
      }
      x = end;
    }
  }
  std::fprintf(file, "</svg>\n");
  const bool written = std::ferror(file) == 0;
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view path = argc >= 2 ? argv[1] : "";
  const bool svg = path.ends_with(".svg");
  const int size = argc == 3 ? std::atoi(argv[2]) : kIconSize;
  if (argc < 2 || argc > 3 || (svg && argc == 3) || size < kIconSize || size % kIconSize != 0) {
    std::fprintf(stderr, "usage: %s FILE.png [SIZE], SIZE a multiple of %d, or %s FILE.svg\n",
                 argv[0], kIconSize, argv[0]);
    return 64;
  }
  const QImage icon = tilivakka::platform::imageOf(tilivakka::resources::programIcon());
  return (svg ? writeSvg(icon, argv[1]) : writePng(icon, argv[1], size)) ? 0 : 1;
}
