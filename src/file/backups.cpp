#include "file/backups.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "file/atomic_file.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/path_names.h"
#include "file/utf8_path.h"

namespace tilivakka {

namespace {

constexpr std::size_t kStampLength = 17;  // "2026-12-22-193005"
constexpr std::string_view kExtension = ".tvk";

// "kassa.tvk" and "KASSA.TVK" are both the book "kassa"; any other name stands whole.
std::string stemOf(const std::string& bookPath) {
  const std::string name = fileNameOf(bookPath);
  // Strictly longer, so a file named just ".tvk" keeps that as its stem instead of getting an
  // empty one.
  if (name.size() > kExtension.size()) {
    const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
    bool extension = true;
    for (std::size_t i = 0; i < tail.size(); ++i) {
      const char c = tail[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
      extension = extension && lower == kExtension[i];
    }
    if (extension) return name.substr(0, name.size() - kExtension.size());
  }
  return name;
}

// stamp sorts as text in time order, since its fields run from year to second at fixed widths;
// sameSecond is 1 when the name carries no count.
struct BackupEntry {
  std::string stamp;
  int sameSecond;
  std::string name;
};

// The stamp and the same-second count of a backup of key, or none for any other name.
std::optional<BackupEntry> parseBackupName(std::string_view name, const std::string& key) {
  if (!name.starts_with(key + "-") || !name.ends_with(kExtension)) return std::nullopt;
  std::string_view rest = name.substr(key.size() + 1);
  rest.remove_suffix(kExtension.size());
  if (rest.size() < kStampLength) return std::nullopt;
  const std::string_view stamp = rest.substr(0, kStampLength);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool dash = i == 4 || i == 7 || i == 10;
    if (dash ? stamp[i] != '-' : (stamp[i] < '0' || stamp[i] > '9')) return std::nullopt;
  }
  rest.remove_prefix(kStampLength);
  int sameSecond = 1;
  if (!rest.empty()) {
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != '-') return std::nullopt;
    sameSecond = 0;
    for (const char c : rest.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      sameSecond = sameSecond * 10 + (c - '0');
    }
  }
  return BackupEntry{std::string(stamp), sameSecond, std::string(name)};
}

std::vector<BackupEntry> entriesOf(const std::string& bookPath, const std::string& folder) {
  std::vector<BackupEntry> entries;
  const std::string key = backupKeyOf(bookPath);
  for (const FolderEntry& entry : entriesOfFolder(folder)) {
    if (entry.status.kind != PathKind::RegularFile) continue;
    if (auto parsed = parseBackupName(entry.name, key)) entries.push_back(std::move(*parsed));
  }
  std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.sameSecond < b.sameSecond;
  });
  return entries;
}

// FNV-1a: stable from run to run and system to system, which std::hash need not be.
std::uint32_t pathHash(std::string_view path) {
  std::uint32_t hash = 2166136261u;
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

#ifdef _WIN32
// Windows keeps who may read a folder in its access list, which the user's own folders under
// %LOCALAPPDATA% pass on; a link (a junction) is not followed there either.
PrivateFolder privateFolderState(const std::string& folder) {
  return statusOfEntry(folder).kind == PathKind::Folder ? PrivateFolder::Private
                                                        : PrivateFolder::Unusable;
}
#else
PrivateFolder privateFolderState(const std::string& folder) {
  // Not followed: a link could hand the copies to a folder of someone else's choosing.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return PrivateFolder::Unusable;
  struct stat info {};
  const bool read = ::fstat(fd, &info) == 0;
  ::close(fd);
  if (!read || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0) {
    return PrivateFolder::Unusable;
  }
  return (info.st_mode & 044) != 0 ? PrivateFolder::ReadableByOthers : PrivateFolder::Private;
}
#endif

PrivateFolder makePrivateFolder(const std::string& folder) {
  if (folder.empty()) return PrivateFolder::Unusable;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // A part that is there already, or that this user may not make, leaves the answer to the
    // last one.
    (void)makeFolder(part);
    if (slash == std::string::npos) break;
  }
  return privateFolderState(folder);
}

mode_t copyModeOf(mode_t bookMode) {
  return 0600 | (bookMode & 0066);
}

std::string backupKeyOf(const std::string& bookPath) {
  std::string target = writeTargetOf(bookPath);
  if (target.empty()) target = bookPath;
  const std::filesystem::path given = pathOfUtf8(target);
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(given, error);
  if (error) whole = given;
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x",
                static_cast<unsigned>(pathHash(utf8OfPath(whole.lexically_normal()))));
  return stemOf(bookPath) + "-" + hash;
}

std::string backupName(const std::string& bookPath, const std::tm& localTime, int sameSecond) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", localTime.tm_year + 1900,
                localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                localTime.tm_sec);
  std::string name = backupKeyOf(bookPath) + "-" + stamp;
  if (sameSecond > 1) name += "-" + std::to_string(sameSecond);
  return name + std::string(kExtension);
}

bool keepBackupOf(const std::string& bookPath, const std::string& folder, std::time_t now) {
  const std::string target = writeTargetOf(bookPath);
  const EntryStatus existing = target.empty() ? EntryStatus{} : statusOfEntry(target);
  // What the save will not replace needs no copy: a new name, or a file the save refuses.
  if (existing.kind != PathKind::RegularFile || !mayWrite(target)) {
    return true;
  }
  FileBytes bytes;
  try {
    if (!readWholeFile(target, bytes, kLargestBookFileBytes)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (makePrivateFolder(folder) == PrivateFolder::Unusable) return false;
  const std::string key = backupKeyOf(bookPath);
  removeStaleTemporaries(
      folder, [&key](std::string_view name) { return parseBackupName(name, key).has_value(); });

  const std::tm localTime = localTimeOf(now);
  // A number once let go in this second must not come back: it would sort as the oldest and be
  // the next one pruned, losing the newest version instead of the oldest.
  const std::string stampOfNow =
      backupName(bookPath, localTime, 1).substr(key.size() + 1, kStampLength);
  int firstFree = 1;
  for (const BackupEntry& entry : entriesOf(bookPath, folder)) {
    if (entry.stamp == stampOfNow) firstFree = std::max(firstFree, entry.sameSecond + 1);
  }
  std::string path;
  for (int sameSecond = firstFree; sameSecond < 100 && path.empty(); ++sameSecond) {
    const std::string candidate = folder + "/" + backupName(bookPath, localTime, sameSecond);
    if (!nameIsTaken(candidate)) path = candidate;
  }
  if (path.empty() || !replaceFileAtomically(path, bytes.view(), SpecialTarget::Refuse,
                                             Durability::Synced, copyModeOf(existing.mode))) {
    return false;
  }

  const std::vector<BackupEntry> entries = entriesOf(bookPath, folder);
  for (std::size_t i = 0; i + kKeptBackups < entries.size(); ++i) {
    removeFile(folder + "/" + entries[i].name);
  }
  return true;
}

std::vector<std::string> backupsOf(const std::string& bookPath, const std::string& folder) {
  std::vector<std::string> names;
  for (const BackupEntry& entry : entriesOf(bookPath, folder)) names.push_back(entry.name);
  return names;
}

}  // namespace tilivakka
