/*
 * Finds the folder for the user's documents. Outside Windows, userDocumentsFolder reads
 * user-dirs.dirs and hands its text to documentsFolderIn, which only parses; the folder named
 * there counts once isFolder confirms it. Any failure after the home folder is known falls back to
 * that folder, so an empty result means there was no usable home.
 */
#include "file/user_folders.h"

#include <cstdlib>

#include "file/atomic_file.h"
#include "file/file_system.h"

namespace tilivakka {

namespace {

// A few lines of paths.
constexpr std::size_t kLargestUserDirsFile = 64 * 1024;

bool isFolder(const std::string& path) {
  return kindOfPath(path) == PathKind::Folder;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::optional<std::string> documentsFolderIn(std::string_view userDirs, std::string_view home) {
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  while (!userDirs.empty()) {
    const auto end = userDirs.find('\n');
    std::string_view line = trimmed(userDirs.substr(0, end));
    // The line is cut off before it is examined, so the continue below cannot loop on it; a last
    // line without a newline empties the text.
    userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    // The first line with the key decides, even if a later one is well formed. The size test keeps
    // a lone quote from counting as both ends.
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
    line = line.substr(1, line.size() - 2);
    std::string folder;
    if (line.starts_with("$HOME")) {
      folder = std::string(home) + std::string(line.substr(5));
    } else {
      folder = std::string(line);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string homeFolder(home);
    while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
    // Both sides have lost their trailing slashes, so "$HOME/" with home "/home/anna" is
    // recognised as home itself and gives none.
    if (folder.empty() || folder.front() != '/' || folder == homeFolder) return std::nullopt;
    return folder;
  }
  return std::nullopt;
}

std::string userDocumentsFolder() {
#ifdef _WIN32
  // Windows names no user-dirs file; its Documents is in the user's profile.
  const std::string home = userHomeFolder();
  if (home.empty()) return {};
  return isFolder(home + "/Documents") ? home + "/Documents" : home;
#else
  const char* homeVariable = std::getenv("HOME");
  if (homeVariable == nullptr || *homeVariable != '/') return {};
  const std::string home = homeVariable;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over as if it were unset.
  const std::string configFolder =
      config != nullptr && *config == '/' ? std::string(config) : home + "/.config";
  FileBytes bytes;
  if (readWholeFile(configFolder + "/user-dirs.dirs", bytes, kLargestUserDirsFile)) {
    if (const auto folder = documentsFolderIn(bytes.view(), home); folder && isFolder(*folder)) {
      return *folder;
    }
  }
  return home;
#endif
}

}  // namespace tilivakka
