#pragma once

// "Saapuneet tositteet": the folder of arriving documents chosen, its files listed, and each
// attached to a receipt of the list or to a new one entered in the receipt dialog.

#include <string>

#include "app/shared/settings_file.h"
#include "session/book_views.h"
#include "session/shell.h"

namespace tilivakka {

/// The files of the folder remembered in settings, as the window lists them, each with the
/// receipts of the book open that have it already.
ShownInbox shownInbox(const ProgramState& state, const SettingsFile& settings);

/// "Valitse kansio...": the folder dialog, starting at the folder chosen before; the chosen one
/// is remembered.
void chooseInboxFolder(Shell& shell, const SettingsFile& settings);

/// Attaches the inbox file at path to the receipt at slot. The first time, the user is asked
/// whether attached files leave the inbox, and the answer is remembered. The user is told of a
/// refusal, and of a moved file that had to stay.
void attachInboxFile(Shell& shell, const SettingsFile& settings, int slot, const std::string& path);

/// The receipt dialog for a new receipt, as "Uusi kuitti" opens it; once a receipt is stored,
/// it gets the inbox file at path, read as it is now, with the next save. A receipt added since
/// the last save has no identity until the save gives it one, so the link and the file's leaving
/// the inbox wait for it; without a save the inbox is left as it was.
void newReceiptFromInboxFile(Shell& shell, const SettingsFile& settings, const std::string& path);

}  // namespace tilivakka
