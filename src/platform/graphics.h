#pragma once

// What drawing on the screen and on a print device share: colours, rectangles and fonts.

#include <cstdint>
#include <string_view>

namespace tilivakka::platform {

/// A colour by its red, green and blue, each 0 to 255.
struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// A position in pixels or device units, right and down from an origin.
struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

/// A rectangle by its edges; right and bottom are the first pixels outside it.
struct Rect {
  int left, top, right, bottom;
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A font by description, as the program asks for it; the backend finds the nearest it has.
struct FontDescription {
  std::string_view face;  // "Times New Roman" stands for the metric-compatible serif at hand
  /// Negative: the character height in device pixels, as -points * logicalPixelsY / 72.
  int height;
  int weight;  // 400 normal, 700 bold
  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

}  // namespace tilivakka::platform
