#pragma once

// The member's own reference number: the Finnish national form (a base and its 7-3-1 check
// digit) and the international RF form (ISO 11649) that Finnish banks make of it.

#include <optional>
#include <string>
#include <string_view>

namespace tilivakka::members {

/// The check digit of a national reference's base by the weights 7, 3, 1 from its last digit
/// leftwards: '2' for "1234567". The base must be digits only.
char finnishCheckDigit(std::string_view base);

/// The national reference of a base of 3 to 19 digits: the base and its check digit,
/// "12345672" for "1234567"; none for any other base.
std::optional<std::string> finnishReference(std::string_view base);

/// The RF form of a reference of digits and letters (at most 21): "RF", the two mod-97 check
/// digits and the reference, "RF8512345672" for "12345672".
std::string rfReference(std::string_view reference);

/// True for 4 to 20 digits whose last is the 7-3-1 check digit of the others.
bool isFinnishReference(std::string_view reference);

/// True for "RF", two check digits and 1 to 21 digits or letters that check by mod 97.
bool isRfReference(std::string_view reference);

/// A reference as a user or a statement writes it, made comparable: blanks dropped, letters in
/// upper case, and the leading zeros of a national reference dropped, as banks do. Gives an
/// empty text for a text that is no valid reference of either form.
std::string canonicalReference(std::string_view text);

/// The remainder mod 97 of the number ISO 7064 reads from digits and upper-case letters (A is
/// 10, Z 35): the check of an RF reference and of an IBAN.
int mod97(std::string_view text);

/// Groups of four from the left, as an IBAN and an RF reference are shown.
std::string groupedInFours(std::string_view text);

/// The national reference for the eye: groups of five digits from the right, "1 23456 72".
std::string groupedFinnishReference(std::string_view reference);

/// The RF form for the eye: groups of four from the left, "RF85 1234 5672".
std::string groupedRfReference(std::string_view reference);

}  // namespace tilivakka::members
