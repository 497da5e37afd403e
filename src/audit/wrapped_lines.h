#pragma once

// Lines of text broken to fit the width of a page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tilivakka {

/// The lines of text as they fit width device units when measured by measure (a measure that
/// gives 0 is taken as 2 mm a character at 300 units an inch): broken between words, a word
/// wider than the width where it reaches it; continued lines keep the indent of the first
/// (its blanks and a leading "- "). Nothing of text is left out but the blanks at a break.
std::vector<std::string> wrapToWidth(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure);

}  // namespace tilivakka
