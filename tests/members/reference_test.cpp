/*
 * Checks how payment references are made, validated, cleaned up and grouped for print, in the
 * national form and in the RF form. finnishReference adds a check digit to a base, and rfReference
 * wraps the result in RF and two check digits. canonicalReference brings typed or bank-written
 * text back to one of these forms, so that references can be compared as strings.
 */
#include "members/reference.h"

#include <gtest/gtest.h>

namespace tilivakka::members {
namespace {

// The weights 7, 3, 1 run from the right and the check digit fills the sum up to the next ten: 123
// gives 3*7 + 2*3 + 1*1 = 28, so 2.
TEST(FinnishReference, ChecksKnownBasesByTheWeightsSevenThreeOne) {
  struct Case {
    const char* base;
    const char* reference;
  } cases[] = {
      {"123", "1232"},         {"100", "1009"},
      {"1000", "10003"},       {"1234567", "12345672"},
      {"2023001", "20230012"}, {"9999999999999999999", "99999999999999999993"},  // the longest base
  };
  for (const Case& c : cases) {
    EXPECT_EQ(finnishReference(c.base), c.reference) << c.base;
    EXPECT_TRUE(isFinnishReference(c.reference)) << c.reference;
  }
}

TEST(FinnishReference, RefusesBasesOfOtherLengthsAndNonDigits) {
  for (const char* base :
       {"", "1", "12", "12345678901234567890", "12a4", "12 34", "-123", "+123"}) {
    EXPECT_FALSE(finnishReference(base)) << '"' << base << '"';
  }
  // 123 has the right check digit, as 2*7 + 1*3 = 17 asks for 3, and is refused for being too
  // short. 1233 has the length but the wrong digit.
  for (const char* reference : {"1233", "123", "123456789012345678901", "12x2", ""}) {
    EXPECT_FALSE(isFinnishReference(reference)) << reference;
  }
}

// RF00 is moved to the end with R as 27 and F as 15: 1232271500 leaves 87 when divided by 97, and
// 98 - 87 = 11. 13 is accepted here although a national base needs three digits.
TEST(RfReference, IsMadeFromTheNationalReferenceWithItsCheckDigit) {
  struct Case {
    const char* reference;
    const char* rf;
  } cases[] = {
      {"1232", "RF111232"},
      {"12345672", "RF8512345672"},
      {"13", "RF4113"},
      {"99999999999999999993", "RF6599999999999999999993"},
      {"539007547034", "RF18539007547034"},  // the standard's own example
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rfReference(c.reference), c.rf) << c.reference;
    EXPECT_TRUE(isRfReference(c.rf)) << c.rf;
  }
}

TEST(RfReference, RefusesWrongCheckDigitsAndShapes) {
  // Small letters are refused here; canonicalReference turns them into capitals first.
  for (const char* text : {"RF121232", "RF11", "RF1A1232", "XX111232", "RF11123$", "rf111232",
                           "RF0012345678901234567890123"}) {
    EXPECT_FALSE(isRfReference(text)) << text;
  }
}

// An empty result stands for no valid reference. That covers wrong check digits, foreign words,
// and 0000, of which nothing is left once the zeros are gone.
TEST(CanonicalReference, DropsBlanksLeadingZerosAndCaseButKeepsOnlyValidOnes) {
  struct Case {
    const char* typed;
    const char* canonical;
  } cases[] = {
      {"1 23456 72", "12345672"},
      {"00000000000012345672", "12345672"},  // a statement's 20 digits
      {"rf85 1234 5672", "RF8512345672"},
      {"12345673", ""},
      {"RF86 1234 5672", ""},
      {"0000", ""},
      {"", ""},
      {"viite 123", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(canonicalReference(c.typed), c.canonical) << c.typed;
}

// National references go in fives with the short group first, RF references in fours with any
// short group last.
TEST(GroupedReference, GroupsNationalFromTheRightAndRfFromTheLeft) {
  EXPECT_EQ(groupedFinnishReference("12345672"), "123 45672");
  EXPECT_EQ(groupedFinnishReference("1000000006"), "10000 00006");
  EXPECT_EQ(groupedFinnishReference("1232"), "1232");
  EXPECT_EQ(groupedRfReference("RF8512345672"), "RF85 1234 5672");
}

}  // namespace
}  // namespace tilivakka::members
