#pragma once

#include <string>

namespace tilivakka {

/// The mark that the program runs: a lock on a file in the user's runtime folder. The system
/// drops the lock when the holder ends, however it ends, so a crashed run blocks nothing.
class InstanceLock {
 public:
  /// The lock file: tilivakka.lock in XDG_RUNTIME_DIR, else privatePathIn the program's state
  /// folder; never a name in a folder that others share, where another user could put one first.
  static std::string defaultPath();

  /// tilivakka.lock in folder, which is made 0700 when missing. Empty when folder is not the
  /// user's own, is a link or others may add files to it.
  static std::string privatePathIn(const std::string& folder);

  /// tilivakka.lock in the user's own folder tilivakka-<uid> under base, which is made with
  /// mode 0700 when missing. Empty when that folder cannot be made or is not the user's alone
  /// (a link, not a folder, another user's, open to others): then no lock is taken.
  static std::string privatePathUnder(const std::string& base);

  /// Takes the lock on the file at path, made when missing. A link there is not followed, and a
  /// file that is not a regular one of this user is not locked.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// False when another run holds the lock. A lock file that cannot be made or used (no
  /// runtime folder, a file another user put there) stops nobody: better two windows than none.
  bool acquired() const { return !heldElsewhere_; }
  /// True when this run holds the lock; false also when no lock could be taken at all.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  [[maybe_unused]] void* handle_ = nullptr;  // Windows: the named mutex
  bool heldElsewhere_ = false;
};

}  // namespace tilivakka
