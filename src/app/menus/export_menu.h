#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/shared/settings_file.h"
#include "file/atomic_file.h"
#include "model/refusal.h"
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

enum class ReportFileKind { Pdf, Csv };

/// A report file made whole in memory; its pages for a PDF.
struct ReportFile {
  std::string bytes;
  int pages = 0;
};

/// Writes a report file as the menu "Vie" writes its own, once the caller has applied the
/// report's guard: the Save dialog over owner with the name and folder proposed for the report's
/// command-line name, the book's own file refused, an existing file replaced only when the user
/// says so, then the file made under the wait cursor and written whole or not at all, and the
/// user told how it went; the folder is remembered in settings.
void saveReportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                    std::string_view name, ReportFileKind kind,
                    const std::function<Result<ReportFile>()>& make);

/// What a report file written as it was made came to.
struct StreamedReportFile {
  int pages = 0;       // of a PDF
  bool whole = false;  // false for one that could not be finished
};
/// Makes a report file into write as it goes: the refusal that stops it, or how it went.
using StreamReportFile = std::function<Result<StreamedReportFile>(const WriteBytes& write)>;

/// saveReportFile for a file streamed into its place as it is made, never held whole in memory:
/// the same dialogs, refusals and boxes.
void saveStreamedReportFile(Shell& shell, const SettingsFile& settings, platform::Window& owner,
                            std::string_view name, ReportFileKind kind,
                            const StreamReportFile& stream);

}  // namespace tilivakka
