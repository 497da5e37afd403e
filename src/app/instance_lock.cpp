#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "file/backups.h"
#include "session/recovery_file.h"

namespace tilivakka {

namespace {

// What another user may have put in a shared folder is not ours to lock: locking it would let
// them stop the program, and a link could make us create or lock a file of their choosing.
bool isOwnRegularFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

bool isPrivateFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  const bool own = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) &&
                   status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
  ::close(fd);
  return own;
}

}  // namespace

std::string InstanceLock::defaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return std::string(runtime) + "/tilivakka.lock";
  return privatePathIn(defaultStateFolder());
}

std::string InstanceLock::privatePathIn(const std::string& folder) {
  if (folder.empty() || makePrivateFolder(folder) == PrivateFolder::Unusable) return {};
  return folder + "/tilivakka.lock";
}

std::string InstanceLock::privatePathUnder(const std::string& base) {
  const std::string folder = base + "/tilivakka-" + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // Only the user can remove or rename their own folder in a sticky /tmp, so once checked it
  // stays the one that was checked.
  if (!isPrivateFolder(folder)) return {};
  return folder + "/tilivakka.lock";
}

InstanceLock::InstanceLock(const std::string& path) {
  if (path.empty()) return;
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return;
  if (!isOwnRegularFile(fd)) {
    ::close(fd);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tilivakka
