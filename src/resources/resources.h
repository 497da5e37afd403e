#pragma once

#include <span>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/main_window.h"
#include "resources/resource_ids.h"

namespace tilivakka::resources {

/// Menu 2601: the main window's menu bar.
std::span<const platform::MenuItem> mainMenu();
/// The keys of the main window's commands, all in one table.
std::span<const platform::CommandKey> mainWindowKeys();
/// True for a command that shows a report in the print preview ("Esikatselu" of "Vie" and of
/// the association's statements), which kCommandPreviewAgain repeats.
bool isPreviewCommand(int command);
/// The help's pages: the index, and the page of each dialog's help context.
platform::HelpPages helpPages();

/// String 2200, 2202; an empty text for any other number.
std::string_view string(int id);

/// Dialogs 2104 (about), 2105 (picker) and 2106 (general information).
const platform::DialogTemplate& aboutDialog();
const platform::DialogTemplate& pickerDialog();
const platform::DialogTemplate& generalInfoDialog();

/// Dialog 2107: "Uusi tilikausi", the next period's texts and the capital account that takes
/// the result.
const platform::DialogTemplate& nextPeriodDialog();

/// Dialog 2112: "Tasekirja", the details of the tasekirja, the checks' findings and its ways
/// out.
const platform::DialogTemplate& tasekirjaDialog();
/// Dialog 2113: "Muut liitetiedot", the notes after the first.
const platform::DialogTemplate& tasekirjaNotesDialog();
/// Dialog 2114: "Omat erittelyt", the treasurer's own itemisation lines by account.
const platform::DialogTemplate& ownItemisationsDialog();
const platform::DialogTemplate& auditNoteDialog();

/// Dialog 2102: the receipt dialog "Kuitin syöttö".
const platform::DialogTemplate& receiptDialog();

/// Dialog 2103: the account dialog "Tilin tiedot".
const platform::DialogTemplate& accountDialog();

}  // namespace tilivakka::resources
