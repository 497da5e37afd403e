#pragma once

#include "model/book.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Prints the general ledger ("Pääkirja") on the printer the user picks over owner: for every
/// account but the sum and result accounts, its opening figures, one row per posting line that
/// names it, in receipt and line order, and its totals and closing balance. Every failure is
/// shown over owner and ends the run.
///
/// Takes the book writable because the run recounts the working counters postingCount and
/// ledgerLinesLeft before the document starts and uses them up while it prints; they are what
/// lets an account skip spent receipts without reading their lines and stop once its rows are
/// out. Nothing else in the book changes, neither modified nor balancesCalculated.
void printGeneralLedger(Book& book, platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
