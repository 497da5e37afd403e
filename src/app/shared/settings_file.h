#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tilivakka {

/// A private settings file of sections and keys ("[Tilivakka]", "X=120"), read and written
/// whole; lines it does not understand are kept as they stand. A file that is there but cannot
/// be read (no regular file, larger than kLargestBytes) gives the defaults and is never written.
class SettingsFile {
 public:
  /// The largest settings file read: a few hundred lines are what the program ever writes.
  static constexpr std::size_t kLargestBytes = 4 * 1024 * 1024;

  /// The program's settings file: KOLMU.INI in XDG_CONFIG_HOME, by default ~/.config.
  static std::string defaultPath();

  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  /// The key's whole-number value, or fallback when the file, the section or the key is
  /// missing; the value's leading digits count, as a profile reader takes them.
  int readInt(std::string_view section, std::string_view key, int fallback) const;

  /// The key's text as it stands, blanks around it left out, or fallback when the file, the
  /// section or the key is missing.
  std::string readText(std::string_view section, std::string_view key,
                       std::string_view fallback) const;

  /// What the user is told when the file is unreadable(), in Windows-1252.
  static std::string unreadableText();

  /// True when a file is there that cannot be read, so that its values are the defaults and
  /// nothing is written to it.
  bool unreadable() const;

  /// Sets the key, creating the file, the folder and the section when needed; false when the
  /// file cannot be read or written.
  bool write(std::string_view section, std::string_view key, std::string_view value) const;

 private:
  // The value of the section's key as it stands; the first such line counts.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;

  std::string path_;
};

}  // namespace tilivakka
