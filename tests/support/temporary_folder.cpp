/*
 * Makes a new folder under the system's temporary directory, works on files in it and removes it
 * with its contents. Names and paths cross between UTF-8 strings and filesystem paths through
 * pathOf and utf8Of, so no other conversion should be added.
 */
#include "support/temporary_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace tilivakka::testing {

namespace {

// A plain string would be taken in the ANSI code page on Windows.
std::filesystem::path pathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  // A name of its own, made by this call alone: create_directory says false for one that was there.
  std::random_device random;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  // A name already taken gives false without an error, and another random number is tried, up to
  // 100 times. A real error ends the loop and path_ stays empty.
  for (int attempt = 0; attempt < 100 && path_.empty() && !error; ++attempt) {
    const std::filesystem::path candidate = base / ("tilivakka-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      // Set even when the permissions could not be changed, so that the destructor still removes
      // the folder.
      path_ = candidate;
    }
  }
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The error code overload keeps a file that cannot be removed from throwing out of the
  // destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const {
  // Only joins the path and creates nothing. An absolute name would replace the folder's path.
  return utf8Of(path_ / pathOf(name));
}

std::string TemporaryFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string path = file(name);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned. Binary mode keeps "\n" one byte on Windows.
  std::ofstream(pathOf(path), std::ios::binary) << bytes;
  return path;
}

std::string TemporaryFolder::read(const std::string& path) {
  // Takes a whole path, as file and write give it, not a bare name. A file that cannot be opened
  // reads as an empty string.
  std::ifstream in(pathOf(path), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> TemporaryFolder::entries() const {
  std::vector<std::string> names;
  // Looks at one level only: a subfolder appears by its name without its contents. The iterator's
  // order is unspecified, hence the sort.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tilivakka::testing
