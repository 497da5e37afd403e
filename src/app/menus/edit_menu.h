#pragma once

#include "session/shell.h"

namespace tilivakka {

/// The menu "Muokkaa": "Kumoa" and "Tee uudelleen" over the book's undo history. False for a
/// command that is not one of its own.
bool runEditMenuCommand(Shell& shell, int command);

/// Names the steps the two items would take ("Kumoa: Tuo tiliote (12 kuittia)") and greys an
/// item that has none.
void showEditMenu(Shell& shell);

}  // namespace tilivakka
