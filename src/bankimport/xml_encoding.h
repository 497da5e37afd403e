#pragma once

// A bank's XML file in the character set it declares, made UTF-8 for the parser, so that the
// line numbers the reader tells are those of one text whatever the file's code.

#include <string>
#include <string_view>

#include "model/refusal.h"

namespace tilivakka {

/// The file's character set by its byte order mark: UTF-16 (either order) or UTF-8.
enum class ByteOrderMark { None, Utf8, Utf16Little, Utf16Big };
ByteOrderMark byteOrderMarkOf(std::string_view bytes);

/// True when the bytes, in the code their byte order mark gives (UTF-8 without one), start after
/// blanks with "<".
bool startsAsXml(std::string_view bytes);

/// The file as UTF-8 without a byte order mark: UTF-16 by its mark; otherwise in the encoding
/// its declaration names (UTF-8 when none; windows-1252, ISO-8859-1 and ISO-8859-15 are read as
/// such). Refused, naming it, for another declared encoding. Malformed UTF-16 becomes U+FFFD.
Result<std::string> xmlAsUtf8(std::string_view bytes);

}  // namespace tilivakka
