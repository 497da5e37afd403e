/*
 * Turns the raw text, amounts and dates of a bank statement into the program's own forms:
 * Windows-1252 texts with single blanks, whole cents and checked calendar dates. UTF-8 input goes
 * through one decoder, which the text conversion, the census and the validity test share, so they
 * agree on what counts as a character. Both text conversions feed a builder that holds back blanks
 * until another character follows. The parsers work on a view with a moving index and give nullopt
 * for input that does not fit their form to the end. No state is kept between calls.
 */
#include "bankimport/statement.h"

#include <array>

#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Doubles as the decoder's failure value, so callers compare against it before they use a code
// point.
constexpr char32_t kNotUtf8 = 0xFFFD;

// The code point at bytes[i] and its length; kNotUtf8 for one byte that starts no character.
char32_t decodeAt(std::string_view bytes, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  // Stays 1 on each failing return, so a caller that adds length moves past the lead byte only and
  // looks at the next one afresh: in E4 6B the k is not swallowed.
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t extra = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
    // The smallest code point that needs this many bytes. C0 80 would decode to 0, below 0x80, and
    // is turned down as overlong further on.
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
    least = 0x10000;
  } else {
    return kNotUtf8;
  }
  if (i + extra >= bytes.size()) return kNotUtf8;  // cut off inside a character
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return kNotUtf8;
    // Each continuation byte adds six bits: C3 A4 starts as 3 and becomes 3 * 64 + 0x24 = 0xE4,
    // the letter ä.
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and beyond Unicode are no characters.
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return kNotUtf8;
  length = extra + 1;
  return c;
}

// The plain letter of each of U+0100 to U+017F; '?' where the code page holds the letter
// itself. The Hungarian double acute comes nearest to the diaeresis.
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "\xD6\xF6??RrRrRrSsSsSs"
    "??TtTtTtUuUuUuUu"
    "\xDC\xFCUuWwYy?ZzZz??s";
// 128 letters and the terminating null; a missing or extra letter would shift the ones after it,
// since the table is indexed by c - 0x100.
static_assert(sizeof kLatinExtendedA == 129);

// Base and composed are Windows-1252 bytes, because the base is compared with the last byte
// already written out.
struct Composition {
  unsigned char base;
  char32_t mark;
  unsigned char composed;
};

// The letters of the code page that a base letter and a combining accent make.
constexpr std::array<Composition, 62> kCompositions = {{
    {'A', 0x300, 0xC0}, {'A', 0x301, 0xC1}, {'A', 0x302, 0xC2}, {'A', 0x303, 0xC3},
    {'A', 0x308, 0xC4}, {'A', 0x30A, 0xC5}, {'C', 0x327, 0xC7}, {'E', 0x300, 0xC8},
    {'E', 0x301, 0xC9}, {'E', 0x302, 0xCA}, {'E', 0x308, 0xCB}, {'I', 0x300, 0xCC},
    {'I', 0x301, 0xCD}, {'I', 0x302, 0xCE}, {'I', 0x308, 0xCF}, {'N', 0x303, 0xD1},
    {'O', 0x300, 0xD2}, {'O', 0x301, 0xD3}, {'O', 0x302, 0xD4}, {'O', 0x303, 0xD5},
    {'O', 0x308, 0xD6}, {'U', 0x300, 0xD9}, {'U', 0x301, 0xDA}, {'U', 0x302, 0xDB},
    {'U', 0x308, 0xDC}, {'Y', 0x301, 0xDD}, {'a', 0x300, 0xE0}, {'a', 0x301, 0xE1},
    {'a', 0x302, 0xE2}, {'a', 0x303, 0xE3}, {'a', 0x308, 0xE4}, {'a', 0x30A, 0xE5},
    {'c', 0x327, 0xE7}, {'e', 0x300, 0xE8}, {'e', 0x301, 0xE9}, {'e', 0x302, 0xEA},
    {'e', 0x308, 0xEB}, {'i', 0x300, 0xEC}, {'i', 0x301, 0xED}, {'i', 0x302, 0xEE},
    {'i', 0x308, 0xEF}, {'n', 0x303, 0xF1}, {'o', 0x300, 0xF2}, {'o', 0x301, 0xF3},
    {'o', 0x302, 0xF4}, {'o', 0x303, 0xF5}, {'o', 0x308, 0xF6}, {'u', 0x300, 0xF9},
    {'u', 0x301, 0xFA}, {'u', 0x302, 0xFB}, {'u', 0x308, 0xFC}, {'y', 0x301, 0xFD},
    {'y', 0x308, 0xFF}, {'S', 0x30C, 0x8A}, {'s', 0x30C, 0x9A}, {'Z', 0x30C, 0x8E},
    {'z', 0x30C, 0x9E}, {'Y', 0x308, 0x9F}, {'o', 0x30B, 0xF6}, {'O', 0x30B, 0xD6},
    {'u', 0x30B, 0xFC}, {'U', 0x30B, 0xDC},
}};

bool isCombiningMark(char32_t c) {
  return c >= 0x300 && c <= 0x36F;
}

// Takes code points, not bytes: 0x80 to 0x9F are control characters here, while the same bytes in
// Windows-1252 are mostly printable.
bool isBlank(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters dropped without a trace, so that they neither split a word nor make two equal-looking
// texts differ.
bool isInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || c == 0xAD;
}

// Builds a text of single blanks between words, as a row's texts are compared and stored.
class TextBuilder {
 public:
  // Only notes the blank; byte() writes it once another character comes. Leading and trailing
  // blanks thus vanish and runs shrink to one: " a  b " gives "a b".
  void blank() { blankPending_ = !out_.empty(); }
  void byte(char b) {
    if (blankPending_) out_ += ' ';
    blankPending_ = false;
    out_ += b;
  }
  // A combining accent joins the letter before it when the code page has the pair.
  void mark(char32_t c) {
    // With no letter directly before it the accent is dropped. It is also dropped when the table
    // lacks the pair, and the bare letter stays.
    if (out_.empty() || blankPending_) return;
    const auto last = static_cast<unsigned char>(out_.back());
    for (const Composition& composition : kCompositions) {
      if (composition.base == last && composition.mark == c) {
        out_.back() = static_cast<char>(composition.composed);
        return;
      }
    }
  }
  // Moves the text out, so this is the last call on a builder.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  bool blankPending_ = false;
};

std::string_view trimmedBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads 1 to maxDigits digits at text[i]; -1 when there are none.
int readNumber(std::string_view text, std::size_t& i, std::size_t maxDigits) {
  int value = 0;
  std::size_t digits = 0;
  // Digits beyond maxDigits stay unread at i. Callers that need an exact width compare i before
  // and after. With at most four digits asked for, value cannot overflow.
  while (i < text.size() && isDigit(text[i]) && digits < maxDigits) {
    value = value * 10 + (text[i] - '0');
    ++i;
    ++digits;
  }
  return digits == 0 ? -1 : value;
}

}  // namespace

std::string formatCalendarDate(const CalendarDate& date) {
  return std::to_string(date.day) + "." + std::to_string(date.month) + "." +
         std::to_string(date.year);
}

bool isCalendarDate(const CalendarDate& date) {
  // Must come before the table lookup below, which uses month - 1 as its index.
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
    return false;
  }
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = date.month == 2 && leap ? 29 : kDays[date.month - 1];
  return date.day <= days;
}

Refusal statementRefusal(std::string text) {
  return {std::move(text), "Tiliotteen tuonti", MessageIcon::Stop};
}

// A line of 0 or less means there is none to name: 3 and 7 give "Tapahtuma 3 (rivi 7): ", 3 and 0
// give "Tapahtuma 3: ".
std::string rowProblemText(int number, int line, std::string_view reason) {
  std::string text = "Tapahtuma " + std::to_string(number);
  if (line > 0) text += " (rivi " + std::to_string(line) + ")";
  return text + ": " + std::string(reason);
}

// The order of the tests matters: blanks and the soft hyphen have places in the code page too, so
// they must be caught before the lookup. Substitutes are tried only for what the code page lacks,
// as with ő, which becomes ö.
std::string statementText(std::string_view utf8) {
  TextBuilder text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t length = 1;
    const char32_t c = decodeAt(utf8, i, length);
    i += length;
    if (isBlank(c)) {
      text.blank();
    } else if (isInvisible(c)) {
      continue;
    } else if (isCombiningMark(c)) {
      text.mark(c);
    } else if (const auto held = codePointToWindows1252(c); held && c != kNotUtf8) {
      text.byte(static_cast<char>(*held));
    } else if (c >= 0x100 && c <= 0x17F && kLatinExtendedA[c - 0x100] != '?') {
      text.byte(kLatinExtendedA[c - 0x100]);
    } else if ((c >= 0x2010 && c <= 0x2012) || c == 0x2212) {
      // The hyphens, the figure dash and the minus sign. The en dash is in Windows-1252 and has
      // been kept as it is by then.
      text.byte('-');
    } else if (c == 0x218 || c == 0x219 || c == 0x21A || c == 0x21B) {
      // The Romanian comma below, as the cedilla letters' plain ones.
      text.byte("SsTt"[c - 0x218]);
    } else {
      // One mark for each undecodable byte or unsupported character, so a loss stays visible in
      // the text.
      text.byte('?');
    }
  }
  return text.take();
}

std::string statementTextFromWindows1252(std::string_view bytes) {
  TextBuilder text;
  for (const char byte : bytes) {
    // The blank test needs the code point: byte 0x80 is the euro sign, U+20AC, but would pass for
    // a control character if tested as it is.
    const char32_t c = windows1252ToCodePoint(static_cast<unsigned char>(byte));
    if (isBlank(c)) {
      text.blank();
    } else if (c == 0xAD) {
      continue;
    } else {
      text.byte(byte);
    }
  }
  return text.take();
}

// Both ends are included. parseStatementAmount does not test this range itself.
bool fitsReceiptLine(std::int64_t cents) {
  return cents >= -kMoneyMax && cents <= kMoneyMax;
}

// Counts only what tells the encodings apart; ASCII bytes are the same in both. "Mäki" adds one
// sequence when written in UTF-8 and one stray byte in Windows-1252.
Utf8Census countUtf8(std::string_view bytes) {
  Utf8Census census;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 1;
    if (decodeAt(bytes, i, length) == kNotUtf8) {
      ++census.strayBytes;
    } else {
      ++census.sequences;
    }
    i += length;
  }
  return census;
}

bool readsAsUtf8(const Utf8Census& census) {
  // A majority, so a few damaged bytes do not change the reading of a UTF-8 file. A tie, as in
  // pure ASCII with none of either, gives false.
  return census.sequences > census.strayBytes;
}

// Stricter than the census: the first byte that does not decode settles it. An empty text is
// valid.
bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 1;
    if (decodeAt(bytes, i, length) == kNotUtf8) return false;
    i += length;
  }
  return true;
}

// Gives cents. With a decimal comma, "-1 234,5" reads whole as 1234 and cents as 50, giving
// -123450. Points as thousands marks are refused: "1.234,50" stops at the point, which is not the
// decimal mark.
std::optional<std::int64_t> parseStatementAmount(std::string_view text, char decimal) {
  text = trimmedBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
    text = trimmedBlanks(text);
  }
  std::int64_t whole = 0;
  int wholeDigits = 0;
  std::size_t i = 0;
  bool afterGroupBlank = false;
  while (i < text.size()) {
    const char c = text[i];
    // The length in bytes of a grouping blank at i, 0 for none, so that a multibyte one is skipped
    // whole.
    std::size_t blank = 0;
    if (c == ' ' || c == '\xA0') {
      blank = 1;  // a thousands blank, or the code page's no-break space
    } else if (text.substr(i).starts_with("\xC2\xA0")) {
      blank = 2;  // a no-break space in UTF-8
    } else if (text.substr(i).starts_with("\xE2\x80\xAF")) {
      blank = 3;  // a narrow no-break space
    }
    if (isDigit(c)) {
      // Fifteen digits times 100 stay below 10^17, well within 64 bits.
      if (++wholeDigits > 15) return std::nullopt;
      whole = whole * 10 + (c - '0');
      afterGroupBlank = false;
      ++i;
    } else if (blank > 0 && wholeDigits > 0 && !afterGroupBlank) {
      afterGroupBlank = true;
      i += blank;
    } else {
      break;
    }
  }
  // Refuses ",50", which has no whole part, and a blank not followed by a digit, as in "12 ,50" or
  // "1  234".
  if (wholeDigits == 0 || afterGroupBlank) return std::nullopt;
  int cents = 0;
  if (i < text.size()) {
    if (text[i] != decimal) return std::nullopt;
    ++i;
    int fractionDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
      if (++fractionDigits > 2) return std::nullopt;
      cents = cents * 10 + (text[i] - '0');
      ++i;
    }
    if (fractionDigits == 0 || i != text.size()) return std::nullopt;
    // A single decimal is tenths: "12,5" is 12,50.
    if (fractionDigits == 1) cents *= 10;
  }
  const std::int64_t amount = whole * 100 + cents;
  return negative ? -amount : amount;
}

std::optional<CalendarDate> parseStatementDate(std::string_view text) {
  text = trimmedBlanks(text);
  CalendarDate date;
  std::size_t i = 0;
  // How many digits this takes chooses the form: four and a hyphen for 2024-03-05, one or two and
  // a point for 5.3.2024.
  const int first = readNumber(text, i, 4);
  if (first < 0) return std::nullopt;
  if (i == 4 && i < text.size() && text[i] == '-') {
    date.year = first;
    ++i;
    const std::size_t monthAt = i;
    date.month = readNumber(text, i, 2);
    if (i - monthAt != 2 || i >= text.size() || text[i] != '-') return std::nullopt;
    ++i;
    const std::size_t dayAt = i;
    date.day = readNumber(text, i, 2);
    if (i - dayAt != 2) return std::nullopt;
    // A time may follow the day, as camt's DtTm has it.
    if (i < text.size() && text[i] != 'T' && text[i] != ' ') return std::nullopt;
  } else if (i <= 2 && i < text.size() && text[i] == '.') {
    date.day = first;
    ++i;
    date.month = readNumber(text, i, 2);
    if (date.month < 0 || i >= text.size() || text[i] != '.') return std::nullopt;
    ++i;
    const std::size_t yearAt = i;
    date.year = readNumber(text, i, 4);
    // Two-digit years are refused, so no century is assumed.
    if (i - yearAt != 4) return std::nullopt;
    if (i < text.size() && text[i] != ' ') return std::nullopt;
  } else {
    return std::nullopt;
  }
  // The forms above check only the shape; this turns down 31.4.2024 or a month 0.
  if (!isCalendarDate(date)) return std::nullopt;
  return date;
}

}  // namespace tilivakka
