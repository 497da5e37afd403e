#pragma once

// The few questions about names on the disk that the program asks outside the reader and the
// writer, answered by the system's own calls (on Windows its UTF-16 ones).

#include <ctime>
#include <string>
#include <vector>

namespace tilivakka {

enum class PathKind { Missing, RegularFile, Folder, Other };

/// What path reaches, its links followed; Missing also when it cannot be asked.
PathKind kindOfPath(const std::string& path);

/// True when something has the name path: a file, a folder, even a link to nothing.
bool nameIsTaken(const std::string& path);

/// True when this user may write the file at path.
bool mayWrite(const std::string& path);

/// Removes the file named path (a link, not what it names); false when nothing was removed.
bool removeFile(const std::string& path);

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
