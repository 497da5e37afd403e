#pragma once

#include "app/shared/settings_file.h"
#include "members/member_windows.h"
#include "session/shell.h"

namespace tilivakka {

/// The settings key, in the import's section, of the account of the last statement imported:
/// the IBAN "Jäsenmaksut" proposes for the requests.
inline constexpr const char* kLastStatementIbanKey = "ViimeisinIBAN";

/// "Jäsenmaksut..." of the menu "Talous": the members' list of the book's companion in its
/// window, kept back in the companion when it changed. A book without a file is refused, since
/// the register lives beside the file. False for another command; true, doing nothing more, when
/// the window system has no such window (windows is none).
bool runMembersMenuCommand(Shell& shell, const SettingsFile& settings,
                           members::MemberWindows* windows, int command);

}  // namespace tilivakka
