#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tilivakka {

/// Replaces the file at path with bytes, or leaves it untouched: the bytes go to a temporary
/// file in the same folder, reach the disk, and only then take the old file's name. A new file
/// gets the permissions the user's umask allows; a replaced one keeps its own.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

/// The whole content of a file, in a buffer that is not cleared first (a book file is read
/// in one go, and clearing megabytes just before overwriting them costs as much as parsing).
class FileBytes {
 public:
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  friend bool readWholeFile(const std::string& path, FileBytes& bytes);
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

/// Reads the whole regular file at path; false when it cannot be read.
bool readWholeFile(const std::string& path, FileBytes& bytes);

}  // namespace tilivakka
