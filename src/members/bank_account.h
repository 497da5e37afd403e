#pragma once

// The association's bank account that the payment requests name.

#include <optional>
#include <string>
#include <string_view>

#include "companion/member_records.h"

namespace tilivakka::members {

/// The IBAN as typed, made compact (blanks dropped, letters in upper case) when it is one: a
/// country code, two check digits and 11 to 30 letters or digits that check by mod 97. None
/// otherwise.
std::optional<std::string> compactIban(std::string_view text);

/// True for a BIC: 4 letters of the bank, 2 of the country, 2 letters or digits of the place
/// and optionally 3 of the branch.
bool isBic(std::string_view text);

/// The IBAN for the eye, in groups of four: "FI21 1234 5600 0007 85".
std::string groupedIban(std::string_view iban);

}  // namespace tilivakka::members
