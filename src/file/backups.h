#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

namespace tilivakka {

/// How many earlier versions of a book the backup folder keeps.
inline constexpr int kKeptBackups = 10;

/// How a folder for the program's own copies of books stands.
enum class PrivateFolder {
  Private,           // this user's alone
  ReadableByOthers,  // this user's, but others may list or read it: usable, worth a warning
  Unusable,          // missing, not a folder, a link, another user's, or others may add files
};

/// Creates folder and the folders above it that are missing; the ones made here are open to
/// the user alone (0700). Tells how folder stands afterwards.
PrivateFolder makePrivateFolder(const std::string& folder);

/// How folder stands, without making anything.
PrivateFolder privateFolderState(const std::string& folder);

/// The mode of a copy of a file of mode bookMode: the user reads and writes it, and nobody else
/// may do more with it than with the book (a 0600 book's copy is 0600, a 0644 book's 0644).
mode_t copyModeOf(mode_t bookMode);

/// The part of a backup's name that says whose it is: the book's name without ".tvk", then a
/// short hash of the whole path of the file the book's name reaches, so that books of the same
/// name in different folders keep their versions apart: "/srv/kassa.tvk" gives "kassa-1a2b3c4d".
std::string backupKeyOf(const std::string& bookPath);

/// The backup's file name for the book file at path saved at a local time: "kassa.tvk" at
/// 22.12.2026 19.30.05 is "KEY-2026-12-22-193005.tvk" (KEY as backupKeyOf gives it); a second one
/// in the same second takes "KEY-2026-12-22-193005-2.tvk".
std::string backupName(const std::string& bookPath, const std::tm& localTime, int sameSecond = 1);

/// Copies the file that a save to bookPath is about to replace into folder (made 0700 when
/// missing), with no wider permissions than the book's, then keeps only the kKeptBackups newest
/// backups of that book; what writes of its backups killed part-way left is removed. True when
/// there was nothing to keep (no file yet, or one the save cannot replace anyway) or the copy
/// is safely on disk; false when the copy failed (also in an unusable folder), which must never
/// stop the save itself.
bool keepBackupOf(const std::string& bookPath, const std::string& folder, std::time_t now);

/// The backups of the book file at path in folder, oldest first (by their names' times).
std::vector<std::string> backupsOf(const std::string& bookPath, const std::string& folder);

}  // namespace tilivakka
