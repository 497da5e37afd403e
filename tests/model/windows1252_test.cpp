#include "model/windows1252.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

TEST(Windows1252, EveryByteSurvivesATripThroughUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const auto back = utf8ToWindows1252(windows1252ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Windows1252, ConvertsFinnishLettersAndTheEuroSign) {
  EXPECT_EQ(windows1252ToUtf8("J\xE4sen \xD6\x80"), "Jäsen Ö€");
  EXPECT_EQ(utf8ToWindows1252("Pääoma € Š"), std::string("P\xE4\xE4oma \x80 \x8A"));
  EXPECT_EQ("Pääomatili"_w, "P\xE4\xE4omatili");
  EXPECT_EQ("Pääomatili"_w.size(), 10u);
}

TEST(Windows1252, RefusesWhatTheCodePageCannotHold) {
  const char* refused[] = {
      "Ā",         // Latin Extended-A, not in the code page
      "😀",         // four bytes
      "\xC3",      // cut off inside a character
      "\xC3\x28",  // a continuation byte missing
      "\xC0\xA0",  // overlong form of a blank
      "\xFF",      // never UTF-8
  };
  for (const char* text : refused) EXPECT_FALSE(utf8ToWindows1252(text).has_value()) << text;
}

TEST(Windows1252, LowerCaseFoldsTheCodePagesCapitalsOnly) {
  const struct Case {
    const char* utf8;
    const char* lower;
  } cases[] = {
      {"ABCXYZ abc", "abcxyz abc"},
      {"ÄÖÅ äöå", "äöå äöå"},
      {"ÀÉÎÕÜÝÞÆÇÐÑØ", "àéîõüýþæçðñø"},
      {"ŠŽŒŸ", "šžœÿ"},
      {"× ÷ ß µ € 123 -,.", "× ÷ ß µ € 123 -,."},  // no capitals: left as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lowerWindows1252(*utf8ToWindows1252(c.utf8)), *utf8ToWindows1252(c.lower)) << c.utf8;
  }
  // Every byte that is not a capital is its own lower case.
  int changed = 0;
  for (int byte = 0; byte < 256; ++byte) {
    if (lowerWindows1252(static_cast<char>(byte)) != static_cast<char>(byte)) ++changed;
  }
  EXPECT_EQ(changed, 26 + 30 + 4);
}

}  // namespace
}  // namespace tilivakka
