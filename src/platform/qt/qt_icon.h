#pragma once

#include <QIcon>
#include <QImage>

#include "resources/icon.h"

namespace tilivakka::platform {

/// A pixel icon as a 32 x 32 image.
QImage imageOf(const resources::PixelIcon& icon);

/// Icon 2502 for the windows and the about box.
QIcon programQtIcon();

}  // namespace tilivakka::platform
