/*
 * Turns a typed IBAN into its compact form or rejects it, and tests the shape of a BIC. The length
 * and character tests run before the mod 97 sum, which is then given nothing but capitals and
 * digits.
 */
#include "members/bank_account.h"

#include <algorithm>

#include "members/reference.h"

namespace tilivakka::members {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isAlphanumeric(char c) {
  return isDigit(c) || isLetter(c);
}

}  // namespace

std::optional<std::string> compactIban(std::string_view text) {
  std::string iban;
  for (const char c : text) {
    if (c == ' ') continue;
    iban += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (iban.size() < 15 || iban.size() > 34) return std::nullopt;
  // The length test must stay ahead of this one, which reads the first four characters by index.
  if (!isLetter(iban[0]) || !isLetter(iban[1]) || !isDigit(iban[2]) || !isDigit(iban[3])) {
    return std::nullopt;
  }
  if (!std::all_of(iban.begin(), iban.end(), isAlphanumeric)) return std::nullopt;
  // The country and the check digits are read after the account, letters as 10 to 35.
  const std::string moved = iban.substr(4) + iban.substr(0, 4);
  if (mod97(moved) != 1) return std::nullopt;
  return iban;
}

bool isBic(std::string_view text) {
  if (text.size() != 8 && text.size() != 11) return false;
  // Lower case is refused here, whereas compactIban raises it. The size test makes begin() + 6
  // valid.
  return std::all_of(text.begin(), text.begin() + 6, isLetter) &&
         std::all_of(text.begin() + 6, text.end(), isAlphanumeric);
}

std::string groupedIban(std::string_view iban) {
  return groupedInFours(iban);
}

}  // namespace tilivakka::members
