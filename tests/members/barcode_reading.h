#pragma once

// Reading printed codes back as a phone or a bank's scanner would: zbarimg from zbar-tools, where
// it is installed.

#include <fstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/virtual_display.h"

namespace tilivakka::testing {

inline constexpr const char* kNoZbar =
    "zbarimg is not installed; install zbar-tools to read the printed codes back";

/// A black-and-white picture, true for black, written as a plain PBM file.
inline void writePbm(const std::string& path, int width, int height,
                     const std::vector<bool>& black) {
  std::ofstream file(path);
  file << "P1\n" << width << ' ' << height << '\n';
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      file << (black[static_cast<std::size_t>(y * width + x)] ? '1' : '0');
    }
    file << '\n';
  }
}

/// The bytes of the codes zbarimg reads in a picture, as they are (no guessing of their
/// character set, no line ends); empty when it finds nothing.
inline std::string readCodes(const std::string& picture) {
  const ProcessResult result = runProcess(
      programOnPath("zbarimg"), {"--quiet", "--raw", "-Sbinary", picture}, {"LC_ALL=C.UTF-8"});
  return result.output;
}

}  // namespace tilivakka::testing
