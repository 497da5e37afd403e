/*
 * Makes, checks and formats payment references in the national and the RF form. Both forms rest on
 * a small checksum function, finnishCheckDigit or mod97, which takes its input on trust; the
 * functions around them test length and characters first. The RF form wraps the national reference
 * unchanged, and canonicalReference brings typed text to the form that can be compared. Nothing
 * here keeps state.
 */
#include "members/reference.h"

#include <algorithm>

namespace tilivakka::members {

namespace {

// Limits without the check digit, so a whole national reference has 4 to 20 digits.
constexpr std::size_t kMinBaseDigits = 3;
constexpr std::size_t kMaxBaseDigits = 19;
constexpr std::size_t kMaxRfReference = 21;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The RF check reads the reference first and "RF" with the check digits last.
int rfRemainder(std::string_view reference, std::string_view checkDigits) {
  // For "12345672" and "85" the text is "12345672RF85", whose remainder is 1, as a valid reference
  // requires.
  std::string moved(reference);
  moved += "RF";
  moved += checkDigits;
  return mod97(moved);
}

}  // namespace

// Digit by digit, so that no length overflows.
int mod97(std::string_view text) {
  int remainder = 0;
  for (const char c : text) {
    if (isDigit(c)) {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else {
      // A letter stands for two digits (R is 27), hence the shift by 100. Lower-case letters would
      // give wrong values, so callers must pass capitals.
      const int value = c - 'A' + 10;
      remainder = (remainder * 100 + value) % 97;
    }
  }
  return remainder;
}

char finnishCheckDigit(std::string_view base) {
  static constexpr int kWeights[] = {7, 3, 1};
  int sum = 0;
  std::size_t position = 0;
  // The weights run from the last digit: for "1234567" the sum is 49 + 18 + 5 + 28 + 9 + 2 + 7 =
  // 118, and the check digit is 2.
  for (auto it = base.rbegin(); it != base.rend(); ++it, ++position) {
    sum += (*it - '0') * kWeights[position % 3];
  }
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<std::string> finnishReference(std::string_view base) {
  if (base.size() < kMinBaseDigits || base.size() > kMaxBaseDigits || !allDigits(base)) {
    return std::nullopt;
  }
  std::string reference(base);
  reference += finnishCheckDigit(base);
  return reference;
}

std::string rfReference(std::string_view reference) {
  // "12345672" with "00" leaves 13, and 98 - 13 = 85. The result lies between 2 and 98, so two
  // digits are enough and a small one gets a leading zero.
  const int check = 98 - rfRemainder(reference, "00");
  std::string rf = "RF";
  rf += static_cast<char>('0' + check / 10);
  rf += static_cast<char>('0' + check % 10);
  rf += reference;
  return rf;
}

bool isFinnishReference(std::string_view reference) {
  // The length is tested first, so that taking off the last digit below cannot underflow.
  if (reference.size() < kMinBaseDigits + 1 || reference.size() > kMaxBaseDigits + 1 ||
      !allDigits(reference)) {
    return false;
  }
  return finnishCheckDigit(reference.substr(0, reference.size() - 1)) == reference.back();
}

bool isRfReference(std::string_view reference) {
  // The shortest is "RF", two check digits and one character; this also makes the indexing below
  // valid.
  if (reference.size() < 5 || reference.size() > 4 + kMaxRfReference) return false;
  if (!reference.starts_with("RF") || !isDigit(reference[2]) || !isDigit(reference[3])) {
    return false;
  }
  const std::string_view body = reference.substr(4);
  if (!std::all_of(body.begin(), body.end(),
                   [](char c) { return isDigit(c) || isUpperLetter(c); })) {
    return false;
  }
  return rfRemainder(body, reference.substr(2, 2)) == 1;
}

std::string canonicalReference(std::string_view text) {
  std::string compact;
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    compact += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // An RF reference stays in its RF form, and zeros after its check digits are kept.
  if (compact.starts_with("RF")) return isRfReference(compact) ? compact : std::string();
  const std::size_t firstSignificant = compact.find_first_not_of('0');
  if (firstSignificant == std::string::npos) return {};
  // A reference written with leading zeros is the same reference: its zeros weigh nothing.
  const std::string significant = compact.substr(firstSignificant);
  // The length limit counts the leading zeros, but the rest may be as short as one digit and its
  // check digit: "0013" gives "13", which isFinnishReference would refuse as too short.
  if (allDigits(compact) && compact.size() <= kMaxBaseDigits + 1 && significant.size() >= 2 &&
      finnishCheckDigit(std::string_view(significant).substr(0, significant.size() - 1)) ==
          significant.back()) {
    return significant;
  }
  return {};
}

std::string groupedFinnishReference(std::string_view reference) {
  std::string grouped;
  // The odd digits go first: eight digits give "123 45672". A length divisible by five starts with
  // a full group, as an empty one would leave a space in front.
  const std::size_t first = reference.size() % 5 == 0 ? 5 : reference.size() % 5;
  grouped += reference.substr(0, first);
  for (std::size_t i = first; i < reference.size(); i += 5) {
    grouped += ' ';
    grouped += reference.substr(i, 5);
  }
  return grouped;
}

std::string groupedInFours(std::string_view text) {
  std::string grouped;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    // The space goes before each group but the first, so none trails; the last group may be
    // shorter.
    if (i > 0) grouped += ' ';
    grouped += text.substr(i, 4);
  }
  return grouped;
}

std::string groupedRfReference(std::string_view reference) {
  return groupedInFours(reference);
}

}  // namespace tilivakka::members
