#pragma once

// Texts of the book and of the program are Windows-1252 bytes, as the book file stores them.
// Unicode (UTF-8) exists only at the edges: the Qt widgets and the console.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tilivakka {

/// The Unicode code point of one Windows-1252 byte. The five bytes the code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so every byte survives
/// a trip to Unicode and back.
char32_t windows1252ToCodePoint(unsigned char byte);

/// The Windows-1252 byte of a code point, or none when the code page cannot hold it.
std::optional<unsigned char> codePointToWindows1252(char32_t codePoint);

/// Windows-1252 bytes as UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);

/// UTF-8 as Windows-1252 bytes, or none when the text holds a character the code page lacks or is
/// not valid UTF-8.
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);

/// UTF-8 as Windows-1252 bytes for showing, with "?" for every character the code page lacks
/// (a file name on the system may hold any character).
std::string utf8ToWindows1252Lossy(std::string_view utf8);

/// The Windows-1252 bytes of the characters of a UTF-8 text that the code page holds; the
/// others are left out, as a field that refuses them would.
std::string keepWindows1252Characters(std::string_view utf8);

/// The lower-case letter of a Windows-1252 byte: A to Z, the capitals from À to Þ but the sign ×,
/// and Š, Œ, Ž and Ÿ; every other byte as it is. "Ä" gives "ä", "Ÿ" gives "ÿ".
char lowerWindows1252(char byte);

/// The text with lowerWindows1252 over every byte: "ÅLAND Škoda" gives "åland škoda".
std::string lowerWindows1252(std::string_view bytes);

namespace detail {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
inline constexpr char32_t kCodePointsFrom0x80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::optional<unsigned char> windows1252ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (unsigned i = 0; i < 32; ++i) {
    if (kCodePointsFrom0x80[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
};

template <std::size_t N>
struct Windows1252Bytes {
  std::array<char, N> bytes{};
  std::size_t length = 0;
};

// Runs at compile time only: a character the code page lacks stops the build.
template <std::size_t N>
consteval Windows1252Bytes<N> encodeLiteral(const Utf8Literal<N>& literal) {
  Windows1252Bytes<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {
    const auto lead = static_cast<unsigned char>(literal.text[i]);
    char32_t c = 0;
    std::size_t extra = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F;
      extra = 2;
    } else {
      throw "a four-byte character cannot be a Windows-1252 character";
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(literal.text[i + k]) & 0x3F);
    }
    const auto byte = windows1252ByteOf(c);
    if (!byte) throw "the literal holds a character outside Windows-1252";
    out.bytes[out.length++] = static_cast<char>(*byte);
    i += extra + 1;
  }
  return out;
}

template <Utf8Literal L>
inline constexpr auto encodedLiteral = encodeLiteral(L);

}  // namespace detail

/// A program text written in UTF-8 in the source, as the Windows-1252 bytes the program uses:
/// "Pääomatili"_w is ten bytes.
template <detail::Utf8Literal L>
constexpr std::string_view operator""_w() {
  return {detail::encodedLiteral<L>.bytes.data(), detail::encodedLiteral<L>.length};
}

}  // namespace tilivakka
