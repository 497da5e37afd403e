#pragma once

// Windows names files in UTF-16; the program keeps paths as UTF-8 and converts at the call.

#include <optional>
#include <string>
#include <string_view>

namespace tilivakka {

/// UTF-8 as UTF-16, or none when the text is not valid UTF-8 (a stray byte, an overlong form, a
/// surrogate, a code point past U+10FFFF): such a path must never reach a file by another name.
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

/// UTF-16 as UTF-8, or none when a surrogate stands alone.
std::optional<std::string> utf16ToUtf8(std::u16string_view utf16);

}  // namespace tilivakka
