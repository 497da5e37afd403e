/*
 * Takes paths apart and joins them as text alone, without asking the file system.
 */
#include "file/path_names.h"

namespace tilivakka {

namespace {

// Windows takes either slash; a path typed there has backslashes.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

}  // namespace

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // An empty folder gets a separator too, so the result is then a path from the root; the test for
  // empty also keeps back() off an empty string.
  if (path.empty() || std::string_view(kSeparators).find(path.back()) == std::string_view::npos) {
    path += kFolderSeparator;
  }
  path += name;
  return path;
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string besideBook(const std::string& bookPath, std::string_view suffix) {
  const auto slash = bookPath.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = bookPath.find_last_of('.');
  // A dot before the name or at its very start begins no extension: in "/a.b/kassa" the dot is at
  // 2 and the name at 5, so the suffix is appended.
  if (dot != std::string::npos && dot > nameStart) {
    std::string extension = bookPath.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "tvk") return bookPath.substr(0, dot).append(suffix);
  }
  return std::string(bookPath).append(suffix);
}

}  // namespace tilivakka
