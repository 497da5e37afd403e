/*
 * Turns amounts in cents into text and typed text back into cents, around one decimal separator
 * held for the whole process. Formatting and parsing both read it at each call, so a new separator
 * takes effect in both at once. The environment lookup only works out a separator and returns it;
 * the caller has to store it.
 */
#include "model/money.h"

#ifndef _WIN32
#include <langinfo.h>
#include <locale.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "model/windows1252.h"

namespace tilivakka {

namespace {

char separator = ',';

// Whole parts beyond this many units stop growing: far outside Money, far inside 64 bits.
constexpr std::int64_t kWholePartCeiling = 1'000'000'000'000'000;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// Windows names no locale in these variables, so its books keep the comma.
#ifdef _WIN32
std::string radixOfInstalledLocale(const char*) {
  return {};
}
#else
std::string radixOfInstalledLocale(const char* name) {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return {};
  // Copied into a string before freelocale, which may invalidate the text that nl_langinfo_l
  // points to.
  std::string radix = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  return radix;
}
#endif

}  // namespace

char decimalSeparator() {
  return separator;
}

void setDecimalSeparator(char newSeparator) {
  separator = newSeparator;
}

char decimalSeparatorForLocale(std::string_view localeName,
                               std::string (*radixOf)(const char* localeName)) {
  // The C locale's own radix is a point, so these names must be caught before radixOf is asked.
  if (localeName.empty() || isCLocale(localeName)) return ',';
  const std::string radix = radixOf(std::string(localeName).c_str());
  if (radix.empty()) return ',';
  // In a UTF-8 locale the point may take several bytes; its Windows-1252 byte is what counts.
  const auto bytes = utf8ToWindows1252(radix);
  if (!bytes || bytes->empty()) return ',';
  return (*bytes)[0];
}

char decimalSeparatorFromEnvironment() {
  std::string_view name;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset: with LC_ALL empty and LANG set to fi_FI.UTF-8, the search
    // goes on to LANG.
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  return decimalSeparatorForLocale(name, radixOfInstalledLocale);
}

std::string formatMoney(std::int64_t cents) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string text = std::to_string(magnitude / 100);
  text.push_back(separator);
  text.push_back(static_cast<char>('0' + magnitude % 100 / 10));
  text.push_back(static_cast<char>('0' + magnitude % 10));
  if (cents < 0) text.insert(text.begin(), '-');
  return text;
}

std::int64_t parseMoney(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negativeWhole = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeWhole = text[i++] == '-';
  std::int64_t whole = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Capped after each digit, so that neither the next multiplication by 10 nor the final one by
    // 100 can overflow.
    whole = std::min(whole * 10 + (text[i] - '0'), kWholePartCeiling);
  }
  if (negativeWhole) whole = -whole;

  std::size_t at = text.find(separator);
  // An amount typed with the other usual mark is still read: with an unusual separator set, both
  // 12,50 and 12.50 give 1250.
  if (at == std::string_view::npos) at = text.find(',');
  if (at == std::string_view::npos) at = text.find('.');

  std::int64_t cents = 0;
  if (at != std::string_view::npos) {
    int scale = 10;
    for (std::size_t k = at + 1; k < text.size() && k <= at + 2 && isDigit(text[k]); ++k) {
      cents += (text[k] - '0') * scale;
      scale /= 10;
    }
    // The cents take the sign of the whole part: -12,50 is -1200 - 50. In -0,50 the whole part is
    // 0 and has lost its sign, so the text itself is searched for the minus.
    if (whole < 0 || (whole == 0 && text.find('-') != std::string_view::npos)) cents = -cents;
  }
  return whole * 100 + cents;
}

}  // namespace tilivakka
