/*
 * Checks where a console message is written and which answer comes back without asking anyone. Two
 * temporary files stand for the output and error streams and are read back after all the messages.
 */
#include "platform/console/console_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tilivakka::platform {
namespace {

std::string contentOf(std::FILE* stream) {
  // Moves back to the start; C streams also require such a call between writing and reading.
  std::rewind(stream);
  std::string text;
  // The int keeps EOF apart from a byte 0xFF.
  for (int c; (c = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(ConsoleWindow, StopsGoToErrorsOthersToOutputAndQuestionsAreDeclined) {
  std::FILE* output = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  ConsoleWindow console(output, errors);
  struct Case {
    MessageIcon icon;
    MessageButtons buttons;
    MessageAnswer answer;
  } cases[] = {
      {MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok},
      {MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok},
      {MessageIcon::Question, MessageButtons::OkCancel, MessageAnswer::Cancel},
      {MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The byte \xE4 is ä in Windows-1252 and must come out as UTF-8. The number shows which stream
    // got which message.
    const std::string text = "Viesti " + std::to_string(++n) + "\n\xE4";
    EXPECT_EQ(console.messageBox(text, "Otsikko", c.icon, c.buttons), c.answer) << n;
  }
  EXPECT_EQ(contentOf(errors), "Viesti 1\nä\n");
  EXPECT_EQ(contentOf(output), "Viesti 2\nä\nViesti 3\nä\nViesti 4\nä\n");
  std::fclose(output);
  std::fclose(errors);
}

}  // namespace
}  // namespace tilivakka::platform
