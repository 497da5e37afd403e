#pragma once

#include "session/shell.h"

namespace tilivakka {

/// The receipt dialog's states; the enabled buttons are all that is kept of them.
enum class ReceiptDialogState { Viewing = 1, Changed = 2, Entering = 3 };

/// Runs the receipt dialog over the main window: mode 2621 enters one new receipt, mode 2622
/// shows the receipt at slot index (1..receiptCount) for browsing, changing and deleting.
/// Every stored change sets modified and clears balancesCalculated.
void openReceiptDialog(Shell& shell, int mode, int index);

}  // namespace tilivakka
