#pragma once

#include "session/shell.h"

namespace tilivakka {

/// The account dialog's states; the enabled buttons are all that is kept of them.
enum class AccountDialogState { Viewing = 1, Changed = 2, Entering = 3 };

/// Runs the account dialog over the main window: mode 2631 enters one new account, mode 2632
/// shows the account at slot index (1..accountCount) for browsing, changing and deleting.
/// Every stored change sets modified and clears balancesCalculated.
void openAccountDialog(Shell& shell, int mode, int index);

}  // namespace tilivakka
