/*
 * Tests the Code 128 encoder in three stages: the pattern of each symbol, the symbol list made
 * from a string of digits, and the bars laid out from that list. The last test draws those bars as
 * a picture and has zbarimg read it, so the stages are also checked together by an outside
 * decoder.
 */
#include "members/code128.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "barcode_reading.h"
#include "support/temporary_folder.h"

namespace tilivakka::members {
namespace {

TEST(Code128, EverySymbolIsElevenModulesOfThreeBarsAndADistinctPattern) {
  std::set<std::string> seen;
  for (int symbol = 0; symbol <= 105; ++symbol) {
    const std::string_view pattern = code128Pattern(symbol);
    ASSERT_EQ(pattern.size(), 6u) << symbol;
    int modules = 0;
    int barModules = 0;
    // A pattern's digits are the widths of alternating bars and spaces, starting with a bar, so
    // the even indexes are the bars.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      modules += pattern[i] - '0';
      if (i % 2 == 0) barModules += pattern[i] - '0';
    }
    EXPECT_EQ(modules, 11) << symbol;
    // The code's parity: the bars of every symbol are an even count of modules.
    EXPECT_EQ(barModules % 2, 0) << symbol;
    EXPECT_TRUE(seen.insert(std::string(pattern)).second) << symbol;
  }
  // The stop symbol has seven elements, 2+3+3+1+1+1+2 = 13 modules, and so falls outside the
  // loop's rules.
  EXPECT_EQ(code128Pattern(106), "2331112");
  EXPECT_EQ(code128Pattern(107), "");
}

TEST(Code128, SetCPairsTheDigitsBetweenStartCheckAndStop) {
  // 105 + 12*1 + 34*2 + 56*3 = 353, and 353 mod 103 is 44.
  EXPECT_EQ(code128SetC("123456"), (std::vector<int>{105, 12, 34, 56, 44, 106}));
  // With no digits the sum is the start symbol alone: 105 mod 103 = 2.
  EXPECT_EQ(code128SetC(""), (std::vector<int>{105, 2, 106}));
  EXPECT_FALSE(code128SetC("12345"));
  EXPECT_FALSE(code128SetC("12a4"));
  const std::vector<int> symbols = *code128SetC("123456");
  // Start, three pairs and check take 11 modules each and stop takes 13, 68 in all. Likewise the
  // bars are three for each of the five and four for the stop.
  EXPECT_EQ(code128Width(symbols), 5 * 11 + 13);
  const std::vector<Bar> bars = code128Bars(symbols);
  ASSERT_EQ(bars.size(), 5u * 3 + 4);
  EXPECT_EQ(bars.front().start, 0);
  EXPECT_EQ(bars.back().start + bars.back().width, code128Width(symbols));
}

TEST(Code128, AScannerReadsTheBarsBackAsTheDigits) {
  if (testing::programOnPath("zbarimg").empty()) GTEST_SKIP() << testing::kNoZbar;
  const std::string digits = "421123456000007850000300000000000000000001000122260315";
  const std::vector<int> symbols = *code128SetC(digits);
  constexpr int kModulePixels = 3;
  constexpr int kQuiet = 10;
  constexpr int kHeight = 60;
  // The quiet zone of 10 modules on each side is part of the width, so the bar at module 0 begins
  // at pixel 30.
  const int width = (code128Width(symbols) + 2 * kQuiet) * kModulePixels;
  std::vector<bool> black(static_cast<std::size_t>(width * kHeight));
  for (const Bar& bar : code128Bars(symbols)) {
    for (int x = (kQuiet + bar.start) * kModulePixels;
         x < (kQuiet + bar.start + bar.width) * kModulePixels; ++x) {
      for (int y = 0; y < kHeight; ++y) black[static_cast<std::size_t>(y * width + x)] = true;
    }
  }
  const testing::TemporaryFolder folder;
  const std::string picture = folder.file("viivakoodi.pbm");
  testing::writePbm(picture, width, kHeight, black);
  EXPECT_EQ(testing::readCodes(picture), digits);
}

}  // namespace
}  // namespace tilivakka::members
