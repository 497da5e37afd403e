#pragma once

#include <optional>
#include <string_view>

#include "app/shared/settings_file.h"
#include "model/book.h"
#include "session/shell.h"

namespace tilivakka {

/// Asks "Tulostetaanko edellisen tilikauden luvut rinnalle?" under caption and, on Yes, for the
/// previous period's book, read, checked and calculated: previous holds it then. True to go on
/// (also without it, after No or a cancelled Open dialog); false when the chosen book was
/// refused, after the refusal is shown. previousPath, when given, gets the chosen book's path.
bool askForPreviousBook(Shell& shell, std::string_view caption, std::optional<Book>& previous,
                        std::string* previousPath = nullptr);

/// The association's statements in the menu "Tilinpäätös", each printed, previewed or written as
/// a PDF or CSV file: the statement's guard, the question whether to show the previous period
/// beside this one (Yes: its book from the Open dialog, read, checked and calculated; a cancelled
/// dialog goes on without it, a refused book shows its refusal and nothing more happens), then
/// the print run under the wait cursor, the preview, or the file written as the menu "Vie"
/// writes its own (app/export_menu.h). False for a command that is not one of them.
bool runAssociationStatementCommand(Shell& shell, const SettingsFile& settings, int command);

}  // namespace tilivakka
