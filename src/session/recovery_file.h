#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "model/book.h"

namespace tilivakka {

/// The folder for what the program keeps between runs: tilivakka in XDG_STATE_HOME, by default
/// ~/.local/state/tilivakka; empty when neither is known.
std::string defaultStateFolder();

/// A copy of the book while it has unsaved changes, so that a crash of the program loses none
/// of them: "palautus-ID.tvk", a book file like any other, and "palautus-ID.polku", the path of
/// the book it belongs to (empty for a new book), and beside them "palautus-ID.liite", what the
/// book's companion would get at its next save (none when it would get nothing). Each running
/// program has a copy of its own, locked through "palautus-ID.lukko" while it runs, so that no
/// other start offers or removes the work of a program that still runs; the system drops the lock
/// however the program ends. The copy is written beside the user's work, by a thread of its own:
/// the user waits only for the book to be copied in memory, never for the disk. A copy that cannot
/// be written never stops the work; couldNotWrite() says so.
class RecoveryFile {
 public:
  /// The copies live in folder, which is made (0700) at the first write and used only while it
  /// is this user's and nobody else may add files to it.
  explicit RecoveryFile(std::string folder);
  /// Finishes the write under way, as a run that ends without remove() leaves its copy.
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  const std::string& folder() const { return folder_; }
  /// This run's copy and its owner's path; empty until the first write claims them.
  std::string bookPath() const { return id_ ? pathOf(*id_, ".tvk") : std::string(); }
  std::string ownerPath() const { return id_ ? pathOf(*id_, ".polku") : std::string(); }
  std::string companionPath() const { return id_ ? pathOf(*id_, ".liite") : std::string(); }

  /// Brings the copy in line with the book: written when a change was stored since the last
  /// write and there are unsaved changes, removed once there are none. Costs nothing when the
  /// copy is up to date. companionPart goes with it (recovery_companion.h); empty for none.
  void follow(const Book& book, std::string_view companionPart = {});

  /// Waits until the copy on disk is the one the last follow asked for.
  void flush();

  /// Removes the copy, as a normal end of the run does; a write under way finishes first.
  void remove();

  /// True when a copy could not be written since the run began (also when the folder cannot
  /// be used), or when it cannot be written at all.
  bool couldNotWrite();
  /// True when the folder of the copies is this user's but others may read it.
  bool folderReadableByOthers() const { return readableByOthers_; }

  /// True when a run that has ended left a copy behind that this run has not yet passed over:
  /// its lock is taken, so no other start offers it meanwhile. A copy of a run that still
  /// runs is never one.
  bool leftOver();
  /// The left-over copy's file, for messages.
  std::string leftOverPath() const { return leftOverId_ ? pathOf(*leftOverId_, ".tvk") : ""; }

  /// Reads the left-over copy into book, as that run had it: its file path and title (a new book
  /// when it had none) and unsaved; false when it cannot be read as a book. From here on the
  /// copy is this run's own. companionPart, when given, gets the companion's part: none (empty),
  /// its bytes, or unreadable.
  struct CompanionPart {
    std::string bytes;
    bool unreadable = false;
  };
  bool recover(Book& book, CompanionPart* companionPart = nullptr);
  /// Removes the left-over copy, as the user chose not to have it back.
  void dropLeftOver();
  /// Leaves the left-over copy where it is for a later start, and passes it over in this run.
  void keepLeftOver();

 private:
  struct Snapshot {
    Book book;
    std::string owner;      // what palautus.polku holds
    std::string companion;  // what palautus.liite holds; empty for no file
  };
  void writeLoop();
  void write(const Snapshot& snapshot);
  std::string pathOf(const std::string& id, const char* extension) const;
  bool claim();
  void releaseOwnLock();

  std::string folder_;

  // The user's thread alone. id_ is set before the writer starts and changed only while it
  // is idle.
  std::optional<std::string> id_;  // this run's copy: "palautus-ID"; "" for an old "palautus"
  int lockFd_ = -1;
  bool claimFailed_ = false;
  bool readableByOthers_ = false;
  std::optional<std::string> leftOverId_;
  int leftOverFd_ = -1;
  std::set<std::string> passedOver_;

  // The user's thread alone.
  bool mayExist_ = false;    // a copy may be on disk
  bool upToDate_ = false;    // the last snapshot handed over holds the book at asked_
  std::uint64_t asked_ = 0;  // the book's storedChanges in that snapshot
  std::string askedOwner_;
  std::string askedCompanion_;
  std::thread writer_;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Snapshot pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool failed_ = false;  // the last write did not reach the file; the next change tries again
  bool everFailed_ = false;
  bool stop_ = false;

  // The writer's own, or the user's while nothing is written.
  Snapshot writingSnapshot_;
  bool ownerOnDisk_ = false;  // palautus.polku holds writtenOwner_
  std::string writtenOwner_;
  bool companionOnDisk_ = false;  // palautus.liite holds writtenCompanion_
  std::string writtenCompanion_;
};

}  // namespace tilivakka
