#pragma once

// Where a top-level window goes on the screens at hand. No toolkit: the backend gives the
// screens' areas, in pixels of the desktop, right and bottom exclusive.

#include <span>

#include "platform/graphics.h"

namespace tilivakka::platform {

/// The top-left corner for a window whose whole frame, title bar included, would stand at frame.
/// That corner itself while at least 100 pixels (the window's width when narrower) by 10 of its
/// title bar's strip lie on one screen; else 75,75 from the top-left of the screen nearest to
/// the strip, moved in as far as the whole window then stays on that screen. screens: each
/// one's area for windows (without panels), the primary first; with none the corner is kept.
/// Example: frame {30000, 75, 30630, 425} on one screen {0, 0, 1920, 1040} gives 75,75.
Point placeWithTitleBarOnScreen(Rect frame, std::span<const Rect> screens);

}  // namespace tilivakka::platform
