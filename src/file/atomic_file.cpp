#include "file/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

#include "file/buffered_stream.h"
#include "file/path_names.h"

namespace tilivakka {

namespace {

const std::time_t kProgramStart = std::time(nullptr);
std::atomic<int> rememberedMask{-1};

// Room for the temporary file's suffix within the longest name a folder entry may have.
constexpr std::size_t kLongestNamePart = NAME_MAX - 24;
constexpr std::string_view kTemporaryMark = ".tilivakka-";
constexpr std::size_t kTemporaryRandom = 6;  // mkostemp's XXXXXX

// Makes the rename itself survive a crash; a folder that refuses fsync loses nothing we promised.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ".kassa.tvk.tilivakka-": what every temporary file of a write to this target starts with.
std::string temporaryPrefix(const std::string& targetName) {
  return "." + targetName.substr(0, kLongestNamePart) + std::string(kTemporaryMark);
}

// A run killed while it wrote leaves its temporary file behind; only files of our own user that
// are older than this run are taken, so a write of another run under way is never disturbed.
void removeTemporariesWhere(const std::string& folder,
                            const std::function<bool(std::string_view name)>& isOurs) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return;
  const int folderFd = ::dirfd(directory);
  while (const dirent* entry = ::readdir(directory)) {
    if (!isOurs(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime < kProgramStart) {
      ::unlinkat(folderFd, entry->d_name, 0);
    }
  }
  ::closedir(directory);
}

// The target's name inside a temporary file's name ".NAME.tilivakka-XXXXXX"; empty for any other.
std::string_view targetOfTemporary(std::string_view name) {
  const std::size_t tail = kTemporaryMark.size() + kTemporaryRandom;
  if (name.size() <= tail + 1 || name.front() != '.' ||
      name.substr(name.size() - tail, kTemporaryMark.size()) != kTemporaryMark) {
    return {};
  }
  return name.substr(1, name.size() - tail - 1);
}

// Puts a content into the open descriptor from its current place; false when it failed.
using FillDescriptor = std::function<bool(int fd)>;

// A regular file reached this way is emptied first, as a redirection with ">" does.
bool writeDirectly(const std::string& path, const FillDescriptor& fill, bool regularFile = false) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (regularFile ? O_TRUNC : 0));
  if (fd < 0) return false;
  const bool written = fill(fd);
  return (::close(fd) == 0) && written;
}

// For a file that must keep its inode: the only way that cannot leave the old and new content
// side by side, at the price that a failure part-way leaves the file cut.
bool writeInPlace(const std::string& target, const struct stat& expected,
                  const FillDescriptor& fill, Durability durability) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat opened {};
  bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            opened.st_ino == expected.st_ino && opened.st_dev == expected.st_dev;
  ok = ok && fill(fd);
  const off_t end = ok ? ::lseek(fd, 0, SEEK_CUR) : -1;
  ok = ok && end >= 0 && ::ftruncate(fd, end) == 0;
  if (ok && durability == Durability::Synced) ok = ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

bool writeByRename(const std::string& target, const struct stat* existing,
                   const FillDescriptor& fill, Durability durability, mode_t newFileMode) {
  const std::string folder = folderOf(target);
  const std::string prefix = temporaryPrefix(fileNameOf(target));
  removeTemporariesWhere(folder, [&prefix](std::string_view name) {
    return name.size() == prefix.size() + kTemporaryRandom && name.starts_with(prefix);
  });
  std::string temporary = folder + "/" + prefix + std::string(kTemporaryRandom, 'X');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;

  const mode_t mode =
      existing != nullptr ? existing->st_mode & 07777 : newFileMode & ~fileCreationMask();
  bool ok = ::fchmod(fd, mode) == 0;
  // Only a privileged user can make a file someone else's; the file stays its owner's then.
  if (ok && existing != nullptr && ::geteuid() == 0) {
    (void)::fchown(fd, existing->st_uid, existing->st_gid);
  }
  ok = ok && fill(fd);
  if (ok && durability == Durability::Synced) ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (durability == Durability::Synced) syncFolder(folder);
  return true;
}

// How a replace of a path reaches its file, decided from what is there before anything is
// written.
struct Destination {
  enum class Way {
    Refused,
    Directly,         // a device or pipe, written as it is
    DirectlyEmptied,  // an open file without a name of its own
    InPlace,
    ByRename,
  };
  Way way = Way::Refused;
  std::string path;  // the file written: for InPlace and ByRename the end of the links
  struct stat existing {};
  bool exists = false;
};

Destination destinationOf(const std::string& path, SpecialTarget special) {
  using Way = Destination::Way;
  Destination to;
  to.path = path;
  struct stat reached {};
  const bool reachesAFile = ::stat(path.c_str(), &reached) == 0;
  if (reachesAFile && !S_ISREG(reached.st_mode)) {
    // A device or a pipe has no folder entry to replace; /dev/stdout is even a link the
    // system makes for each process. What the user named is written as it is.
    if (special == SpecialTarget::WriteDirectly && !S_ISDIR(reached.st_mode))
      to.way = Way::Directly;
    return to;
  }
  to.path = writeTargetOf(path);
  if (to.path.empty()) return to;
  to.exists = ::lstat(to.path.c_str(), &to.existing) == 0;
  if (!to.exists && errno != ENOENT) return to;
  if (reachesAFile && (!to.exists || to.existing.st_ino != reached.st_ino ||
                       to.existing.st_dev != reached.st_dev)) {
    // An open file that the system shows as a link of its own (/dev/stdout of a deleted or
    // unnamed file): the name the link text gives is not that file's, and not ours to make.
    if (special == SpecialTarget::WriteDirectly) {
      to.way = Way::DirectlyEmptied;
      to.path = path;
    }
    return to;
  }
  if (!to.exists) {
    to.way = Way::ByRename;
    return to;
  }
  if (!S_ISREG(to.existing.st_mode)) return to;  // changed under us since the stat above
  // The rename would replace a file the user may not write; the folder's permission is not
  // the file's.
  if (::access(to.path.c_str(), W_OK) != 0) return to;
  const std::string folder = folderOf(to.path);
  // A rename would also make someone else's file ours (and a sticky folder forbids it): a file
  // we may write but do not own keeps its owner only when written in place.
  const bool othersFile = to.existing.st_uid != ::geteuid() && ::geteuid() != 0;
  const bool keepsItsInode =
      to.existing.st_nlink > 1 || othersFile || ::access(folder.c_str(), W_OK | X_OK) != 0;
  to.way = keepsItsInode ? Way::InPlace : Way::ByRename;
  return to;
}

bool writeTo(const Destination& to, const FillDescriptor& fill, Durability durability,
             mode_t newFileMode = 0666) {
  using Way = Destination::Way;
  switch (to.way) {
    case Way::Refused:
      return false;
    case Way::Directly:
      return writeDirectly(to.path, fill);
    case Way::DirectlyEmptied:
      return writeDirectly(to.path, fill, true);
    case Way::InPlace:
      return writeInPlace(to.path, to.existing, fill, durability);
    case Way::ByRename:
      return writeByRename(to.path, to.exists ? &to.existing : nullptr, fill, durability,
                           newFileMode);
  }
  return false;
}

bool streamInto(int fd, const StreamedContent& content) {
  return streamInPieces(content, [fd](std::string_view bytes) { return writeAllTo(fd, bytes); });
}

// A file without a name, gone with its descriptor: the first of the folders that takes one.
int unnamedTemporaryFile(const std::string& folder) {
  std::vector<std::string> folders;
  if (!folder.empty()) folders.push_back(folder);
  if (const char* temporary = std::getenv("TMPDIR"); temporary != nullptr && *temporary != 0) {
    folders.emplace_back(temporary);
  }
  folders.emplace_back("/tmp");
  for (const std::string& candidate : folders) {
    int fd = ::open(candidate.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without O_TMPFILE: a named file, its name removed at once.
    std::string name = candidate + "/.tilivakka-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) continue;
    ::unlink(name.c_str());
    return fd;
  }
  return -1;
}

// The whole of the file open as from, from its start, written to fd at its place.
bool copyAll(int from, int fd) {
  if (::lseek(from, 0, SEEK_SET) != 0) return false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAllTo(fd, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      return false;
    }
  }
}

// The content made whole into an unnamed file first; then fill gets to copy it out.
bool spooled(const StreamedContent& content, const std::string& folder,
             const std::function<bool(const FillDescriptor& fill)>& write) {
  const int spool = unnamedTemporaryFile(folder);
  if (spool < 0) return false;
  const bool written =
      streamInto(spool, content) && write([spool](int fd) { return copyAll(spool, fd); });
  ::close(spool);
  return written;
}

}  // namespace

void rememberFileCreationMask() {
  if (rememberedMask.load() >= 0) return;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  rememberedMask.store(static_cast<int>(mask));
}

mode_t fileCreationMask() {
  rememberFileCreationMask();
  return static_cast<mode_t>(rememberedMask.load());
}

std::time_t programStartTime() {
  return kProgramStart;
}

bool writeAllTo(int fd, std::string_view bytes) {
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

std::string writeTargetOf(const std::string& path) {
  std::string current = path;
  // The system follows at most 40 links; a 41st is a loop to it, and so to us.
  for (int hop = 0;; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (hop == 40) return {};
    std::vector<char> link(PATH_MAX + 1);
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size() - 1);
    if (length <= 0) return {};
    const std::string next(link.data(), static_cast<std::size_t>(length));
    current = next.front() == '/' ? next : folderOf(current) + "/" + next;
  }
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes, SpecialTarget special,
                           Durability durability, mode_t newFileMode) {
  return writeTo(
      destinationOf(path, special), [bytes](int fd) { return writeAllTo(fd, bytes); }, durability,
      newFileMode);
}

void removeStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view targetName)>& ours) {
  removeTemporariesWhere(folder, [&ours](std::string_view name) {
    const std::string_view target = targetOfTemporary(name);
    return !target.empty() && ours(target);
  });
}

bool replaceFileFromStream(const std::string& path, const StreamedContent& content,
                           SpecialTarget special, Durability durability) {
  using Way = Destination::Way;
  const Destination to = destinationOf(path, special);
  if (to.way == Way::Refused) return false;
  if (to.way == Way::ByRename) {
    return writeTo(
        to, [&content](int fd) { return streamInto(fd, content); }, durability);
  }
  // In place the spool stays on the file's own file system where it can; a device's folder is
  // no place for one.
  const std::string folder = to.way == Way::InPlace ? folderOf(to.path) : std::string();
  return spooled(content, folder,
                 [&](const FillDescriptor& fill) { return writeTo(to, fill, durability); });
}

bool writeWholeTo(int fd, const StreamedContent& content, const std::string& folder) {
  return spooled(content, folder, [fd](const FillDescriptor& fill) { return fill(fd); });
}

FileBytes::~FileBytes() {
  release();
}

void FileBytes::release() {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
  copy_ = std::string();
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

bool readWholeFile(const std::string& path, FileBytes& bytes, std::size_t largest,
                   FileReading how) {
  // Without O_NONBLOCK a FIFO would wait here for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > largest) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) {
    ::close(fd);
    bytes.release();
    return true;
  }
  if (how == FileReading::Copied) {
    std::string copy(size, '\0');
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, copy.data() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ::close(fd);
        return false;
      }
      if (n == 0) break;  // cut shorter since it was opened: what is there is the file
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    copy.resize(got);
    bytes.release();
    bytes.copy_ = std::move(copy);
    bytes.data_ = bytes.copy_.data();
    bytes.size_ = bytes.copy_.size();
    return true;
  }
  // The pages are asked for at once, so that the pass over them takes no fault per page.
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  ::close(fd);
  if (mapping == MAP_FAILED) return false;
  bytes.release();
  bytes.data_ = static_cast<const char*>(mapping);
  bytes.size_ = size;
  bytes.mapped_ = true;
  return true;
}

FileReadFailure whyFileCannotBeRead(const std::string& path, std::size_t largest) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FileReadFailure::Missing
           : errno == EACCES                   ? FileReadFailure::NoPermission
                                               : FileReadFailure::Unreadable;
  }
  if (S_ISDIR(info.st_mode)) return FileReadFailure::Folder;
  if (S_ISFIFO(info.st_mode)) return FileReadFailure::Fifo;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileReadFailure::Device;
  if (!S_ISREG(info.st_mode)) return FileReadFailure::NotARegularFile;
  if (static_cast<std::size_t>(info.st_size) > largest) return FileReadFailure::TooLarge;
  // Root reads what its mode bits forbid, so only the attempt tells.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == EACCES ? FileReadFailure::NoPermission : FileReadFailure::Unreadable;
  ::close(fd);
  return FileReadFailure::Unreadable;
}

}  // namespace tilivakka
