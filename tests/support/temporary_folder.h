#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tilivakka::testing {

/// A folder of its own for one test, removed with everything in it at the end. Names and paths
/// are UTF-8, as the program's are, on Windows too.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const;
  /// Writes bytes to a file in the folder and gives its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  static std::string read(const std::string& path);
  /// The names of what the folder holds, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace tilivakka::testing
