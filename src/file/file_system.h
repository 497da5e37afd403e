#pragma once

// The few questions about names on the disk that the program asks outside the reader and the
// writer, answered by the system's own calls (on Windows its UTF-16 ones).

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace tilivakka {

enum class PathKind { Missing, RegularFile, Folder, Other };

/// What path reaches, its links followed; Missing also when it cannot be asked.
PathKind kindOfPath(const std::string& path);

/// What is known of a name on the disk.
struct EntryStatus {
  PathKind kind = PathKind::Missing;
  mode_t mode = 0;  // the permission bits; on Windows 0444 for a read-only file, else 0644
  std::time_t modified = 0;
};

/// The status of what path reaches, its links followed.
EntryStatus statusOfPath(const std::string& path);

/// The status of the name path itself: a link is Other, not what it names.
EntryStatus statusOfEntry(const std::string& path);

/// When the file at path was last written, to the finest step the system keeps (a second is too
/// coarse to tell two writes apart), and its size; nullopt when it cannot be asked.
struct WrittenState {
  std::int64_t time = 0;  // nanoseconds on Linux, 100 ns steps on Windows
  std::uint64_t size = 0;
};
std::optional<WrittenState> writtenStateOf(const std::string& path);

struct FolderEntry {
  std::string name;
  EntryStatus status;  // as statusOfEntry gives it
};

/// What folder holds, "." and ".." left out, in the system's order and no more than most of
/// them (a folder of a million names is not read whole); none when it cannot be read.
std::vector<FolderEntry> entriesOfFolder(const std::string& folder,
                                         std::size_t most = static_cast<std::size_t>(-1));

/// An exclusive lock on the file at path, made when missing, taken without waiting: the
/// descriptor that holds it, or -1 when another holds it or it cannot be had (a link there is
/// not followed; a file that is not this user's regular file, or that its holder removed just
/// before letting go, locks nothing). The system drops it when the process ends.
int lockFile(const std::string& path);

/// A new file of a name of its own, locked as lockFile locks: the XXXXXX that pattern holds
/// suffixLength characters before its end are replaced by the name's letters. -1 when none
/// could be made.
int makeLockedFile(std::string& pattern, int suffixLength);

/// Lets go of a lock lockFile or makeLockedFile took.
void releaseLock(int descriptor);

/// True when nothing is at path, its links followed (not when it is there but cannot be asked).
bool pathIsMissing(const std::string& path);

/// True when something has the name path: a file, a folder, even a link to nothing.
bool nameIsTaken(const std::string& path);

/// True when this user may write the file at path.
bool mayWrite(const std::string& path);

/// Removes the file named path (a link, not what it names); false when nothing was removed.
bool removeFile(const std::string& path);

/// Gives the file named from the name to (replacing nothing on Windows); false when it failed.
bool renameFile(const std::string& from, const std::string& to);

/// Makes the folder path, for this user alone; true when it is there as a folder already.
bool makeFolder(const std::string& path);

/// The names in folder, "." and ".." left out; none when it cannot be read.
std::vector<std::string> namesInFolder(const std::string& folder);

/// The local time of a moment, as the clock on the wall shows it.
std::tm localTimeOf(std::time_t moment);

/// True when path reaches the file open as the descriptor fd.
bool pathNamesOpenFile(const std::string& path, int fd);

/// Sets the standard streams to pass bytes as they are (Windows would turn "\n" into "\r\n").
void useStandardStreamsAsBytes();

/// Where the user's settings go: $XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows. Empty
/// when the environment names none.
std::string userSettingsFolder();

/// Where the program keeps what is the user's but no document (recovery copies, backups):
/// $XDG_STATE_HOME, else ~/.local/state; %LOCALAPPDATA% on Windows. Empty when none is named.
std::string userStateFolder();

/// The user's home folder: $HOME; %USERPROFILE% on Windows. Empty when none is named.
std::string userHomeFolder();

}  // namespace tilivakka
