#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tilivakka {

/// An amount in cents (hundredths of the currency unit): 150000 is 1500,00.
using Money = std::int32_t;

inline constexpr std::int64_t kMoneyMin = std::numeric_limits<Money>::min();
inline constexpr std::int64_t kMoneyMax = std::numeric_limits<Money>::max();

/// True when an exact count of cents can be held as Money.
constexpr bool fitsMoney(std::int64_t cents) {
  return cents >= kMoneyMin && cents <= kMoneyMax;
}

/// The decimal separator of every amount shown or typed; set once at start-up, a comma until then.
char decimalSeparator();
void setDecimalSeparator(char separator);

/// The separator the user's numeric locale asks for. localeName is the first non-empty value of
/// LC_ALL, LC_NUMERIC and LANG (empty when none is set); radixOf gives a locale's decimal point
/// or an empty text when the locale is not installed. The C and POSIX locales, an unknown locale
/// and a point that Windows-1252 cannot hold all give the comma.
char decimalSeparatorForLocale(std::string_view localeName,
                               std::string (*radixOf)(const char* localeName));

/// The separator of the process's environment, as decimalSeparatorForLocale decides it.
char decimalSeparatorFromEnvironment();

/// The money text of an amount: "-1234,56" for -123456 with a comma as separator. Takes 64 bits
/// so that a difference too large for Money can still be shown exactly in a message.
std::string formatMoney(std::int64_t cents);

/// The amount a user typed, read leniently: never fails. "12,5" is 1250, "-0,50" is -50, "abc"
/// is 0; digits after the separator stop at the first non-digit ("12,5x" is 1250, "12,x" 1200).
/// The result is exact, so a caller sees with fitsMoney whether the text is beyond Money; whole
/// parts of more than 15 digits stop growing there instead of wrapping.
std::int64_t parseMoney(std::string_view text);

}  // namespace tilivakka
