/*
 * Turns a pixel icon, cell by cell, into an image without transparency and from that a window
 * icon; a cell whose code has no colour becomes white.
 */
#include "platform/qt/qt_icon.h"

#include <QPixmap>

namespace tilivakka::platform {

QImage imageOf(const PixelIcon& icon) {
  constexpr int size = PixelIcon::kSize;
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Rgb rgb = icon.color(icon.rows[y][x]).value_or(Rgb{255, 255, 255});
      image.setPixel(x, y, qRgb(rgb.red, rgb.green, rgb.blue));
    }
  }
  return image;
}

QIcon qtIconOf(const PixelIcon& icon) {
  return QIcon(QPixmap::fromImage(imageOf(icon)));
}

}  // namespace tilivakka::platform
