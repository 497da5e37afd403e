#include "audit/wrapped_lines.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

// A measure of one unit a character, as a monospaced font would give.
int characters(std::string_view text) {
  return static_cast<int>(text.size());
}

TEST(WrappedLines, ALongLineGoesOnBelowAtItsIndentAndNothingIsLeftOut) {
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Tilikausi 1.1.2026", 40, {"Tilikausi 1.1.2026"}},
      {"", 10, {""}},
      {"yksi kaksi kolme neljä", 11, {"yksi kaksi", "kolme", "neljä"}},
      // A finding's line continues under its text, not under the dash.
      {"- Tosite puuttuu: Kuitti 12", 12, {"- Tosite", "  puuttuu:", "  Kuitti 12"}},
      // A word wider than the page is broken at the edge.
      {"abcdefghijklmnop", 6, {"abcdef", "ghijkl", "mnop"}},
      {"  Kommentti: abcdefghijklmnop", 14, {"  Kommentti:", "  abcdefghijkl", "  mnop"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = wrapToWidth(c.text, c.width, characters);
    EXPECT_EQ(lines, c.lines) << c.text;
    for (const std::string& line : lines) {
      EXPECT_LE(characters(line), c.width) << line;
    }
  }
}

TEST(WrappedLines, ADeviceThatCannotMeasureStillGetsLinesThatFit) {
  const auto none = [](std::string_view) { return 0; };
  // 2 mm a character at 300 units an inch: 100 mm takes 50.
  const std::string text(120, 'x');
  const std::vector<std::string> lines = wrapToWidth(text, 100 * 300 * 10 / 254, none);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size() + lines[1].size() + lines[2].size(), text.size());
  EXPECT_LE(lines[0].size(), 50u);
}

}  // namespace
}  // namespace tilivakka
