#pragma once

#include "session/shell.h"

namespace tilivakka {

/// The commands of the menu "Tilinpäätös": the next period, a new book from a template chart,
/// the association's statements. False for a command that is not one of them.
bool runYearEndMenuCommand(Shell& shell, int command);

}  // namespace tilivakka
