/*
 * Builds the digit string of a Finnish bank barcode from an IBAN, an amount, a reference and a due
 * date. The account and the reference are checked before anything is returned, and the reference's
 * prefix picks the version digit. The fields are then appended in a fixed order, each filled with
 * zeros to a fixed width, because no separators stand between them: both versions come to 54
 * digits.
 */
#include "members/virtual_barcode.h"

#include <algorithm>

#include "members/reference.h"

namespace tilivakka::members {

namespace {

constexpr std::int64_t kLargestAmount = 99999999;  // 999999,99: six digits of euros

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// digits must not be longer than width, since the unsigned subtraction would wrap. 12345 at width
// 8 gives 00012345.
std::string padded(std::string_view digits, std::size_t width) {
  return std::string(width - digits.size(), '0') + std::string(digits);
}

std::string twoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::optional<std::string> virtualBarcode(const BarcodePayment& payment) {
  if (payment.iban.size() != 18 || !payment.iban.starts_with("FI") ||
      !allDigits(std::string_view(payment.iban).substr(2))) {
    return std::nullopt;
  }
  std::string digits;
  const bool international = payment.reference.starts_with("RF");
  if (international) {
    const std::string_view body = std::string_view(payment.reference).substr(4);
    if (!isRfReference(payment.reference) || !allDigits(body)) return std::nullopt;
    digits = "5" + payment.iban.substr(2);
  } else {
    if (!isFinnishReference(payment.reference)) return std::nullopt;
    digits = "4" + payment.iban.substr(2);
  }
  // The banks' rule: an amount the six digits cannot hold is left as zeros for the payer.
  const std::int64_t cents =
      payment.cents >= 0 && payment.cents <= kLargestAmount ? payment.cents : 0;
  digits += padded(std::to_string(cents), 8);
  if (international) {
    digits += payment.reference.substr(2, 2);
    digits += padded(std::string_view(payment.reference).substr(4), 21);
  } else {
    // Three zeros and 20 digits fill the same 23 places as the RF check digits and 21 digits.
    digits += "000";
    digits += padded(payment.reference, 20);
  }
  if (payment.due == 0) {
    digits += "000000";
  } else {
    // The year goes first: 8239, which is 15 January 1996, appends 960115.
    digits += twoDigits(dateYear(payment.due) % 100);
    digits += twoDigits(dateMonth(payment.due));
    digits += twoDigits(dateDay(payment.due));
  }
  return digits;
}

}  // namespace tilivakka::members
