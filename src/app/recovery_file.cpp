#include "app/recovery_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/program.h"
#include "file/atomic_file.h"
#include "file/backups.h"
#include "file/book_file.h"

namespace tilivakka {

namespace {

// The path of a book: a few kilobytes at the very most.
constexpr std::size_t kLargestOwnerFile = 64 * 1024;

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string defaultStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && *state == '/') return std::string(state) + "/tilivakka";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return std::string(home) + "/.local/state/tilivakka";
  return {};
}

void RecoveryFile::follow(const Book& book) {
  if (!book.modified) {
    if (mayExist_) remove();
    return;
  }
  const std::string owner = book.untitled ? std::string() : book.filePath;
  if (upToDate_ && written_ == book.storedChanges && writtenOwner_ == owner) return;
  upToDate_ = false;
  if (!makePrivateFolder(folder_)) return;
  mayExist_ = true;
  // The owner first: a copy whose owner is not yet written is never read as another book's.
  // Only the program's own crash is guarded against, so the copy skips the wait for the disk.
  if (!ownerWritten_ || owner != writtenOwner_) {
    if (!replaceFileAtomically(ownerPath(), owner, SpecialTarget::Refuse, Durability::CacheOnly)) {
      return;
    }
    writtenOwner_ = owner;
    ownerWritten_ = true;
  }
  if (!writeBookFile(book, bookPath(), BookFileContent::WholeBook, Durability::CacheOnly)) return;
  upToDate_ = true;
  written_ = book.storedChanges;
}

void RecoveryFile::remove() {
  ::unlink(bookPath().c_str());
  ::unlink(ownerPath().c_str());
  mayExist_ = false;
  upToDate_ = false;
  ownerWritten_ = false;
  writtenOwner_.clear();
}

bool RecoveryFile::leftOver() const {
  struct stat info {};
  return ::lstat(bookPath().c_str(), &info) == 0;
}

bool RecoveryFile::recover(Book& book) {
  if (!readBookFile(book, bookPath())) return false;
  FileBytes owner;
  std::string path;
  if (readWholeFile(ownerPath(), owner, kLargestOwnerFile)) path = std::string(owner.view());
  book.filePath = path;
  book.untitled = path.empty();
  book.fileTitle = path.empty() ? "UUSI" : nameOf(path);
  book.modified = true;
  book.balancesCalculated = false;
  mayExist_ = true;
  upToDate_ = true;
  written_ = book.storedChanges;
  writtenOwner_ = path;
  ownerWritten_ = true;
  return true;
}

void Shell::keepRecoveryCopy() {
  if (state.recovery != nullptr) state.recovery->follow(state.book);
}

}  // namespace tilivakka
