#pragma once

// Code 128 in its set C (two digits a symbol), drawn as bars from the symbols' widths: the
// printed form of the virtual barcode.

#include <optional>
#include <string_view>
#include <vector>

namespace tilivakka::members {

/// The widths of one symbol in modules, bar first and then space in turn: six for 0 to 105,
/// seven for the stop symbol (106).
std::string_view code128Pattern(int symbol);

/// The symbols of digits in set C: the start C (105), a symbol for each pair, the mod-103 check
/// symbol and the stop (106). None for an odd count or anything but digits.
std::optional<std::vector<int>> code128SetC(std::string_view digits);

/// One bar: where it starts and how wide it is, in modules from the first bar.
struct Bar {
  int start = 0;
  int width = 0;
};

/// The bars of symbols, left to right (the quiet zones around them are the caller's).
std::vector<Bar> code128Bars(const std::vector<int>& symbols);

/// The width of those bars in modules: 11 a symbol and 13 for the stop.
int code128Width(const std::vector<int>& symbols);

}  // namespace tilivakka::members
