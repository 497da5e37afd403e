#pragma once

#include "app/shared/settings_file.h"
#include "budget/budget_windows.h"
#include "session/shell.h"

namespace tilivakka {

/// "Talousarvio..." of the menu "Talous": the budget table of the book's companion in its window,
/// the realisation to today within the period (else its end), kept back in the companion when
/// an amount changed. The budget is not the book: nothing of it is a step of "Kumoa". A book
/// without a file is refused, since the budget lives beside the file, and so are period texts
/// that are no dates. False for another command; true, doing nothing more, when the window
/// system has no such window (windows is none).
bool runBudgetMenuCommand(Shell& shell, const SettingsFile& settings,
                          budget::BudgetWindows* windows, int command);

}  // namespace tilivakka
