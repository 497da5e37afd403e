#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "model/book.h"

namespace tilivakka {

/// The folder for what the program keeps between runs: tilivakka in XDG_STATE_HOME, by default
/// ~/.local/state/tilivakka; empty when neither is known.
std::string defaultStateFolder();

/// A copy of the book while it has unsaved changes, so that a crash of the program loses none
/// of them: "palautus.tvk", a book file like any other, and "palautus.polku", the path of the
/// book it belongs to (empty for a new book). The copy is written beside the user's work, by a
/// thread of its own: the user waits only for the book to be copied in memory, never for the
/// disk. It says nothing when it cannot be written: the work goes on, only the copy is missing.
class RecoveryFile {
 public:
  /// The copy lives in folder, which is made (0700) at the first write.
  explicit RecoveryFile(std::string folder);
  /// Finishes the write under way, as a run that ends without remove() leaves its copy.
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  std::string bookPath() const { return folder_ + "/palautus.tvk"; }
  std::string ownerPath() const { return folder_ + "/palautus.polku"; }

  /// Brings the copy in line with the book: written when a change was stored since the last
  /// write and there are unsaved changes, removed once there are none. Costs nothing when the
  /// copy is up to date.
  void follow(const Book& book);

  /// Waits until the copy on disk is the one the last follow asked for.
  void flush();

  /// Removes the copy, as a normal end of the run does; a write under way finishes first.
  void remove();

  /// True when an earlier run left a copy behind.
  bool leftOver() const;

  /// Reads the copy that an earlier run left into book, as that run had it: its file path and
  /// title (a new book when it had none) and unsaved; false when it cannot be read as a book.
  /// From here on the copy is this run's own.
  bool recover(Book& book);

 private:
  struct Snapshot {
    Book book;
    std::string owner;  // what palautus.polku holds
  };
  void writeLoop();
  void write(const Snapshot& snapshot);

  std::string folder_;

  // The user's thread alone.
  bool mayExist_ = false;    // a copy may be on disk
  bool upToDate_ = false;    // the last snapshot handed over holds the book at asked_
  std::uint64_t asked_ = 0;  // the book's storedChanges in that snapshot
  std::string askedOwner_;
  std::thread writer_;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Snapshot pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool failed_ = false;  // the last write did not reach the file; the next change tries again
  bool stop_ = false;

  // The writer's own, or the user's while nothing is written.
  Snapshot writingSnapshot_;
  bool ownerOnDisk_ = false;  // palautus.polku holds writtenOwner_
  std::string writtenOwner_;
};

}  // namespace tilivakka
