#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace tilivakka {

/// How many earlier versions of a book the backup folder keeps.
inline constexpr int kKeptBackups = 10;

/// Creates folder and the folders above it that are missing; the ones made here are open to
/// the user alone (0700). False when folder is not a folder afterwards.
bool makePrivateFolder(const std::string& folder);

/// The backup's file name for the book file at path saved at a local time: "kassa.tvk" at
/// 22.12.2026 19.30.05 is "kassa-2026-12-22-193005.tvk"; a second one in the same second takes
/// "kassa-2026-12-22-193005-2.tvk".
std::string backupName(const std::string& bookPath, const std::tm& localTime, int sameSecond = 1);

/// Copies the file that a save to bookPath is about to replace into folder (made 0700 when
/// missing), then keeps only the kKeptBackups newest backups of that book name. True when
/// there was nothing to keep (no file yet, or one the save cannot replace anyway) or the copy
/// is safely on disk; false when the copy failed, which must never stop the save itself.
bool keepBackupOf(const std::string& bookPath, const std::string& folder, std::time_t now);

/// The backups of the book file at path in folder, oldest first (by their names' times).
std::vector<std::string> backupsOf(const std::string& bookPath, const std::string& folder);

}  // namespace tilivakka
