#pragma once

#include "app/shared/settings_file.h"
#include "session/shell.h"

namespace tilivakka {

/// The commands of the menu "Tilinpäätös" that make a book: the next period and a new book from a
/// template chart (the association's statements are app/association_statements_menu.h's). The
/// settings keep the choices the dialogs remember. False for a command that is not one of them.
bool runYearEndMenuCommand(Shell& shell, const SettingsFile& settings, int command);

/// "Uusi tilikausi...": needs calculated balances and a capital account; asks the unsaved-changes
/// question first, then the next period's dialog, and puts the next period's book in the old
/// one's place, untitled and modified, "Talleta nimellä..." proposing its suggested name in the
/// old book's folder. The choice of the capital account is remembered for the association.
void startNextPeriod(Shell& shell, const SettingsFile& settings);

/// "Uusi mallitilikartasta...": asks the unsaved-changes question as "Uusi" does, then opens a
/// template chosen in the templates' folder as a new untitled book; Cancel or a file that cannot
/// be read leaves the book as it was.
void newBookFromTemplate(Shell& shell);

}  // namespace tilivakka
