#pragma once

#ifdef _WIN32
#include "support/unix_only.h"
#else
#include <sys/types.h>
#endif

#include <functional>
#include <optional>

namespace tilivakka::testing {

/// The user and group a test gives files to when they must be someone else's: nobody and
/// its group (65534 when the system has no such account; -1 on Windows, which has neither).
struct OtherUser {
  uid_t user;
  gid_t group;
};
OtherUser otherUser();

/// Runs work as a user without privileges and gives what it returned (0 to 255). A normal user
/// runs it at once; root runs it in a child process that has become otherUser() with no
/// supplementary groups, so work must not use test assertions (the child ends with _exit and
/// reports only its number; an exception gives 255, a child killed by a signal 128 + the
/// signal). Nullopt when root cannot become that user, and on Windows, where a test has no
/// such user to become. Every folder work touches must be open to that user.
std::optional<int> runAsNormalUser(const std::function<int()>& work);

}  // namespace tilivakka::testing
