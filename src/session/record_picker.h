#pragma once

// The record picker: one account or receipt chosen from a list, for the dialogs and the menu.

#include <string>

#include "model/book.h"
#include "platform/dialog.h"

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

}  // namespace tilivakka
