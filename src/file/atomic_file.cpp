#include "file/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tilivakka {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself survive a crash; a folder that refuses fsync loses nothing we promised.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
  std::vector<char> temporaryName(path.begin(), path.end());
  for (const char c : std::string_view(".tmp-XXXXXX")) temporaryName.push_back(c);
  temporaryName.push_back('\0');
  const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
  if (fd < 0) return false;

  struct stat existing {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporaryName.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporaryName.data());
    return false;
  }
  syncFolder(folderOf(path));
  return true;
}

bool readWholeFile(const std::string& path, FileBytes& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  // One spare byte, so that the read which meets the end needs no growing.
  std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
  std::unique_ptr<char[]> data(new char[capacity]);
  std::size_t filled = 0;
  bool ok = true;
  for (;;) {
    if (filled == capacity) {  // the file grew while we read it
      std::unique_ptr<char[]> larger(new char[capacity * 2]);
      std::copy_n(data.get(), filled, larger.get());
      data = std::move(larger);
      capacity *= 2;
    }
    const ssize_t got = ::read(fd, data.get() + filled, capacity - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (!ok) return false;
  bytes.data_ = std::move(data);
  bytes.size_ = filled;
  return true;
}

}  // namespace tilivakka
