#pragma once

// The picker, the general information dialog and the about box.

#include <string>

#include "model/book.h"
#include "platform/dialog.h"
#include "platform/help.h"

namespace tilivakka {

enum class PickerList { Accounts = 1, Receipts = 2 };

/// The picker's line for an account: "1000\tKassa".
std::string pickerLine(const Tili& account);
/// The picker's line for a receipt: "   7  15.01.1996\tJäsenmaksu".
std::string pickerLine(const Kirjaus& receipt);

/// Lets the user choose one record from a list over owner; gives its 1-based slot, or 0 when
/// the user cancelled or chose no line. Open it only over a table that is not empty.
int pickRecord(platform::DialogHost& host, platform::Window& owner, const Book& book,
               PickerList list);

/// Edits the association's name and the period's texts. "Ok" with a changed text marks the book
/// unsaved (they are saved with it); the balances stay calculated.
void editGeneralInfo(platform::DialogHost& host, platform::Help& help, platform::Window& owner,
                     Book& book);

/// The program's name and version.
void showAbout(platform::DialogHost& host, platform::Window& owner);

}  // namespace tilivakka
