/*
 * Checks the text helpers of the Qt layer: conversion between Windows-1252 byte strings and
 * QString, the validator that filters typed input to that code page, and the splitting of a tabbed
 * line into runs with pixel positions. The tests need no window; they pass values in and compare
 * what comes back.
 */
#include "platform/qt/qt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/windows1252.h"
#include "platform/qt/qt_test_application.h"

namespace tilivakka::platform {
namespace {

TEST(QtText, EveryByteSurvivesTheTripToQtAndBack) {
  for (int byte = 1; byte < 256; ++byte) {
    // One byte as a string. The loop starts at 1, so the zero byte is not covered.
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(fromQt(toQt(text)), text) << byte;
  }
  // The undefined bytes stand for the C1 controls of their own value.
  for (unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(toQt(std::string(1, static_cast<char>(byte))), QString(QChar(byte))) << int(byte);
  }
  EXPECT_EQ(toQt("Kylä €"_w), QString::fromUtf8("Kylä €"));
  // Characters outside the code page vanish without a substitute: five characters go in, three
  // bytes come out.
  EXPECT_EQ(fromQt(QString::fromUtf8("a✓ćb€")), "ab€"_w);
}

TEST(QtText, TheValidatorDropsWhatTheCodePageLacksAndKeepsTheCursorWithItsText) {
  // The cursor moves back by the dropped characters before it: in "a✓b" with the cursor at 2 one
  // goes, leaving 1. In "ab✓" the dropped one lies behind the cursor, so 2 stays.
  struct Case {
    const char* input;
    int cursor;
    const char* kept;
    int keptCursor;
  } cases[] = {
      {"", 0, "", 0},       {"Kylä €", 6, "Kylä €", 6}, {"a✓b", 2, "ab", 1},
      {"✓ćab", 4, "ab", 2}, {"ab✓", 2, "ab", 2},
  };
  Windows1252Validator validator;
  for (const Case& c : cases) {
    QString input = QString::fromUtf8(c.input);
    int cursor = c.cursor;
    EXPECT_EQ(validator.validate(input, cursor), QValidator::Acceptable) << c.input;
    EXPECT_EQ(input, QString::fromUtf8(c.kept)) << c.input;
    EXPECT_EQ(cursor, c.keptCursor) << c.input;
  }
}

TEST(QtText, TabsMoveOnToTheNextStopCountedFromTheLinesStart) {
  struct Case {
    const char* line;
    std::vector<TabbedRun> runs;
  } cases[] = {
      {"", {}},
      {"abc", {{0, "abc"}}},
      {"\tx", {{40, "x"}}},
      {"ab\tx", {{0, "ab"}, {40, "x"}}},
      {"abcd\tx", {{0, "abcd"}, {80, "x"}}},  // standing on a stop, the tab goes to the next
      {"abcde\tx", {{0, "abcde"}, {80, "x"}}},
      {"a\t\tb", {{0, "a"}, {80, "b"}}},
      {"a\t", {{0, "a"}}},
  };
  // A fixed width lets positions be worked out by hand: "ab" ends at 20, so its tab goes to 40;
  // "abcde" ends at 50, so its tab goes to 80.
  const auto tenPixelsEach = [](const QString& text) { return 10 * int(text.size()); };
  for (const Case& c : cases) {
    EXPECT_EQ(expandTabs(QString::fromUtf8(c.line), 40, tenPixelsEach), c.runs) << c.line;
  }
}

}  // namespace
}  // namespace tilivakka::platform
