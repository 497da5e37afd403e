/*
 * Checks where a window is placed, given its frame and the usable rectangles of the screens; it is
 * pure arithmetic on rectangles, with no window opened. The place is kept if a large enough piece
 * of the title bar lies on a screen. Otherwise the window goes near the top-left corner of a
 * chosen screen.
 */
#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tilivakka::platform {

// GoogleTest prints a mismatching point through this. It looks the function up by the namespace of
// the argument's type, so it stays outside the unnamed namespace.
void PrintTo(const Point& point, std::ostream* out) {
  *out << point.x << "," << point.y;
}

namespace {

// The main window's size, frame included.
constexpr int kWidth = 630;
constexpr int kHeight = 350;

// Turns a corner and a size into edges: frameAt(1500, 200) is {1500, 200, 2130, 550}.
Rect frameAt(int x, int y, int width = kWidth, int height = kHeight) {
  return {x, y, x + width, y + height};
}

// A full HD screen with a panel of 40 pixels along its bottom.
constexpr Rect kPrimary{0, 0, 1920, 1040};

TEST(WindowPlacement, ThePlaceIsKeptWhileTheTitleBarCanBeGrabbedAndMovedToTheScreenElse) {
  const std::vector<Rect> one = {kPrimary};
  // A second screen to the right of the primary one, and one to its left at negative places.
  const std::vector<Rect> sideBySide = {kPrimary, {1920, 0, 3200, 1024}};
  const std::vector<Rect> leftOfPrimary = {kPrimary, {-1280, 0, 0, 1024}};
  struct Case {
    const char* name;
    Rect frame;
    // With an empty list the place is kept as given. In the row "below both", the primary's bottom
    // edge at 1040 is closer in height than 1024, yet the left screen is taken, because the window
    // at x = -1000 lies beneath it.
    std::vector<Rect> screens;
    // A moved window goes 75 pixels in from the screen's left and top, as in 1920 + 75 = 1995, or
    // less if it would not fit: 640 - 630 = 10 and 400 - 350 = 50. It never goes before the
    // screen's own corner, so the screen starting at 100,20 gives 100,20.
    Point expected;
  };
  // One pixel decides at the limits: at x = 1820, 1920 - 1820 = 100 pixels show and the place
  // stays, at 1821 only 99 do. Keeping y = -20 and refusing -21 with a 10 pixel minimum implies a
  // title bar 30 pixels high.
  const Case cases[] = {
      {"no screens known", frameAt(30000, 75), {}, {30000, 75}},
      {"on the screen", frameAt(300, 200), one, {300, 200}},
      {"at the screen's corner", frameAt(0, 0), one, {0, 0}},
      {"partly off to the right, the title bar's start on the screen",
       frameAt(1500, 200),
       one,
       {1500, 200}},
      {"100 pixels of the title bar on the screen at the left",
       frameAt(100 - kWidth, 200),
       one,
       {100 - kWidth, 200}},
      {"99 pixels at the left", frameAt(99 - kWidth, 200), one, {75, 75}},
      {"100 pixels at the right", frameAt(1820, 200), one, {1820, 200}},
      {"99 pixels at the right", frameAt(1821, 200), one, {75, 75}},
      {"the title bar's lower 10 pixels below the screen's top",
       frameAt(300, -20),
       one,
       {300, -20}},
      {"9 pixels of it", frameAt(300, -21), one, {75, 75}},
      {"its upper 10 pixels above the panel", frameAt(300, 1030), one, {300, 1030}},
      {"9 pixels above the panel", frameAt(300, 1031), one, {75, 75}},
      {"X=30000", frameAt(30000, 75), one, {75, 75}},
      {"X=-5000", frameAt(-5000, 75), one, {75, 75}},
      {"Y=-5000", frameAt(300, -5000), one, {75, 75}},
      {"Y=30000", frameAt(300, 30000), one, {75, 75}},
      {"a narrow window needs its whole width", frameAt(1921 - 60, 200, 60, 80), one, {75, 75}},
      {"a narrow window wholly on the screen",
       frameAt(1920 - 60, 200, 60, 80),
       one,
       {1920 - 60, 200}},
      {"on the second screen", frameAt(2200, 100), sideBySide, {2200, 100}},
      {"across both screens", frameAt(1700, 100), sideBySide, {1700, 100}},
      {"beyond the second screen: onto it", frameAt(30000, 75), sideBySide, {1995, 75}},
      {"beyond the primary's left: onto the primary", frameAt(-5000, 75), sideBySide, {75, 75}},
      {"on a screen at negative places", frameAt(-1000, 100), leftOfPrimary, {-1000, 100}},
      {"beyond it: onto it", frameAt(-5000, 500), leftOfPrimary, {-1205, 75}},
      {"below both: onto the one straight above", frameAt(-1000, 2000), leftOfPrimary, {-1205, 75}},
      {"a panel at the top: 75 below it", frameAt(30000, 75), {{0, 32, 1920, 1080}}, {75, 107}},
      {"a small screen: as far in as the window fits",
       frameAt(30000, 75),
       {{0, 0, 640, 400}},
       {10, 50}},
      {"a screen smaller than the window: at its top-left",
       frameAt(30000, 75),
       {{100, 20, 600, 300}},
       {100, 20}},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(placeWithTitleBarOnScreen(row.frame, row.screens), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace tilivakka::platform
