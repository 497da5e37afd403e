/*
 * Makes a folder with a unique name under the system's temporary directory and writes, reads and
 * lists files in it. Contents pass through as raw bytes. If the folder cannot be made, path_ stays
 * empty and the destructor has nothing to remove.
 */
#include "support/temporary_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tilivakka::testing {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tilivakka-test-XXXXXX").string();
  // mkdtemp puts the real name in place of the X's, in the string itself.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string path = file(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string TemporaryFolder::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> TemporaryFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tilivakka::testing
