#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/second_start_channel.h"

namespace tilivakka {

// A start of the program while another run holds the instance lock tells that run, over the
// channel beside the lock, to come to the front and which book to open. No Qt on either side of
// the wire: the second start is the plain program, which never loads the window module.

using platform::listenForSecondStarts;
using platform::peerIsThisUser;
using platform::secondStartSocketPath;
using platform::tellRunningProgram;

/// The longest message: its header and a path of 4096 bytes.
inline constexpr std::size_t kSecondStartMessageLimit = 16 + 4096;

/// The message for a book (an absolute path, bytes as the file system has them; empty for
/// none): "TILIVAKKA/1\n", the path's length as four bytes, most significant first, then the
/// path. Given no message for a path that is not absolute, holds a NUL or is too long.
std::optional<std::string> secondStartMessage(std::string_view bookPath);

/// The book a whole message names; empty for none. Nothing for anything else: another header,
/// a length that does not match the bytes, a path that is not absolute or holds a NUL.
std::optional<std::string> bookOfSecondStart(std::string_view message);

}  // namespace tilivakka
