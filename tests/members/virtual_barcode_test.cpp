/*
 * Checks the 54 digits of the bank barcode in its two versions, 4 for national references and 5
 * for RF references. virtualBarcode chooses the version by the reference and gives no digits when
 * a part cannot be held.
 */
#include "members/virtual_barcode.h"

#include <gtest/gtest.h>

namespace tilivakka::members {
namespace {

constexpr const char* kIban = "FI2112345600000785";

// Both layouts add up to 54: 1 + 16 + 8 + 3 + 20 + 6 in version 4, and 1 + 16 + 8 + 2 + 21 + 6 in
// version 5. 99999999 cents is 999999,99 and just fits, while one cent more needs a seventh digit
// of euros and is written as zeros. A missing due date becomes zeros as well.
TEST(VirtualBarcode, WorkedExamplesOfBothVersions) {
  struct Case {
    const char* name;
    BarcodePayment payment;
    const char* digits;
  } cases[] = {
      {"national reference, version 4",
       {kIban, 3000, "1000122", packDate(15, 3, 2026)},
       // 4 | IBAN's 16 | 000030 00 | 000 | reference in 20 | 260315
       "421123456000007850000300000000000000000001000122260315"},
      {"RF reference, version 5, no due date",
       {kIban, 123456, "RF551000122", 0},
       // 5 | IBAN's 16 | 001234 56 | 55 | reference in 21 | 000000
       "521123456000007850012345655000000000000001000122000000"},
      {"an amount too large for six digits of euros is left to the payer",
       {kIban, 100000000, "1000122", packDate(1, 12, 2026)},
       "421123456000007850000000000000000000000001000122261201"},
      {"the largest amount that fits",
       {kIban, 99999999, "1000122", 0},
       "421123456000007859999999900000000000000001000122000000"},
  };
  for (const Case& c : cases) {
    const auto digits = virtualBarcode(c.payment);
    ASSERT_TRUE(digits) << c.name;
    EXPECT_EQ(*digits, c.digits) << c.name;
    EXPECT_EQ(digits->size(), 54u) << c.name;
  }
}

// The IBAN field holds Finnish accounts only. RF45ABC passes its own check and is refused just
// because a code of digits has no room for letters.
TEST(VirtualBarcode, RefusesWhatNeitherVersionHolds) {
  struct Case {
    const char* name;
    BarcodePayment payment;
  } cases[] = {
      {"a foreign IBAN", {"DE89370400440532013000", 100, "1000122", 0}},
      {"a national reference that does not check", {kIban, 100, "1000123", 0}},
      {"an RF reference with letters", {kIban, 100, "RF45ABC", 0}},
      {"an RF reference that does not check", {kIban, 100, "RF561000122", 0}},
      {"no reference", {kIban, 100, "", 0}},
  };
  for (const Case& c : cases) EXPECT_FALSE(virtualBarcode(c.payment)) << c.name;
}

}  // namespace
}  // namespace tilivakka::members
