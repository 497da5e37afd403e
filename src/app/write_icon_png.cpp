// Writes the program icon as a PNG file for the desktop's icon theme:
// write_icon_png FILE.png [SIZE], SIZE a multiple of the icon's 32 pixels (32 when not given).

#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_icon.h"
#include "resources/icon.h"

int main(int argc, char** argv) {
  constexpr int iconSize = tilivakka::platform::PixelIcon::kSize;
  const int size = argc == 3 ? std::atoi(argv[2]) : iconSize;
  if (argc < 2 || argc > 3 || size < iconSize || size % iconSize != 0) {
    std::fprintf(stderr, "usage: %s FILE.png [SIZE], SIZE a multiple of %d\n", argv[0], iconSize);
    return 64;
  }
  // Each pixel becomes a square of whole pixels: smoothing would blur the icon's figures.
  const QImage image = tilivakka::platform::imageOf(tilivakka::resources::programIcon())
                           .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
