#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/shared/settings_file.h"
#include "bankimport/csv_statement.h"
#include "file/book_file.h"

namespace tilivakka {

/// The section of the program's settings file that keeps what the import remembers.
inline constexpr std::string_view kImportSettingsSection = "Tiliotteet";

/// The import's settings in the program's settings file, in its own section.
class SettingsFileImportSettings final : public ImportSettings {
 public:
  explicit SettingsFileImportSettings(const SettingsFile& file) : file_(file) {}
  std::optional<std::string> recall(std::string_view key) const override;
  void remember(std::string_view key, std::string_view value) override;

 private:
  const SettingsFile& file_;
};

/// No bank sends a statement this large; the limit keeps a wrong file from filling the memory.
inline constexpr std::size_t kLargestStatementBytes = 256 * 1024 * 1024;

/// Reads the statement file whole into bytes; false when it cannot be read, is no regular file
/// or is larger than any statement.
bool readStatementFile(const std::string& path, FileBytes& bytes);

}  // namespace tilivakka
