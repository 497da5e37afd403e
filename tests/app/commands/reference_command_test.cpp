/*
 * Runs the built program once for each row of a table and compares its exit code, its exact output
 * and whether it wrote any errors.
 */
#include "app/commands/reference_command.h"

#include <gtest/gtest.h>

#include "support/process.h"

namespace tilivakka {
namespace {

TEST(ReferenceCommand, PrintsTheNationalReferenceAndItsRfFormOrRefusesTheBase) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    // The check digit weighs digits 7, 3, 1 from the right: 123 gives 21 + 6 + 1 = 28, 2 short of
    // 30, hence 1232.
    const char* output;
  } cases[] = {
      {{"--reference", "1234567"}, 0, "12345672\nRF8512345672\n"},
      {{"--reference", "123"}, 0, "1232\nRF111232\n"},
      {{"--reference", "12"}, 64, ""},
      {{"--reference", "12345678901234567890"}, 64, ""},
      {{"--reference", "12 345"}, 64, ""},
      {{"--reference"}, 64, ""},
      {{"--reference", "1234567", "kirja.tvk"}, 64, ""},
      {{"--check", "kirja.tvk", "--reference", "1234567"}, 64, ""},
  };
  for (const Case& c : cases) {
    const testing::ProcessResult result = testing::runProcess(TILIVAKKA_BINARY, c.arguments);
    const std::string shown = c.arguments.back();
    EXPECT_EQ(result.exitCode, c.exitCode) << shown;
    EXPECT_EQ(result.output, c.output) << shown;
    EXPECT_EQ(result.errors.empty(), c.exitCode == 0) << shown;
  }
}

}  // namespace
}  // namespace tilivakka
