#pragma once

#include <string>
#include <string_view>

namespace tilivakka {

/// Replaces the file at path with bytes, or leaves it untouched: the bytes go to a temporary
/// file in the same folder, reach the disk, and only then take the old file's name. A new file
/// gets the permissions the user's umask allows; a replaced one keeps its own.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

/// The whole content of the file at path, or false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace tilivakka
