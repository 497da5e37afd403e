#include "platform/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace tilivakka::platform {

namespace {

// The strip a user grabs to move the window, and how much of it must be within reach.
constexpr int kTitleBarHeight = 30;
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 10;
// Where a window goes on its screen when its place is of no use, as on a first start.
constexpr int kDefaultOffset = 75;

Rect intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// How far apart two rectangles lie, squared; 0 when they meet.
std::int64_t distanceSquared(const Rect& a, const Rect& b) {
  const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
  const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

// At offset from the screen's start, but as far back as the length still fits, never before it.
int within(int start, int end, int offset, int length) {
  return std::max(start, std::min(start + offset, end - length));
}

}  // namespace

Point placeWithTitleBarOnScreen(Rect frame, std::span<const Rect> screens) {
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const Rect titleBar{frame.left, frame.top, frame.right,
                      frame.top + std::min(kTitleBarHeight, height)};
  const int grabWidth = std::min(kGrabWidth, width);
  const int grabHeight = std::min(kGrabHeight, titleBar.bottom - titleBar.top);
  for (const Rect& screen : screens) {
    const Rect reachable = intersection(titleBar, screen);
    if (reachable.right - reachable.left >= grabWidth &&
        reachable.bottom - reachable.top >= grabHeight) {
      return {frame.left, frame.top};
    }
  }
  if (screens.empty()) return {frame.left, frame.top};

  const Rect* nearest = &screens.front();
  for (const Rect& screen : screens) {
    if (distanceSquared(titleBar, screen) < distanceSquared(titleBar, *nearest)) nearest = &screen;
  }
  return {within(nearest->left, nearest->right, kDefaultOffset, width),
          within(nearest->top, nearest->bottom, kDefaultOffset, height)};
}

}  // namespace tilivakka::platform
