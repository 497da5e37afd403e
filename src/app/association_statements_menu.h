#pragma once

#include "session/shell.h"

namespace tilivakka {

/// The association's statements in the menu "Tilinpäätös": the statement's guard, the question
/// whether to print the previous period beside this one (Yes: its book from the Open dialog, read,
/// checked and calculated; a cancelled dialog prints without it, a refused book shows its refusal
/// and prints nothing), then the print run under the wait cursor. False for a command that is not
/// one of them.
bool runAssociationStatementCommand(Shell& shell, int command);

}  // namespace tilivakka
