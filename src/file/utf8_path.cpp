#include "file/utf8_path.h"

namespace tilivakka {

// On Windows the conversions can fail (bytes that are not UTF-8, a lone surrogate in a name on
// the disk); such a name is no file of the program's, like an empty one.

std::filesystem::path pathOfUtf8(std::string_view utf8) {
  try {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  } catch (...) {
    return {};
  }
}

std::string utf8OfPath(const std::filesystem::path& path) {
  try {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  } catch (...) {
    return {};
  }
}

std::string genericUtf8OfPath(const std::filesystem::path& path) {
  try {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
  } catch (...) {
    return {};
  }
}

}  // namespace tilivakka
