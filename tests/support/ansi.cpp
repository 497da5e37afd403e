/*
 * Turns UTF-8 test text into Windows-1252 bytes; unconvertible text fails the test and gives an
 * empty string.
 */
#include "support/ansi.h"

#include <gtest/gtest.h>

#include "model/windows1252.h"

namespace tilivakka::testing {

std::string ansi(std::string_view utf8) {
  const auto bytes = utf8ToWindows1252(utf8);
  if (!bytes) ADD_FAILURE() << "not Windows-1252: " << utf8;
  return bytes.value_or(std::string());
}

}  // namespace tilivakka::testing
