#include "session/recovery_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "file/atomic_file.h"
#include "file/backups.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/path_names.h"
#include "session/recovery_companion.h"
#include "session/shell.h"

namespace tilivakka {

namespace {

// The path of a book: a few kilobytes at the very most.
constexpr std::size_t kLargestOwnerFile = 64 * 1024;

constexpr std::string_view kCopyStem = "palautus";
constexpr std::string_view kCopyExtension = ".tvk";
constexpr std::size_t kIdLength = 6;  // mkostemps' XXXXXX

// The id of a copy's file name: "palautus-ID.tvk", or "" for the one copy of earlier versions,
// "palautus.tvk"; none for any other name.
std::optional<std::string> copyIdOf(std::string_view name) {
  if (!name.starts_with(kCopyStem) || !name.ends_with(kCopyExtension)) return std::nullopt;
  name.remove_prefix(kCopyStem.size());
  name.remove_suffix(kCopyExtension.size());
  if (name.empty()) return std::string();
  if (name.size() != kIdLength + 1 || name.front() != '-') return std::nullopt;
  name.remove_prefix(1);
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  return plain ? std::optional<std::string>(name) : std::nullopt;
}

// The lock of a copy at lockPath, taken without waiting; -1 when a running program holds it or
// it cannot be had. The file is made when missing (a copy of an earlier version has none).
int takeLock(const std::string& lockPath) {
  return lockFile(lockPath);
}

// A book that cannot be looked at (gone, or behind a folder we may not enter) gets the strictest.
mode_t copyModeOfFile(const std::string& bookPath) {
  const EntryStatus status = statusOfPath(bookPath);
  return status.kind != PathKind::Missing ? copyModeOf(status.mode) : 0600;
}

}  // namespace

std::string defaultStateFolder() {
  const std::string folder = userStateFolder();
  return folder.empty() ? std::string() : folder + "/tilivakka";
}

RecoveryFile::RecoveryFile(std::string folder) : folder_(std::move(folder)) {
  // Read here, while this is the only thread that writes files: reading it sets it.
  (void)fileCreationMask();
}

RecoveryFile::~RecoveryFile() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
  releaseLock(leftOverFd_);
  // A copy left on disk keeps its lock file for the start that finds it; the lock itself goes
  // with the descriptor.
  if (!mayExist_) {
    releaseOwnLock();
  } else {
    releaseLock(lockFd_);
  }
}

std::string RecoveryFile::pathOf(const std::string& id, const char* extension) const {
  return folder_ + "/" + std::string(kCopyStem) + (id.empty() ? "" : "-" + id) + extension;
}

bool RecoveryFile::claim() {
  if (lockFd_ >= 0) return true;
  if (claimFailed_) return false;
  const PrivateFolder folder = makePrivateFolder(folder_);
  readableByOthers_ = folder == PrivateFolder::ReadableByOthers;
  if (folder != PrivateFolder::Unusable) {
    std::string lockPath =
        folder_ + "/" + std::string(kCopyStem) + "-" + std::string(kIdLength, 'X') + ".lukko";
    const int fd = makeLockedFile(lockPath, 6);
    if (fd >= 0) {
      lockFd_ = fd;
      id_ = lockPath.substr(lockPath.size() - 6 - kIdLength, kIdLength);
      return true;
    }
  }
  claimFailed_ = true;
  return false;
}

void RecoveryFile::releaseOwnLock() {
  if (lockFd_ < 0) return;
  // Removed while still held, so that no start takes a lock file on its way out.
  removeFile(pathOf(*id_, ".lukko"));
  releaseLock(lockFd_);
  lockFd_ = -1;
  id_.reset();
}

bool RecoveryFile::couldNotWrite() {
  std::lock_guard lock(mutex_);
  return claimFailed_ || everFailed_;
}

void RecoveryFile::follow(const Book& book, std::string_view companionPart) {
  if (!book.modified) {
    if (mayExist_) remove();
    return;
  }
  if (folder_.empty() || !claim()) return;
  const std::string owner = book.untitled ? std::string() : book.filePath;
  {
    std::lock_guard lock(mutex_);
    if (failed_) {
      failed_ = false;
      upToDate_ = false;
    }
    if (upToDate_ && asked_ == book.storedChanges && askedOwner_ == owner &&
        askedCompanion_ == companionPart) {
      return;
    }
    // Assigning into the same snapshot reuses its tables: a copy in memory, no allocation.
    pending_.book = book;
    pending_.owner = owner;
    pending_.companion = companionPart;
    hasPending_ = true;
  }
  if (!writer_.joinable()) writer_ = std::thread([this] { writeLoop(); });
  wake_.notify_one();
  mayExist_ = true;
  upToDate_ = true;
  asked_ = book.storedChanges;
  askedOwner_ = owner;
  askedCompanion_ = companionPart;
}

void RecoveryFile::writeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || hasPending_; });
    if (!hasPending_) return;
    // Only the newest snapshot matters; one taken while the last was written replaces it.
    std::swap(writingSnapshot_, pending_);
    hasPending_ = false;
    writing_ = true;
    lock.unlock();
    write(writingSnapshot_);
    lock.lock();
    writing_ = false;
    idle_.notify_all();
  }
}

void RecoveryFile::write(const Snapshot& snapshot) {
  bool written = makePrivateFolder(folder_) != PrivateFolder::Unusable;
  // The owner first: a copy whose owner is not yet written is never read as another book's.
  // Only the program's own crash is guarded against, so the copy skips the wait for the disk.
  if (written && (!ownerOnDisk_ || snapshot.owner != writtenOwner_)) {
    written = replaceFileAtomically(ownerPath(), snapshot.owner, SpecialTarget::Refuse,
                                    Durability::CacheOnly, 0600);
    ownerOnDisk_ = written;
    writtenOwner_ = snapshot.owner;
  }
  // Nobody may read the copy who may not read the book.
  const mode_t mode = snapshot.owner.empty() ? 0600 : copyModeOfFile(snapshot.owner);
  // The companion's part before the book: a crash in between leaves it newer than the book,
  // and the statements of receipts the book does not hold are left out at the save.
  if (written && snapshot.companion.empty() && companionOnDisk_) {
    written = removeFile(companionPath()) || !nameIsTaken(companionPath());
    companionOnDisk_ = !written;
  } else if (written && !snapshot.companion.empty() &&
             (!companionOnDisk_ || snapshot.companion != writtenCompanion_)) {
    written = replaceFileAtomically(companionPath(), snapshot.companion, SpecialTarget::Refuse,
                                    Durability::CacheOnly, mode);
    companionOnDisk_ = written;
    writtenCompanion_ = written ? snapshot.companion : std::string();
  }
  written = written && writeBookFile(snapshot.book, bookPath(), BookFileContent::WholeBook,
                                     Durability::CacheOnly, mode);
  if (!written) {
    std::lock_guard lock(mutex_);
    failed_ = true;
    everFailed_ = true;
  }
}

void RecoveryFile::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
}

void RecoveryFile::remove() {
  {
    std::unique_lock lock(mutex_);
    hasPending_ = false;
    idle_.wait(lock, [this] { return !writing_; });
    if (id_) {
      removeFile(bookPath());
      removeFile(ownerPath());
      removeFile(companionPath());
    }
    ownerOnDisk_ = false;
    writtenOwner_.clear();
    companionOnDisk_ = false;
    writtenCompanion_.clear();
    failed_ = false;
  }
  mayExist_ = false;
  upToDate_ = false;
}

bool RecoveryFile::leftOver() {
  if (leftOverId_) return true;
  // Only a folder nobody else may add files to holds copies worth offering.
  if (folder_.empty() || privateFolderState(folder_) == PrivateFolder::Unusable) return false;
  struct Found {
    std::string id;
    std::time_t changed;
  };
  std::vector<Found> found;
  std::set<std::string> locks;
  for (const FolderEntry& entry : entriesOfFolder(folder_)) {
    const std::string_view name(entry.name);
    if (name.ends_with(".lukko")) {
      std::string asCopy(name.substr(0, name.size() - 6));
      if (const auto id = copyIdOf(asCopy + std::string(kCopyExtension))) locks.insert(*id);
      continue;
    }
    const auto id = copyIdOf(name);
    if (!id || (id_ && *id == *id_) || passedOver_.count(*id) != 0) continue;
    found.push_back({*id, entry.status.modified});
  }
  // What a run that ended without a copy on disk left (a kill after a save): its lock and
  // perhaps the owner's path, never a copy of any work. Gone once nobody holds them.
  for (const Found& copy : found) locks.erase(copy.id);
  for (const std::string& id : locks) {
    if (id_ && id == *id_) continue;
    const int fd = takeLock(pathOf(id, ".lukko"));
    if (fd < 0) continue;
    if (!nameIsTaken(pathOf(id, ".tvk"))) {
      removeFile(pathOf(id, ".polku"));
      removeFile(pathOf(id, ".liite"));
      removeFile(pathOf(id, ".lukko"));
    }
    releaseLock(fd);
  }
  // The oldest first: the order in which the runs ended, as near as the files tell.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.changed != b.changed ? a.changed < b.changed : a.id < b.id;
  });
  for (const Found& copy : found) {
    const int fd = takeLock(pathOf(copy.id, ".lukko"));
    if (fd >= 0 && nameIsTaken(pathOf(copy.id, ".tvk"))) {
      leftOverId_ = copy.id;
      leftOverFd_ = fd;
      return true;
    }
    releaseLock(fd);
    passedOver_.insert(copy.id);
  }
  return false;
}

bool RecoveryFile::recover(Book& book, CompanionPart* companionPart) {
  if (!leftOverId_) return false;
  if (!readBookFile(book, leftOverPath()).ok()) return false;
  FileBytes owner;
  std::string path;
  if (readWholeFile(pathOf(*leftOverId_, ".polku"), owner, kLargestOwnerFile)) {
    path = std::string(owner.view());
  }
  // Read as the book is, though only this user may add files to the folder.
  CompanionPart part;
  const std::string partPath = pathOf(*leftOverId_, ".liite");
  const bool partThere = nameIsTaken(partPath);
  if (partThere) {
    FileBytes bytes;
    if (readWholeFile(partPath, bytes, kLargestBookFileBytes * 4)) {
      part.bytes = std::string(bytes.view());
    } else {
      part.unreadable = true;
    }
  }
  if (companionPart != nullptr) *companionPart = part;
  book.filePath = path;
  book.untitled = path.empty();
  book.fileTitle = path.empty() ? "UUSI" : fileNameOf(path);
  book.modified = true;
  book.balancesCalculated = false;
  // The copy becomes this run's: whatever this run had claimed for itself holds nothing yet.
  flush();
  if (!mayExist_) releaseOwnLock();
  id_ = std::exchange(leftOverId_, std::nullopt);
  lockFd_ = std::exchange(leftOverFd_, -1);
  std::lock_guard lock(mutex_);
  mayExist_ = true;
  upToDate_ = true;
  asked_ = book.storedChanges;
  askedOwner_ = path;
  ownerOnDisk_ = true;
  writtenOwner_ = path;
  // An unreadable part is replaced at the next write, as if none had been written.
  askedCompanion_ = part.bytes;
  companionOnDisk_ = partThere;
  writtenCompanion_ = part.bytes;
  if (part.unreadable) upToDate_ = false;
  return true;
}

void RecoveryFile::dropLeftOver() {
  if (!leftOverId_) return;
  for (const char* extension : {".tvk", ".polku", ".liite", ".lukko"}) {
    removeFile(pathOf(*leftOverId_, extension));
  }
  releaseLock(leftOverFd_);
  leftOverFd_ = -1;
  leftOverId_.reset();
}

void RecoveryFile::keepLeftOver() {
  if (!leftOverId_) return;
  passedOver_.insert(*leftOverId_);
  releaseLock(leftOverFd_);
  leftOverFd_ = -1;
  leftOverId_.reset();
}

void Shell::keepRecoveryCopy() {
  if (state.recovery != nullptr) {
    state.recovery->follow(state.book, pendingCompanionBytes(state.companion));
  }
}

}  // namespace tilivakka
