#pragma once

#include "app/shared/settings_file.h"
#include "session/shell.h"

namespace tilivakka {

/// "Tilinpäätös" → "Tasekirja...": the statements' guard, the period's texts read as dates
/// (refused naming "Yleistiedot"), the question whether to set the previous period beside, then
/// the dialog with the details kept beside the book and the checks' findings. Its details are
/// kept in the book's companion (an untitled book is told to be saved first), then the
/// tasekirja is printed, previewed or written as a PDF file (`tasekirja.pdf`, or
/// `tase-erittelyt.pdf` for the itemisations alone) as "Vie" writes its files. False for a
/// command that is not this one.
bool runTasekirjaCommand(Shell& shell, const SettingsFile& settings, int command);

}  // namespace tilivakka
