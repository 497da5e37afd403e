#include "file/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tilivakka {

FileCheck checkRegularFile(const std::string& path, std::size_t largest) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FileCheck::Missing : FileCheck::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) return FileCheck::NotRegular;
  // Opened too, for the permission: without O_NONBLOCK a FIFO put there since would wait here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return FileCheck::Unreadable;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  if (!regular) return FileCheck::NotRegular;
  if (static_cast<std::size_t>(info.st_size) > largest) return FileCheck::TooLarge;
  return FileCheck::Regular;
}

}  // namespace tilivakka
