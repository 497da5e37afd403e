#pragma once

#include <cstdint>
#include <string>

#include "model/book.h"

namespace tilivakka {

/// The folder for what the program keeps between runs: tilivakka in XDG_STATE_HOME, by default
/// ~/.local/state/tilivakka; empty when neither is known.
std::string defaultStateFolder();

/// A copy of the book while it has unsaved changes, so that a crash of the program loses none
/// of them: "palautus.tvk", a book file like any other, and "palautus.polku", the path of the
/// book it belongs to (empty for a new book). It says nothing when it cannot be written: the
/// work goes on, and only the copy is missing.
class RecoveryFile {
 public:
  /// The copy lives in folder, which is made (0700) at the first write.
  explicit RecoveryFile(std::string folder) : folder_(std::move(folder)) {}

  std::string bookPath() const { return folder_ + "/palautus.tvk"; }
  std::string ownerPath() const { return folder_ + "/palautus.polku"; }

  /// Brings the copy in line with the book: written when a change was stored since the last
  /// write and there are unsaved changes, removed once there are none. Costs nothing when the
  /// copy is up to date.
  void follow(const Book& book);

  /// Removes the copy, as a normal end of the run does.
  void remove();

  /// True when an earlier run left a copy behind.
  bool leftOver() const;

  /// Reads the copy that an earlier run left into book, as that run had it: its file path and
  /// title (a new book when it had none) and unsaved; false when it cannot be read as a book.
  /// From here on the copy is this run's own.
  bool recover(Book& book);

 private:
  std::string folder_;
  bool mayExist_ = false;      // a copy may be on disk
  bool upToDate_ = false;      // the copy holds the book at written_
  std::uint64_t written_ = 0;  // the book's storedChanges when the copy was written
  bool ownerWritten_ = false;  // palautus.polku holds writtenOwner_
  std::string writtenOwner_;
};

}  // namespace tilivakka
