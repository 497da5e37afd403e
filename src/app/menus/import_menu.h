#pragma once

#include <optional>
#include <string>

#include "app/shared/settings_file.h"
#include "bankimport/import_windows.h"
#include "session/shell.h"

namespace tilivakka {

/// The menu "Tuo": "Tuo tiliote...". False for a command that is not one of its own; nothing is
/// done without windows to show the import in.
bool runImportMenuCommand(Shell& shell, const SettingsFile& settings,
                          StatementImportWindows* windows, int command);

/// "Tuo tiliote...": a statement file chosen (the dialog starts in the folder of the last one),
/// read as camt.053 or as a bank's CSV file (the columns asked the first time a header line is
/// seen, and again when the remembered ones read no row), the list shown with the bank account
/// remembered for the statement's account, and after "Tuo" the chosen rows added as receipts
/// and learnt into the book's rules, which the companion keeps with the statement from the next
/// save on. Nothing changes on "Peruuta" or a refusal.
void importStatement(Shell& shell, const SettingsFile& settings, StatementImportWindows& windows);

}  // namespace tilivakka
