#pragma once

#include "editor/record_editor.h"
#include "session/shell.h"

namespace tilivakka {

/// Runs the account dialog over the main window: EditorMode::Enter enters one new account,
/// EditorMode::Browse shows the account at slot index (1..accountCount) for browsing, changing
/// and deleting. Every stored change sets modified and clears balancesCalculated.
void openAccountDialog(Shell& shell, EditorMode mode, int index);

}  // namespace tilivakka
