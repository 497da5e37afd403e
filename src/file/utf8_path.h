#pragma once

// The program keeps paths as UTF-8. std::filesystem's narrow forms (a path from a std::string,
// .string()) use the ANSI code page on Windows, which garbles every name outside it ("ä" in a
// code page of another language, any "€" or "š"); these go through UTF-8 on every system.

#include <filesystem>
#include <string>
#include <string_view>

namespace tilivakka {

/// The system's path of a path of the program's.
std::filesystem::path pathOfUtf8(std::string_view utf8);

/// A path of the system's as the program keeps it, with the system's separators.
std::string utf8OfPath(const std::filesystem::path& path);

/// The same with "/" between folders, as in a manifest or a zip.
std::string genericUtf8OfPath(const std::filesystem::path& path);

}  // namespace tilivakka
