/*
 * Converts texts between Windows-1252 and UTF-8 and lowers the case of Windows-1252 bytes. Text
 * from UTF-8 takes one path: decodeUtf8 reads a character, a lookup finds its byte, and a
 * character without one goes to a callback. The three public conversions from UTF-8 differ in that
 * callback: it drops the character, writes a question mark or makes the whole conversion fail.
 */
#include "model/windows1252.h"

namespace tilivakka {

char32_t windows1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return detail::kCodePointsFrom0x80[byte - 0x80];
  return byte;
}

std::optional<unsigned char> codePointToWindows1252(char32_t codePoint) {
  return detail::windows1252ByteOf(codePoint);
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  // An estimate with a quarter to spare; a longer result just makes the string grow.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char raw : bytes) {
    const char32_t c = windows1252ToCodePoint(static_cast<unsigned char>(raw));
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // ä, 0xE4, becomes C3 A4: its top two bits go into the lead byte, its low six into the next.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {

// Decodes one character at i, or gives none for a malformed or four-byte sequence; length is
// the bytes it took (at least 1, so a caller can step over what it cannot read).
std::optional<char32_t> decodeUtf8(std::string_view utf8, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  length = 1;
  char32_t c = 0;
  std::size_t extra = 0;
  // The least value this length may encode: C1 81 would give 0x41, which fits in one byte, and is
  // refused below.
  char32_t smallest = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    c = lead & 0x1F;
    extra = 1;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    c = lead & 0x0F;
    extra = 2;
    smallest = 0x800;
  } else {
    return std::nullopt;  // four-byte characters and stray bytes: never Windows-1252
  }
  if (i + extra >= utf8.size()) return std::nullopt;  // cut off inside a character
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < smallest) return std::nullopt;  // overlong forms hide what the text really says
  // Raised only on success, so a failed decode reports 1 byte and the caller skips the rest.
  length = extra + 1;
  return c;
}

// Calls unheld once for each character or malformed sequence without a Windows-1252 byte, passing
// the output so far to append to.
template <typename Unheld>
std::string convertHeldCharacters(std::string_view utf8, Unheld unheld) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t length = 1;
    const auto c = decodeUtf8(utf8, i, length);
    const auto byte = c ? detail::windows1252ByteOf(*c) : std::nullopt;
    if (byte) {
      out.push_back(static_cast<char>(*byte));
    } else {
      unheld(out);
    }
    if (!c) {
      // Step over the rest of a character the decoder could not take.
      while (i + length < utf8.size() &&
             (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) {
        // F0 9F 98 80 takes length from 1 to 4 here, so it counts as one unheld character, not
        // four.
        ++length;
      }
    }
    i += length;
  }
  return out;
}

}  // namespace

std::string keepWindows1252Characters(std::string_view utf8) {
  return convertHeldCharacters(utf8, [](std::string&) {});
}

std::string utf8ToWindows1252Lossy(std::string_view utf8) {
  return convertHeldCharacters(utf8, [](std::string& out) { out.push_back('?'); });
}

std::optional<std::string> utf8ToWindows1252(std::string_view utf8) {
  bool whole = true;
  // The conversion runs to the end even after a failure; its output is then discarded.
  std::string out = convertHeldCharacters(utf8, [&whole](std::string&) { whole = false; });
  if (!whole) return std::nullopt;
  return out;
}

namespace {

constexpr std::array<char, 256> lowerCaseTable() {
  std::array<char, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned lower = byte;
    // Ä, 0xC4, becomes 0xE4; 0xD7 is the multiplication sign, which sits among the capitals but
    // has no lower case.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
      lower = byte + 0x20;
    } else if (byte == 0x8A || byte == 0x8C || byte == 0x8E) {
      lower = byte + 0x10;  // Š, Œ, Ž
    } else if (byte == 0x9F) {
      lower = 0xFF;  // Ÿ
    }
    table[byte] = static_cast<char>(static_cast<unsigned char>(lower));
  }
  return table;
}

constexpr std::array<char, 256> kLowerCase = lowerCaseTable();

}  // namespace

char lowerWindows1252(char byte) {
  // The cast keeps the index within 0 to 255; where char is signed, ä would otherwise give a
  // negative one.
  return kLowerCase[static_cast<unsigned char>(byte)];
}

std::string lowerWindows1252(std::string_view bytes) {
  std::string lower(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) lower[i] = lowerWindows1252(bytes[i]);
  return lower;
}

}  // namespace tilivakka
