#pragma once

#include <string>

namespace tilivakka {

/// A text as one field of a tab-separated line: its tabs and line breaks would start another
/// field or line, so they become blanks.
inline std::string tsvField(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace tilivakka
