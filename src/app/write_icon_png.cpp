// Writes the program icon as a PNG file for the desktop's icon theme: write_icon_png FILE.

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "platform/qt/qt_icon.h"
#include "resources/icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
    return 64;
  }
  const QImage image = tilivakka::platform::imageOf(tilivakka::resources::programIcon());
  return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
