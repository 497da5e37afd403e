/*
 * Tests the text of a payment QR code and the matrix made from it. Payments are turned into
 * payloads and compared line by line; one payload then goes through the QR encoder, is drawn as a
 * picture and is read back with zbarimg, which must return the same bytes.
 */
#include "members/epc_qr.h"

#include <gtest/gtest.h>

#include "barcode_reading.h"
#include "support/temporary_folder.h"

namespace tilivakka::members {
namespace {

// Amounts are in cents, so 3000 becomes "EUR30.00" and 5 becomes "EUR0.05". The order of lines
// carries the meaning: an absent BIC, amount or reference leaves an empty line when something
// follows it. The line break inside a message becomes a space, since it would otherwise start a
// new line.
TEST(EpcPayload, CarriesThePaymentInTheStandardsLines) {
  struct Case {
    const char* name;
    QrPayment payment;
    const char* payload;
  } cases[] = {
      {"with a reference",
       {"NDEAFIHH", "Kylän Nuorisoseura ry", "FI2112345600000785", 3000, "RF551000122", ""},
       "BCD\n002\n1\nSCT\nNDEAFIHH\nKylän Nuorisoseura ry\nFI2112345600000785\nEUR30.00\n\n"
       "RF551000122"},
      {"without a BIC or a reference, a message in their place",
       {"", "Seura", "FI2112345600000785", 5, "", "Jäsenmaksu\n2026"},
       "BCD\n002\n1\nSCT\n\nSeura\nFI2112345600000785\nEUR0.05\n\n\nJäsenmaksu 2026"},
      {"an amount out of the format's range is left to the payer",
       {"", "Seura", "FI2112345600000785", 0, "1000122", ""},
       "BCD\n002\n1\nSCT\n\nSeura\nFI2112345600000785\n\n\n1000122"},
  };
  for (const Case& c : cases) EXPECT_EQ(epcPayload(c.payment), c.payload) << c.name;
}

TEST(EpcPayload, CutsTheNameToSeventyCharactersNotBytes) {
  std::string name;
  // Each "ä" is two bytes in UTF-8, so the 70 letters kept take 140 bytes; a cut at 70 bytes would
  // keep only 35.
  for (int i = 0; i < 80; ++i) name += "ä";
  QrPayment payment{"", name, "FI2112345600000785", 100, "1000122", ""};
  const std::string payload = epcPayload(payment);
  std::string cut;
  for (int i = 0; i < 70; ++i) cut += "ä";
  // The line breaks on both sides make the match exact: a name of 71 letters or more would not be
  // found.
  EXPECT_NE(payload.find("\n" + cut + "\n"), std::string::npos);
}

TEST(QrCode, APhoneReadsThePayloadBack) {
  const std::string payload = epcPayload(
      {"NDEAFIHH", "Kylän Nuorisoseura ry", "FI2112345600000785", 3000, "RF551000122", ""});
  const std::optional<QrMatrix> code = qrCode(payload);
  ASSERT_TRUE(code);
  // The smallest QR code is 21 modules wide. These checks come before the skip, so they run
  // without zbarimg too.
  ASSERT_GT(code->size, 20);
  if (testing::programOnPath("zbarimg").empty()) GTEST_SKIP() << testing::kNoZbar;
  constexpr int kModulePixels = 4;
  constexpr int kQuiet = 4;
  const int width = (code->size + 2 * kQuiet) * kModulePixels;
  std::vector<bool> black(static_cast<std::size_t>(width * width));
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division maps each 4-pixel square to one module: pixels 0 to 15 give rows -4 to
      // -1, the white margin, and pixel 16 gives row 0.
      const int row = y / kModulePixels - kQuiet;
      const int column = x / kModulePixels - kQuiet;
      if (row >= 0 && row < code->size && column >= 0 && column < code->size) {
        black[static_cast<std::size_t>(y * width + x)] = code->dark(row, column);
      }
    }
  }
  const testing::TemporaryFolder folder;
  const std::string picture = folder.file("qr.pbm");
  testing::writePbm(picture, width, width, black);
  EXPECT_EQ(testing::readCodes(picture), payload);
}

}  // namespace
}  // namespace tilivakka::members
