#pragma once

#include <string>
#include <string_view>

namespace tilivakka::testing {

/// UTF-8 text as the program's Windows-1252 bytes, for expectations written in the tests.
std::string ansi(std::string_view utf8);

}  // namespace tilivakka::testing
