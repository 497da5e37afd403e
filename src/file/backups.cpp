#include "file/backups.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "file/atomic_file.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/path_names.h"

namespace tilivakka {

namespace {

constexpr std::size_t kStampLength = 17;  // "2026-12-22-193005"
constexpr std::string_view kExtension = ".tvk";

// "kassa.tvk" and "KASSA.TVK" are both the book "kassa"; any other name stands whole.
std::string stemOf(const std::string& bookPath) {
  const std::string name = fileNameOf(bookPath);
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

struct BackupEntry {
  std::string stamp;
  int sameSecond;
  std::string name;
};

// The stamp and the same-second count of a backup of stem, or none for any other name.
std::optional<BackupEntry> parseBackupName(std::string_view name, const std::string& stem) {
  if (!name.starts_with(stem + "-") || !name.ends_with(kExtension)) return std::nullopt;
  std::string_view rest = name.substr(stem.size() + 1);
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
  const std::string stem = stemOf(bookPath);
  for (const std::string& name : namesInFolder(folder)) {
    if (auto parsed = parseBackupName(name, stem)) entries.push_back(std::move(*parsed));
  }
  std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.sameSecond < b.sameSecond;
  });
  return entries;
}

}  // namespace

bool makePrivateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // A part that is there already, or that this user may not make, leaves the answer to the
    // last one.
    (void)makeFolder(part);
    if (slash == std::string::npos) break;
  }
  return kindOfPath(folder) == PathKind::Folder;
}

std::string backupName(const std::string& bookPath, const std::tm& localTime, int sameSecond) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", localTime.tm_year + 1900,
                localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                localTime.tm_sec);
  std::string name = stemOf(bookPath) + "-" + stamp;
  if (sameSecond > 1) name += "-" + std::to_string(sameSecond);
  return name + std::string(kExtension);
}

bool keepBackupOf(const std::string& bookPath, const std::string& folder, std::time_t now) {
  const std::string target = writeTargetOf(bookPath);
  // What the save will not replace needs no copy: a new name, or a file the save refuses.
  if (target.empty() || kindOfPath(target) != PathKind::RegularFile || !mayWrite(target)) {
    return true;
  }
  FileBytes bytes;
  try {
    if (!readWholeFile(target, bytes, kLargestBookFileBytes)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!makePrivateFolder(folder)) return false;

  const std::tm localTime = localTimeOf(now);
  std::string path;
  for (int sameSecond = 1; sameSecond < 100 && path.empty(); ++sameSecond) {
    const std::string candidate = folder + "/" + backupName(bookPath, localTime, sameSecond);
    if (!nameIsTaken(candidate)) path = candidate;
  }
  if (path.empty() || !replaceFileAtomically(path, bytes.view())) return false;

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
