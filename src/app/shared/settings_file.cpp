/*
 * Reads and changes single values in a text file of sections and keys, holding nothing but the
 * path between calls. Lookups and writes load the file afresh through linesOf, then walk its lines
 * with sectionName and entry. A missing file counts as an empty one, while an unreadable one gives
 * fallbacks and stops write before it touches the disk.
 */
#include "app/shared/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "file/atomic_file.h"
#include "file/file_system.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Only the end loses '\r', so the lines of a CRLF file compare cleanly after linesOf has split
// them at '\n'.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Folds A to Z only, whatever the locale; other bytes must match exactly, so "Ä" and "ä" differ.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimmed(line);
  // The length is tested first: front() and back() need a character, and size() - 2 must not wrap.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return trimmed(line.substr(1, line.size() - 2));
}

// The key of a "key=value" line, with its value.
std::optional<std::pair<std::string_view, std::string_view>> entry(std::string_view line) {
  // The first '=' splits the line, so "A=b=c" gives the key "A" and the value "b=c".
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

// The file's lines; none for a missing file; nothing when a file is there that cannot be read.
std::optional<std::vector<std::string>> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  if (pathIsMissing(path)) return lines;
  FileBytes bytes;
  if (!readWholeFile(path, bytes, SettingsFile::kLargestBytes)) return std::nullopt;
  std::string_view text = bytes.view();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // A last line without '\n' takes all that is left, and a text that ends in '\n' gets no empty
    // line after it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

std::string SettingsFile::defaultPath() {
  return userSettingsFolder() + "/KOLMU.INI";
}

std::string SettingsFile::unreadableText() {
  return std::string(
      "Asetustiedostoa ei voi lukea.\nOhjelma käyttää oletusasetuksia eikä kirjoita "_w
      "tiedostoon tällä kerralla."_w);
}

bool SettingsFile::unreadable() const {
  return !linesOf(path_).has_value();
}

std::optional<std::string> SettingsFile::find(std::string_view section,
                                              std::string_view key) const {
  const std::optional<std::vector<std::string>> lines = linesOf(path_);
  if (!lines) return std::nullopt;
  bool inSection = false;
  for (const std::string& line : *lines) {
    if (const auto name = sectionName(line)) {
      // Each header sets the flag anew, so a section that stands in the file twice is searched in
      // both places.
      inSection = equalIgnoringCase(*name, section);
      continue;
    }
    const auto found = entry(line);
    if (inSection && found && equalIgnoringCase(found->first, key)) {
      return std::string(found->second);
    }
  }
  return std::nullopt;
}

int SettingsFile::readInt(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = find(section, key);
  if (!value) return fallback;
  char* end = nullptr;
  const long number = std::strtol(value->c_str(), &end, 10);
  // "120px" gives 120, while "abc" and "40000" give the fallback: a number out of range is not
  // clamped. Digits too many for strtol saturate outside the range as well.
  if (end == value->c_str() || number < -32768 || number > 32767) return fallback;
  return static_cast<int>(number);
}

std::string SettingsFile::readText(std::string_view section, std::string_view key,
                                   std::string_view fallback) const {
  return find(section, key).value_or(std::string(fallback));
}

bool SettingsFile::write(std::string_view section, std::string_view key,
                         std::string_view value) const {
  // What cannot be read is not replaced: its other sections would be lost.
  std::optional<std::vector<std::string>> read = linesOf(path_);
  if (!read) return false;
  std::vector<std::string>& lines = *read;
  const std::string newEntry = std::string(key) + "=" + std::string(value);
  bool inSection = false;
  std::optional<std::size_t> sectionEnd;  // where a missing key of the section goes
  bool done = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    if (const auto name = sectionName(lines[i])) {
      // Only the first section of this name is edited. A key added there still wins, since find
      // meets it before a later section's.
      if (inSection) break;
      inSection = equalIgnoringCase(*name, section);
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    // Blank lines do not move the end, so a new key lands before the gap: with "[A]", "X=1", "",
    // "[B]" it goes in at index 2.
    if (!trimmed(lines[i]).empty()) sectionEnd = i + 1;
    const auto found = entry(lines[i]);
    if (found && equalIgnoringCase(found->first, key)) {
      lines[i] = newEntry;
      done = true;
    }
  }
  if (!done) {
    if (sectionEnd) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), newEntry);
    } else {
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(newEntry);
    }
  }
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  std::error_code ignored;
  // A failure to make the folder is not reported here; the caller gets the result of the
  // replacement alone.
  std::filesystem::create_directories(pathOfUtf8(path_).parent_path(), ignored);
  return replaceFileAtomically(path_, content);
}

}  // namespace tilivakka
