#pragma once

#include <string>

namespace tilivakka {

/// The mark that the program runs: a lock on a file in the user's runtime folder. The system
/// drops the lock when the holder ends, however it ends, so a crashed run blocks nothing.
class InstanceLock {
 public:
  /// The lock file: tilivakka.lock in XDG_RUNTIME_DIR, else in the temporary folder with the
  /// user's number in its name.
  static std::string defaultPath();

  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// False when another run holds the lock. A lock file that cannot be made at all (no
  /// runtime folder) stops nobody: better two windows than none.
  bool acquired() const { return !heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

}  // namespace tilivakka
