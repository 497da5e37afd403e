// The receipt list's search: each word the user typed read as a text, a number, an amount and a
// date at once, and the test of a receipt's row against them.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"
#include "views/receipt_list.h"

namespace tilivakka {
namespace {

// Blanks are ASCII only: the space and the range from tab to carriage return. Bytes of a
// multi-byte UTF-8 character lie outside both, so splitting at blanks never cuts a character in
// two.
bool isBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Leading zeros are accepted, so "007" reads as 7; "32768" has no number reading.
std::optional<std::int16_t> numberReading(std::string_view term) {
  if (!allDigits(term)) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : term) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so value is at most 32767 before the next step and the
    // multiplication cannot overflow, however long the term is.
    if (value > 32767) return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// More whole digits than any amount of a line or any receipt's total can have.
constexpr std::size_t kMaxWholeDigits = 12;

// Gives cents. "120" becomes 12000 and "-5,5" becomes -550, while ",50", "120," and "1,2,3" have
// no amount reading, because both sides of the first separator must be digits only.
std::optional<std::int64_t> amountReading(std::string_view term) {
  const bool negative = !term.empty() && term.front() == '-';
  if (negative) term.remove_prefix(1);
  std::string_view whole = term;
  std::string_view decimals;
  // npos is the largest value, so the minimum picks the earlier separator that is present and
  // stays npos when there is none.
  const std::size_t separator = std::min(
      term.find(','), decimalSeparator() == ',' ? term.npos : term.find(decimalSeparator()));
  if (separator != term.npos) {
    whole = term.substr(0, separator);
    decimals = term.substr(separator + 1);
    if (!allDigits(decimals) || decimals.size() > 2) return std::nullopt;
  }
  // Twelve whole digits times 100 fit well within 64 bits, so the sum below cannot overflow.
  if (!allDigits(whole) || whole.size() > kMaxWholeDigits) return std::nullopt;
  std::int64_t cents = 0;
  for (const char c : whole) cents = cents * 10 + (c - '0');
  cents *= 100;
  if (!decimals.empty()) cents += (decimals[0] - '0') * 10;  // "120,5" is 120,50
  if (decimals.size() == 2) cents += decimals[1] - '0';
  return negative ? -cents : cents;
}

// "d.m.yyyy" or "d.m.yy" and nothing else, by the receipt dialog's rules for the numbers.
std::optional<PackedDate> dateReading(std::string_view text) {
  std::size_t parts = 0;
  std::size_t start = 0;
  // Runs one step past the end so that the last part is closed like those before a dot. In
  // "1.3.2026" the parts have lengths 1, 1 and 4; "1.3." fails on its empty third part.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '.') continue;
    const std::size_t length = i - start;
    const bool fits = parts < 2 ? length >= 1 && length <= 2 : length == 2 || length == 4;
    if (!fits || !allDigits(text.substr(start, length))) return std::nullopt;
    ++parts;
    start = i + 1;
  }
  // Rejects too few parts, as in "1.3", and too many, as in "1.3.26.2026", where each part fits by
  // itself.
  if (parts != 3) return std::nullopt;
  return parseDate(text);
}

SearchTerm readTerm(std::string_view utf8) {
  SearchTerm term;
  const std::optional<std::string> bytes = utf8ToWindows1252(utf8);
  // A character the book's texts cannot hold is in no receipt, nor in any number or date.
  if (!bytes) return term;
  term.folded = lowerWindows1252(*bytes);
  term.number = numberReading(*bytes);
  term.amount = amountReading(*bytes);
  // A range has to be typed without blanks, since blanks have already split the terms. A leading
  // minus, as in "-5,5", also lands here and gets no dates because the part before it is empty.
  if (const std::size_t dash = bytes->find('-'); dash != std::string::npos) {
    const auto from = dateReading(std::string_view(*bytes).substr(0, dash));
    const auto to = dateReading(std::string_view(*bytes).substr(dash + 1));
    if (from && to) {
      term.from = std::min(*from, *to);
      term.to = std::max(*from, *to);
    }
  } else if (const auto date = dateReading(*bytes)) {
    term.from = term.to = date;
  }
  return term;
}

// The readings are alternatives: "120" finds a text containing 120, receipt or account 120, and an
// amount of 120,00.
bool matchesTerm(const ReceiptRow& row, const SearchTerm& term) {
  // containsFolded finds an empty text in any row, so without the emptiness test a term that could
  // not be converted would match everything.
  if (!term.folded.empty() && containsFolded(row.text, term.folded)) return true;
  if (term.number &&
      (row.receiptNumber == *term.number ||
       std::find(row.accounts.begin(), row.accounts.end(), *term.number) != row.accounts.end())) {
    return true;
  }
  if (term.amount && (row.total == *term.amount || std::find(row.amounts.begin(), row.amounts.end(),
                                                             *term.amount) != row.amounts.end())) {
    return true;
  }
  return term.from && term.to && row.date >= *term.from && row.date <= *term.to;
}

}  // namespace

// The second argument must already be folded, as only the text's letters are folded here.
bool containsFolded(std::string_view text, std::string_view folded) {
  if (folded.size() > text.size()) return false;
  for (std::size_t at = 0; at + folded.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < folded.size() && lowerWindows1252(text[at + k]) == folded[k]) ++k;
    if (k == folded.size()) return true;
  }
  return false;
}

std::vector<SearchTerm> parseReceiptSearch(std::string_view utf8) {
  std::vector<SearchTerm> terms;
  std::size_t at = 0;
  while (at < utf8.size()) {
    while (at < utf8.size() && isBlank(utf8[at])) ++at;
    const std::size_t start = at;
    while (at < utf8.size() && !isBlank(utf8[at])) ++at;
    // Trailing blanks leave at equal to start, and no empty term is added for them.
    if (at > start) terms.push_back(readTerm(utf8.substr(start, at - start)));
  }
  return terms;
}

// With no terms the test holds for any row, which lets refilter apply the document filter alone.
bool matches(const ReceiptRow& row, const std::vector<SearchTerm>& terms) {
  return std::all_of(terms.begin(), terms.end(),
                     [&row](const SearchTerm& term) { return matchesTerm(row, term); });
}

}  // namespace tilivakka
