#include "file/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tilivakka {

PathKind kindOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::Missing;
  if (S_ISREG(info.st_mode)) return PathKind::RegularFile;
  return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool nameIsTaken(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool mayWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

bool removeFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return kindOfPath(path) == PathKind::Folder;
}

std::vector<std::string> namesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return names;
}

std::tm localTimeOf(std::time_t moment) {
  std::tm local{};
  ::localtime_r(&moment, &local);
  return local;
}

bool pathNamesOpenFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void useStandardStreamsAsBytes() {}

namespace {

// Only an absolute path is taken, as the base directory specification asks.
std::string absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string userSettingsFolder() {
  std::string folder = absoluteFromEnvironment("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.config";
  }
  return folder;
}

std::string userStateFolder() {
  std::string folder = absoluteFromEnvironment("XDG_STATE_HOME");
  if (folder.empty()) {
    const std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty()) folder = home + "/.local/state";
  }
  return folder;
}

std::string userHomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace tilivakka
