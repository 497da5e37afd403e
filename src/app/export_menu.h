#pragma once

#include "app/settings_file.h"
#include "session/shell.h"

namespace tilivakka {

/// The settings file's section and key of the folder the last report file went to.
inline constexpr const char* kExportSettingsSection = "Vie";
inline constexpr const char* kExportFolderKey = "Kansio";

/// The commands of the menu "Vie": a report's preview, its PDF or CSV file, all reports in one
/// PDF, the receipts as CSV. Each first applies what the report's own command needs, with the
/// same refusal. A file is chosen in the Save dialog (the proposed name and folder of
/// app/export_names.h), an existing one replaced only when the user says so, written whole or
/// not at all, and the folder remembered in settings. False for a command that is not one of
/// them.
bool runExportMenuCommand(Shell& shell, const SettingsFile& settings, int command);

}  // namespace tilivakka
