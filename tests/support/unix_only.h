#pragma once

// What a test needs of Unix that Windows does not have: a FIFO, another user, a symbolic link,
// POSIX permissions, a signal. A test that needs one begins with TILIVAKKA_UNIX_ONLY("a FIFO"):
// on Windows it is skipped with the reason, elsewhere it runs as it stands. A test of what the
// Windows build does not do the Linux way yet begins with TILIVAKKA_NOT_YET_ON_WINDOWS("why"),
// to be taken away with the mend. On Windows the calls below still compile and fail (ENOSYS),
// so that a test that forgot the skip fails there rather than passes.

#include <gtest/gtest.h>

#ifdef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <wchar.h>

#include <cerrno>
#include <cstddef>

#define TILIVAKKA_UNIX_ONLY(why) GTEST_SKIP() << "not on Windows: " << why
#define TILIVAKKA_NOT_YET_ON_WINDOWS(why) GTEST_SKIP() << "not yet on Windows: " << why

using uid_t = int;
using gid_t = int;
constexpr int SIGKILL = 9;
#ifndef S_IFLNK
#define S_IFLNK 0120000
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif

namespace tilivakka::testing::unix_only {
inline int unsupported() {
  errno = ENOSYS;
  return -1;
}
}  // namespace tilivakka::testing::unix_only

inline int mkfifo(const char*, int) {
  return tilivakka::testing::unix_only::unsupported();
}
inline int mkdir(const char* path, int) {
  return ::_mkdir(path);
}
inline int chmod(const wchar_t* path, int mode) {
  return ::_wchmod(path, mode);
}
inline int access(const wchar_t* path, int mode) {
  return ::_waccess(path, mode);
}
inline int chown(const char*, uid_t, gid_t) {
  return tilivakka::testing::unix_only::unsupported();
}
inline int link(const char*, const char*) {
  return tilivakka::testing::unix_only::unsupported();
}
inline int symlink(const char*, const char*) {
  return tilivakka::testing::unix_only::unsupported();
}
inline int lstat(const char* path, struct stat* status) {
  return ::stat(path, status);
}
inline long readlink(const char*, char*, std::size_t) {
  return tilivakka::testing::unix_only::unsupported();
}
inline uid_t geteuid() {
  return tilivakka::testing::unix_only::unsupported();
}

#else

#define TILIVAKKA_UNIX_ONLY(why) static_cast<void>(0)
#define TILIVAKKA_NOT_YET_ON_WINDOWS(why) static_cast<void>(0)

#endif
