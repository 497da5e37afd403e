#pragma once

#include "editor/record_editor.h"
#include "session/shell.h"

namespace tilivakka {

/// Runs the receipt dialog over the main window: EditorMode::Enter enters one new receipt,
/// EditorMode::Browse shows the receipt at slot index (1..receiptCount) for browsing, changing
/// and deleting. Every stored change sets modified and clears balancesCalculated.
void openReceiptDialog(Shell& shell, EditorMode mode, int index);

}  // namespace tilivakka
