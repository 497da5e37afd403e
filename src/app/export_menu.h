#pragma once

#include "session/shell.h"

namespace tilivakka {

/// The commands of the menu "Vie": a report's preview, its PDF or CSV file, all reports in one
/// PDF, the receipts as CSV. False for a command that is not one of them.
bool runExportMenuCommand(Shell& shell, int command);

}  // namespace tilivakka
