/*
 * Converts text between UTF-8 and UTF-16 and checks that malformed input is refused whole, with no
 * replacement characters put in.
 */
#include "model/utf16.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

struct RoundTrip {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// The rows sit on the borders where the number of bytes or units changes and on both sides of the
// surrogates. U+1F4D2 less 0x10000 is 0xF4D2, which splits into the pair D83D DCD2.
TEST(Utf16, ConvertsBothWays) {
  const RoundTrip cases[] = {
      {"empty", "", u""},
      {"ascii", "C:/Kirjat/kassa.tvk", u"C:/Kirjat/kassa.tvk"},
      {"finnish", "Yhdistys ÄÖÅ äöå", u"Yhdistys ÄÖÅ äöå"},
      {"euro, three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"first past surrogates", "\xEE\x80\x80", u"\uE000"},
      {"astral, a pair", "\xF0\x9F\x93\x92", u"\U0001F4D2"},
      {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(utf8ToUtf16(row.utf8), row.utf16) << row.name;
    EXPECT_EQ(utf16ToUtf8(row.utf16), row.utf8) << row.name;
  }
}

// E4 opens a three-byte character that the point after it cannot continue. ED A0 80 would be
// U+D800 and F4 90 80 80 would be U+110000, both well formed in shape but not characters.
TEST(Utf16, RefusesWhatIsNotValidUtf8) {
  const std::pair<const char*, std::string> cases[] = {
      {"windows-1252 byte", "kassa\xE4.tvk"},   {"cut short", "\xE2\x82"},
      {"continuation alone", "\x80"},           {"overlong slash", "\xC0\xAF"},
      {"overlong three bytes", "\xE0\x80\xAF"}, {"surrogate", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},    {"five-byte lead", "\xF8\x88\x80\x80\x80"},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(utf8ToUtf16(bytes)) << name;
}

TEST(Utf16, RefusesALoneSurrogate) {
  // The second row is split into two literals because a is a hex digit and would otherwise be read
  // as part of the \x escape.
  const std::pair<const char*, std::u16string> cases[] = {
      {"high at the end", u"a\xD800"},
      {"high before a letter",
       u"\xD800"
       u"a"},
      {"low alone", u"\xDC00"},
  };
  for (const auto& [name, text] : cases) EXPECT_FALSE(utf16ToUtf8(text)) << name;
}

}  // namespace
}  // namespace tilivakka
