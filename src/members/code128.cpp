/*
 * Encodes digits as Code 128 symbol values and lays such values out as bars. code128SetC makes the
 * list of symbols; code128Bars and code128Width both walk it through code128Pattern, so the
 * positions and the total width come from one table.
 */
#include "members/code128.h"

namespace tilivakka::members {

namespace {

constexpr int kStartC = 105;
constexpr int kStop = 106;

// The symbols' bar and space widths, by symbol value.
constexpr std::string_view kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

}  // namespace

std::string_view code128Pattern(int symbol) {
  // A value outside the table gives an empty pattern, so it draws no bar and adds no width.
  if (symbol < 0 || symbol > kStop) return {};
  return kPatterns[symbol];
}

std::optional<std::vector<int>> code128SetC(std::string_view digits) {
  if (digits.size() % 2 != 0) return std::nullopt;
  std::vector<int> symbols{kStartC};
  int checksum = kStartC;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const char high = digits[i];
    const char low = digits[i + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
    const int value = (high - '0') * 10 + (low - '0');
    symbols.push_back(value);
    // The start symbol is already in the list, so size() - 1 weighs the first pair by 1, the next
    // by 2. "1234" gives 105 + 12 * 1 + 34 * 2 = 185, and 185 % 103 = 82 is the check symbol.
    checksum += value * static_cast<int>(symbols.size() - 1);
  }
  symbols.push_back(checksum % 103);
  symbols.push_back(kStop);
  return symbols;
}

std::vector<Bar> code128Bars(const std::vector<int>& symbols) {
  std::vector<Bar> bars;
  int position = 0;
  for (const int symbol : symbols) {
    const std::string_view pattern = code128Pattern(symbol);
    for (std::size_t element = 0; element < pattern.size(); ++element) {
      const int width = pattern[element] - '0';
      // Even elements are bars, odd ones spaces that only move the position. Symbol 105, "211232",
      // gives bars at 0, 3 and 6 and leaves the position at 11, where the next symbol starts with
      // its own bar.
      if (element % 2 == 0) bars.push_back({position, width});
      position += width;
    }
  }
  return bars;
}

// Two pairs take start, two symbols, check and stop: 4 * 11 + 13 = 57.
int code128Width(const std::vector<int>& symbols) {
  int width = 0;
  for (const int symbol : symbols) {
    for (const char element : code128Pattern(symbol)) width += element - '0';
  }
  return width;
}

}  // namespace tilivakka::members
