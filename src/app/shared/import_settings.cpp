#include "app/shared/import_settings.h"

namespace tilivakka {

bool readStatementFile(const std::string& path, FileBytes& bytes) {
  return readWholeFile(path, bytes, kLargestStatementBytes);
}

std::optional<std::string> SettingsFileImportSettings::recall(std::string_view key) const {
  // A value never holds a blank line, so an empty text is as good as none.
  std::string value = file_.readText(kImportSettingsSection, key, "");
  if (value.empty()) return std::nullopt;
  return value;
}

void SettingsFileImportSettings::remember(std::string_view key, std::string_view value) {
  file_.write(kImportSettingsSection, key, value);
}

}  // namespace tilivakka
