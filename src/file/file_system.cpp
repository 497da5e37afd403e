/*
 * Answers questions about names on the disk with POSIX calls and reports failure by value:
 * Missing, nullopt, -1, false or an empty result. The stat calls follow links and the lstat ones
 * look at the link itself, which is what separates otherwise similar functions. A lock lives in an
 * open descriptor, so what lockFile or makeLockedFile returns must be kept open while the lock is
 * needed and then given to releaseLock.
 */
#include "file/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tilivakka {

namespace {

EntryStatus statusFrom(const struct stat& info) {
  EntryStatus status;
  status.kind = S_ISREG(info.st_mode)   ? PathKind::RegularFile
                : S_ISDIR(info.st_mode) ? PathKind::Folder
                                        : PathKind::Other;
  // Drops the file type and keeps the permissions with the set-ID and sticky bits: 0100644 becomes
  // 0644.
  status.mode = info.st_mode & 07777;
  status.modified = info.st_mtime;
  return status;
}

}  // namespace

EntryStatus statusOfPath(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? statusFrom(info) : EntryStatus{};
}

EntryStatus statusOfEntry(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? statusFrom(info) : EntryStatus{};
}

std::optional<WrittenState> writtenStateOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Widened before multiplying, so the product is made in 64 bits: 12 s and 5 ns give 12000000005.
  return WrittenState{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                      static_cast<std::uint64_t>(info.st_size)};
}

std::vector<FolderEntry> entriesOfFolder(const std::string& folder, std::size_t most) {
  std::vector<FolderEntry> entries;
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return entries;
  while (entries.size() < most) {
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // Asked relative to the open folder, so the answer is about the folder being read even if its
    // path changes meanwhile. An entry removed since readdir gave it is left out.
    if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entries.push_back({name, statusFrom(info)});
  }
  ::closedir(directory);
  return entries;
}

int lockFile(const std::string& path) {
  // O_NOFOLLOW makes the open fail on a link, O_NONBLOCK keeps it from waiting on a special file,
  // and O_CLOEXEC keeps a program started from here from inheriting the descriptor and with it the
  // lock.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  // opened is the file the descriptor holds, named is what the path names now. They are compared
  // after the lock is taken, because until then the previous holder could still remove the file.
  struct stat opened {};
  struct stat named {};
  // A lock file removed by the run that held it, just before the lock came free, locks nothing.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 ||
      !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() ||
      ::lstat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// mkostemps writes the chosen letters into pattern itself, so the caller reads the file's name
// there. For "lock-XXXXXX.tmp" suffixLength is 4.
int makeLockedFile(std::string& pattern, int suffixLength) {
  const int fd = ::mkostemps(pattern.data(), suffixLength, O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  if (fd >= 0) {
    ::unlink(pattern.c_str());
    ::close(fd);
  }
  return -1;
}

void releaseLock(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

PathKind kindOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::Missing;
  if (S_ISREG(info.st_mode)) return PathKind::RegularFile;
  return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

// Only ENOENT counts: a path behind a folder that may not be searched gives false here, while
// kindOfPath calls it Missing.
bool pathIsMissing(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

bool nameIsTaken(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool mayWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

bool removeFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool makeFolder(const std::string& path) {
  // EEXIST does not settle the matter, since the name may belong to a file; kindOfPath decides.
  // Only the last folder of the path is made.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return kindOfPath(path) == PathKind::Folder;
}

std::vector<std::string> namesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return names;
}

std::tm localTimeOf(std::time_t moment) {
  std::tm local{};
  ::localtime_r(&moment, &local);
  return local;
}

// Device and inode together identify a file, so another hard link to the open file matches too.
bool pathNamesOpenFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void useStandardStreamsAsBytes() {}

namespace {

// Only an absolute path is taken, as the XDG base directory rules ask.
std::string absoluteFromEnvironment(const char* name) {
  // A relative value is treated like an unset one.
  const char* value = std::getenv(name);
  return value != nullptr && *value == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string userSettingsFolder() {
  std::string folder = absoluteFromEnvironment("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.config";
  }
  return folder;
}

std::string userStateFolder() {
  std::string folder = absoluteFromEnvironment("XDG_STATE_HOME");
  if (folder.empty()) {
    // Without an absolute HOME the folder stays empty instead of becoming a path from the root.
    const std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty()) folder = home + "/.local/state";
  }
  return folder;
}

std::string userHomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace tilivakka
