#pragma once

#include "model/book.h"
#include "platform/dialog.h"
#include "platform/help.h"

namespace tilivakka {

/// Edits the association's name and the period's texts. "Ok" with a changed text marks the book
/// unsaved (they are saved with it); the balances stay calculated.
void editGeneralInfo(platform::DialogHost& host, platform::Help& help, platform::Window& owner,
                     Book& book);

}  // namespace tilivakka
