#include "session/recovery_file.h"

#include <cstdlib>

#include "file/atomic_file.h"
#include "file/backups.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/path_names.h"
#include "session/shell.h"

namespace tilivakka {

namespace {

// The path of a book: a few kilobytes at the very most.
constexpr std::size_t kLargestOwnerFile = 64 * 1024;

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
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void RecoveryFile::follow(const Book& book) {
  if (!book.modified) {
    if (mayExist_) remove();
    return;
  }
  const std::string owner = book.untitled ? std::string() : book.filePath;
  {
    std::lock_guard lock(mutex_);
    if (failed_) {
      failed_ = false;
      upToDate_ = false;
    }
    if (upToDate_ && asked_ == book.storedChanges && askedOwner_ == owner) return;
    // Assigning into the same snapshot reuses its tables: a copy in memory, no allocation.
    pending_.book = book;
    pending_.owner = owner;
    hasPending_ = true;
  }
  if (!writer_.joinable()) writer_ = std::thread([this] { writeLoop(); });
  wake_.notify_one();
  mayExist_ = true;
  upToDate_ = true;
  asked_ = book.storedChanges;
  askedOwner_ = owner;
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
  bool written = makePrivateFolder(folder_);
  // The owner first: a copy whose owner is not yet written is never read as another book's.
  // Only the program's own crash is guarded against, so the copy skips the wait for the disk.
  if (written && (!ownerOnDisk_ || snapshot.owner != writtenOwner_)) {
    written = replaceFileAtomically(ownerPath(), snapshot.owner, SpecialTarget::Refuse,
                                    Durability::CacheOnly);
    ownerOnDisk_ = written;
    writtenOwner_ = snapshot.owner;
  }
  written = written && writeBookFile(snapshot.book, bookPath(), BookFileContent::WholeBook,
                                     Durability::CacheOnly);
  if (!written) {
    std::lock_guard lock(mutex_);
    failed_ = true;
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
    removeFile(bookPath());
    removeFile(ownerPath());
    ownerOnDisk_ = false;
    writtenOwner_.clear();
    failed_ = false;
  }
  mayExist_ = false;
  upToDate_ = false;
}

bool RecoveryFile::leftOver() const {
  return nameIsTaken(bookPath());
}

bool RecoveryFile::recover(Book& book) {
  if (!readBookFile(book, bookPath()).ok()) return false;
  FileBytes owner;
  std::string path;
  if (readWholeFile(ownerPath(), owner, kLargestOwnerFile)) path = std::string(owner.view());
  book.filePath = path;
  book.untitled = path.empty();
  book.fileTitle = path.empty() ? "UUSI" : fileNameOf(path);
  book.modified = true;
  book.balancesCalculated = false;
  std::lock_guard lock(mutex_);
  mayExist_ = true;
  upToDate_ = true;
  asked_ = book.storedChanges;
  askedOwner_ = path;
  ownerOnDisk_ = true;
  writtenOwner_ = path;
  return true;
}

void Shell::keepRecoveryCopy() {
  if (state.recovery != nullptr) state.recovery->follow(state.book);
}

}  // namespace tilivakka
