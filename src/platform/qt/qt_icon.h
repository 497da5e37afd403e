#pragma once

#include <QIcon>
#include <QImage>

#include "platform/pixel_icon.h"

namespace tilivakka::platform {

/// A pixel icon as a 32 x 32 image.
QImage imageOf(const PixelIcon& icon);

/// The same as an icon for windows.
QIcon qtIconOf(const PixelIcon& icon);

}  // namespace tilivakka::platform
