#pragma once

#include "app/shared/settings_file.h"
#include "session/shell.h"

namespace tilivakka {

/// The association's statements in the menu "Tilinpäätös", each printed, previewed or written as
/// a PDF or CSV file: the statement's guard, the question whether to show the previous period
/// beside this one (Yes: its book from the Open dialog, read, checked and calculated; a cancelled
/// dialog goes on without it, a refused book shows its refusal and nothing more happens), then
/// the print run under the wait cursor, the preview, or the file written as the menu "Vie"
/// writes its own (app/export_menu.h). False for a command that is not one of them.
bool runAssociationStatementCommand(Shell& shell, const SettingsFile& settings, int command);

}  // namespace tilivakka
