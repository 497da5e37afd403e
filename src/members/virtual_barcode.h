#pragma once

// The Finnish banks' virtual barcode: the 54 digits that a bank's payment form reads instead of
// the IBAN, the amount, the reference and the due date typed by hand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/packed_date.h"

namespace tilivakka::members {

/// What the barcode carries.
struct BarcodePayment {
  std::string iban;        // compact, a Finnish one ("FI" and 16 digits)
  std::int64_t cents = 0;  // 0 to 99999999; a larger amount is left for the payer to type
  std::string reference;   // canonical (members/reference.h): national, or RF with digits only
  PackedDate due = 0;      // 0 for none
};

/// The 54 digits: version 4 for a national reference, 5 for an RF one. Version 4 is "4", the
/// IBAN's 16 digits, the euros in 6 and the cents in 2 digits, "000", the reference in 20
/// digits with zeros before it and the due date as yymmdd (000000 for none); version 5 has the
/// RF check digits and the reference in 21 digits in place of "000" and the 20. None when the
/// IBAN is not Finnish or the reference fits neither version.
std::optional<std::string> virtualBarcode(const BarcodePayment& payment);

}  // namespace tilivakka::members
