#pragma once

#include <filesystem>
#include <string>

namespace tilivakka {

/// The zip of the pack in folder: beside it, named after it ("tarkastus" gives "tarkastus.zip",
/// and so does "tarkastus/" or "." in it).
std::string auditPackZipPathOf(const std::string& folder);

namespace pack_paths {

/// The folder as it is named on the disk, whole: "." and a trailing slash give its own name.
std::filesystem::path absoluteFolder(const std::string& folder);

/// The folder's own name, which the zip's entries are under.
std::string packName(const std::filesystem::path& folder);

}  // namespace pack_paths

}  // namespace tilivakka
