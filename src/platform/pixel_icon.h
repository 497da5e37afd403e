#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/graphics.h"

namespace tilivakka::platform {

/// One colour of an icon's palette and the character that stands for it in the rows.
struct IconColor {
  char key;
  Rgb rgb;
};

/// A 32 x 32 picture in at most 16 colours: rows from the top, each 32 palette keys from the
/// left.
struct PixelIcon {
  static constexpr int kSize = 32;
  std::array<std::string_view, kSize> rows;
  std::array<IconColor, 16> palette;

  /// The colour of a key of the rows; none for a character that is not in the palette.
  constexpr std::optional<Rgb> color(char key) const {
    for (const IconColor& entry : palette) {
      if (entry.key == key) return entry.rgb;
    }
    return std::nullopt;
  }
};

}  // namespace tilivakka::platform
