#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tilivakka {

// A start of the program while another run holds the instance lock tells that run, over a Unix
// socket beside the lock, to come to the front and which book to open. No Qt on either side of
// the wire: the second start is the plain program, which never loads the window module.

/// The socket beside the lock file: tilivakka.socket in the lock's folder, which is the user's
/// alone. Empty when the lock path is empty or the path would not fit a socket address.
std::string secondStartSocketPath(const std::string& lockPath);

/// The longest message: its header and a path of PATH_MAX bytes.
inline constexpr std::size_t kSecondStartMessageLimit = 16 + 4096;

/// The message for a book (an absolute path, bytes as the file system has them; empty for
/// none): "TILIVAKKA/1\n", the path's length as four bytes, most significant first, then the
/// path. Given no message for a path that is not absolute, holds a NUL or is too long.
std::optional<std::string> secondStartMessage(std::string_view bookPath);

/// The book a whole message names; empty for none. Nothing for anything else: another header,
/// a length that does not match the bytes, a path that is not absolute or holds a NUL.
std::optional<std::string> bookOfSecondStart(std::string_view message);

/// The running program's end: a listening socket at path, a stale one from a crashed run
/// replaced. Call only while holding the instance lock, which makes any socket there stale.
/// Gives the descriptor, or -1 when none can be made (then later starts just end quietly).
int listenForSecondStarts(const std::string& socketPath);

/// True when the process at the other end of a connected Unix socket is this user's.
bool peerIsThisUser(int socketDescriptor);

/// The second start's end: sends the message to the run listening at socketPath. A run that
/// holds the lock but does not listen yet is given up to patience to begin. False when no
/// run of this user took the whole message.
bool tellRunningProgram(const std::string& socketPath, std::string_view message,
                        std::chrono::milliseconds patience);

}  // namespace tilivakka
