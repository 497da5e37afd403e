/*
 * Checks the way between amounts in cents and text, and the choice of the decimal separator.
 * Amounts are 64-bit counts of cents, so values outside the money range can be held and then
 * rejected with fitsMoney. Formatting and parsing take the separator from a setting that each test
 * fixes with a scope object first.
 */
#include "model/money.h"

#include <gtest/gtest.h>

#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::DecimalSeparatorScope;

struct FormatCase {
  std::int64_t cents;
  const char* comma;
  const char* point;
};

// Amounts between -1,00 and 0 need their sign written separately, as the whole part is 0: -5 gives
// "-0,05". The last case lies beyond 32 bits and must still print in full.
TEST(FormatMoney, WritesTwoDecimalsWithTheSeparator) {
  const FormatCase cases[] = {
      {0, "0,00", "0.00"},
      {5, "0,05", "0.05"},
      {-5, "-0,05", "-0.05"},
      {-1, "-0,01", "-0.01"},
      {100, "1,00", "1.00"},
      {5000, "50,00", "50.00"},
      {123456, "1234,56", "1234.56"},
      {kMoneyMax, "21474836,47", "21474836.47"},
      {kMoneyMin, "-21474836,48", "-21474836.48"},
      {std::int64_t{5} * kMoneyMax, "107374182,35", "107374182.35"},
  };
  for (const auto& c : cases) {
    {
      // The inner block ends the comma scope before the point scope begins.
      DecimalSeparatorScope scope(',');
      EXPECT_EQ(formatMoney(c.cents), c.comma) << c.cents;
    }
    DecimalSeparatorScope scope('.');
    EXPECT_EQ(formatMoney(c.cents), c.point) << c.cents;
  }
}

TEST(FormatMoney, TheMostNegativeAmountTakesTwelveCharacters) {
  // One sign, eight digits, the separator and two decimals: 1 + 8 + 1 + 2 = 12.
  EXPECT_EQ(formatMoney(kMoneyMin).size(), 12u);
}

struct ParseCase {
  const char* text;
  std::int64_t cents;
};

// Further decimals are cut, not rounded: "12,567" gives 1256. In "1.234,56" the comma splits the
// text and the whole part stops at the point, so 1 and 56 give 156. A point does split the text
// when there is no comma, as in "12.50".
TEST(ParseMoney, ReadsWhatUsersTypeWithACommaSeparator) {
  DecimalSeparatorScope scope(',');
  const ParseCase cases[] = {
      {"", 0},
      {"abc", 0},
      {"-,", 0},
      {"12,50", 1250},
      {"12,5", 1250},
      {"12,05", 1205},
      {"12,567", 1256},
      {"12", 1200},
      {"12,", 1200},
      {"-12,50", -1250},
      {"-0,50", -50},
      {"0,05-", -5},
      {"-5", -500},
      {"5-", 500},
      {"12.50", 1250},
      {"1.234,56", 156},
      {"  +7,25", 725},
      {",75", 75},
      // Not digits after the separator: the cents stop there.
      {"12,5x", 1250},
      {"12,x5", 1200},
      {"12, 5", 1200},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMoney(c.text), c.cents) << '"' << c.text << '"';
}

TEST(ParseMoney, APointSeparatorStillTakesTheComma) {
  DecimalSeparatorScope scope('.');
  const ParseCase cases[] = {
      {"12.5", 1250},
      {"12,5", 1250},
      {"1,234.56", 156},  // the point is found first; the whole part stops at the comma
  };
  for (const auto& c : cases) EXPECT_EQ(parseMoney(c.text), c.cents) << '"' << c.text << '"';
}

TEST(ParseMoney, AmountsBeyondMoneyAreExactOrFarOutsideNeverWrapped) {
  DecimalSeparatorScope scope(',');
  const ParseCase cases[] = {
      {"21474836,47", kMoneyMax},
      {"-21474836,48", kMoneyMin},
      {"21474836,48", kMoneyMax + 1},
      {"-21474836,49", kMoneyMin - 1},
      {"42949672,96", std::int64_t{1} << 32},  // wraps to 0 in 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(parseMoney(c.text), c.cents) << c.text;
  EXPECT_TRUE(fitsMoney(parseMoney("21474836,47")));
  EXPECT_FALSE(fitsMoney(parseMoney("21474836,48")));
  // 400 digits overflow 64 bits too. The exact result is left open; it must lie outside the money
  // range and, for positive text, stay above 0.
  EXPECT_FALSE(fitsMoney(parseMoney(std::string(400, '9'))));
  EXPECT_FALSE(fitsMoney(parseMoney("-" + std::string(400, '9') + ",99")));
  EXPECT_GT(parseMoney(std::string(400, '9')), 0);
}

// These four functions replace the system's radix lookup and ignore the locale name, so the
// results do not depend on which locales are installed.
std::string pointRadix(const char*) {
  return ".";
}
std::string commaRadix(const char*) {
  return ",";
}
std::string notInstalled(const char*) {
  return "";
}
std::string arabicRadix(const char*) {
  return "\xD9\xAB";
}  // U+066B

// A point counts only from a real locale: "C", "POSIX", "C.UTF-8" and the empty name give the
// comma although their lookup says point. An empty or multi-byte radix also falls back to the
// comma.
TEST(DecimalSeparatorForLocale, FollowsTheNumericLocaleWithTheCommaAsDefault) {
  struct Case {
    const char* locale;
    std::string (*radix)(const char*);
    char separator;
  } cases[] = {
      {"", pointRadix, ','},
      {"C", pointRadix, ','},
      {"POSIX", pointRadix, ','},
      {"C.UTF-8", pointRadix, ','},
      {"en_US.UTF-8", pointRadix, '.'},
      {"fi_FI.UTF-8", commaRadix, ','},
      {"xx_YY", notInstalled, ','},
      {"ar_EG.UTF-8", arabicRadix, ','},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decimalSeparatorForLocale(c.locale, c.radix), c.separator) << c.locale;
  }
}

}  // namespace
}  // namespace tilivakka
