#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tilivakka::platform {

// The channel from a later start of the program to the run that holds the instance lock: on
// Linux a Unix socket beside the lock, on Windows a named pipe of the user's own. It carries
// bytes; what they say is the program's business.

/// Where the channel of the lock at lockPath is: tilivakka.socket in the lock's folder on Linux,
/// which is the user's alone; on Windows a pipe named after the lock (whose name holds the
/// user's security identifier) and the logon session. Empty when the lock path is empty or the
/// name would not fit a socket's address or a pipe's name.
std::string secondStartSocketPath(const std::string& lockPath);

/// The running program's end: listening at path, a stale socket from a crashed run replaced.
/// Call only while holding the instance lock, which makes any socket there stale. Gives the
/// descriptor (on Windows the pipe's handle, which fits an int), or -1 when none can be made
/// (then later starts just end quietly); on Windows also when another process has the name.
int listenForSecondStarts(const std::string& socketPath);

#ifdef _WIN32
/// Windows: another instance of the pipe that listening is one of, for one more sender at a
/// time; -1 when none can be made.
int listenForMoreSecondStarts(int listening);
#endif

/// True when the process at the other end of a connected socket or pipe is this user's.
bool peerIsThisUser(int socketDescriptor);

/// The second start's end: sends the message to the run listening at socketPath. A run that
/// holds the lock but does not listen yet is given up to patience to begin. False when no
/// run of this user took the whole message.
bool tellRunningProgram(const std::string& socketPath, std::string_view message,
                        std::chrono::milliseconds patience);

}  // namespace tilivakka::platform
