/*
 * Turns the bytes of an XML statement into UTF-8, whatever supported character set they came in. A
 * byte order mark decides first, then the encoding named in the XML declaration, and without
 * either the bytes are taken as UTF-8. UTF-16 is recognised by its mark alone. The declaration
 * itself is carried over unchanged, so the result may still name the old encoding and has to be
 * read as UTF-8 regardless.
 */
#include "bankimport/xml_encoding.h"

#include <array>

#include "bankimport/statement.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The lead byte tells the length and each following byte carries six bits: U+00E4 becomes C3 A4.
// Surrogates are not looked for here; utf16ToUtf8 replaces lone ones before calling.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Expects the byte order mark to be gone already; little tells which byte of a unit comes first.
std::string utf16ToUtf8(std::string_view bytes, bool little) {
  std::string out;
  out.reserve(bytes.size());
  // Reads two bytes, so i + 1 must be inside the text; both callers below test that first. The
  // bytes go through unsigned char because a negative char would fill the upper bits.
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return little ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    const char32_t unit = unitAt(i);
    i += 2;
    // A high and a low surrogate make one character: D83D DE00 is 10000 + (3D << 10) + 200 =
    // 1F600, all in hexadecimal. When no low one follows, only the high one is used up and the
    // next unit is read afresh.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
      const char32_t low = unitAt(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    // A surrogate without its pair becomes U+FFFD, the replacement character, so the output stays
    // valid UTF-8.
    appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? char32_t{0xFFFD} : unit);
  }
  if (i < bytes.size()) appendUtf8(out, 0xFFFD);  // half a unit at the end
  return out;
}

// ISO-8859-15 differs from Latin-1 in eight places.
char32_t latin9CodePoint(unsigned char byte) {
  constexpr std::array<std::pair<unsigned char, char32_t>, 8> kChanged = {{{0xA4, 0x20AC},
                                                                           {0xA6, 0x0160},
                                                                           {0xA8, 0x0161},
                                                                           {0xB4, 0x017D},
                                                                           {0xB8, 0x017E},
                                                                           {0xBC, 0x0152},
                                                                           {0xBD, 0x0153},
                                                                           {0xBE, 0x0178}}};
  for (const auto& [from, to] : kChanged) {
    if (from == byte) return to;
  }
  // All other bytes are their own code points, as in Latin-1.
  return byte;
}

enum class SingleByte { Windows1252, Latin1, Latin9 };

std::string singleByteToUtf8(std::string_view bytes, SingleByte code) {
  std::string out;
  // A guess that leaves room for one byte in eight to grow to two; the string still grows if that
  // is too little.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    switch (code) {
      case SingleByte::Windows1252:
        appendUtf8(out, windows1252ToCodePoint(b));
        break;
      case SingleByte::Latin1:
        // Latin-1 bytes equal their code points, so 80 to 9F become control characters here, not
        // the signs Windows-1252 has there.
        appendUtf8(out, b);
        break;
      case SingleByte::Latin9:
        appendUtf8(out, latin9CodePoint(b));
        break;
    }
  }
  return out;
}

// Changes A to Z only and does not depend on the locale, which is enough for encoding names.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The encoding="..." of the declaration at the start; empty when there is none.
std::string_view declaredEncoding(std::string_view bytes) {
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || bytes.substr(start, 5) != "<?xml") return {};
  // The search for the name stays inside the declaration, so the word "encoding" later in the
  // document is not mistaken for it.
  const std::size_t end = bytes.find("?>", start);
  if (end == std::string_view::npos) return {};
  const std::string_view declaration = bytes.substr(start, end - start);
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return {};
  // 8 is the length of "encoding"; blanks are allowed on both sides of the equals sign.
  std::size_t i = declaration.find_first_not_of(" \t\r\n", name + 8);
  if (i == std::string_view::npos || declaration[i] != '=') return {};
  i = declaration.find_first_not_of(" \t\r\n", i + 1);
  if (i == std::string_view::npos || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  // The value ends at the same kind of quote that opened it. The view returned points into bytes
  // and lives no longer than they do.
  const std::size_t close = declaration.find(declaration[i], i + 1);
  if (close == std::string_view::npos) return {};
  return declaration.substr(i + 1, close - i - 1);
}

}  // namespace

ByteOrderMark byteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark::Utf8;
  if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark::Utf16Little;
  if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark::Utf16Big;
  return ByteOrderMark::None;
}

// Looks no further than the first character that is not blank, so any text starting with "<"
// passes, not only a statement.
bool startsAsXml(std::string_view bytes) {
  const ByteOrderMark mark = byteOrderMarkOf(bytes);
  // 256 bytes are 128 whole units; a surrogate pair cut at the end does not matter, as only the
  // start is examined.
  if (mark == ByteOrderMark::Utf16Little || mark == ByteOrderMark::Utf16Big) {
    // Only the first characters are needed to tell.
    const std::string start = utf16ToUtf8(bytes.substr(2, 256), mark == ByteOrderMark::Utf16Little);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    return first != std::string::npos && start[first] == '<';
  }
  if (mark == ByteOrderMark::Utf8) bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes[first] == '<';
}

// The mark wins over the declaration: a text with a UTF-8 mark that declares ISO-8859-1 is
// returned as UTF-8, without the mark.
Result<std::string> xmlAsUtf8(std::string_view bytes) {
  switch (byteOrderMarkOf(bytes)) {
    case ByteOrderMark::Utf16Little:
      return utf16ToUtf8(bytes.substr(2), true);
    case ByteOrderMark::Utf16Big:
      return utf16ToUtf8(bytes.substr(2), false);
    case ByteOrderMark::Utf8:
      return std::string(bytes.substr(3));
    case ByteOrderMark::None:
      break;
  }
  // Lowered so that "UTF-8" and "utf-8" compare equal. A declaration that cannot be read gives an
  // empty name and is treated like a missing one.
  const std::string declared = lowerAscii(declaredEncoding(bytes));
  if (declared.empty() || declared == "utf-8" || declared == "utf8" || declared == "us-ascii" ||
      declared == "ascii") {
    return std::string(bytes);
  }
  if (declared == "windows-1252" || declared == "cp1252") {
    return singleByteToUtf8(bytes, SingleByte::Windows1252);
  }
  if (declared == "iso-8859-1" || declared == "latin1" || declared == "iso_8859-1") {
    return singleByteToUtf8(bytes, SingleByte::Latin1);
  }
  if (declared == "iso-8859-15" || declared == "latin-9" || declared == "iso_8859-15") {
    return singleByteToUtf8(bytes, SingleByte::Latin9);
  }
  // The name comes from the file, so statementText makes it Windows-1252 like the rest of the
  // message; it is shown in lower case.
  return statementRefusal(std::string("Tiliotteen merkistöä \""_w) + statementText(declared) +
                          std::string("\" ei voi lukea; kelpaavat UTF-8, UTF-16, windows-1252 "
                                      "ja ISO-8859-1. Mitään ei tuotu."_w));
}

}  // namespace tilivakka
