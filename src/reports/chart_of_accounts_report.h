#pragma once

#include "model/book.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Prints the chart of accounts ("Tilikartta") on the printer the user picks over owner: every
/// account in table order with its opening and calculated balances, debit and credit. Reads the
/// book only; every failure is shown over owner and ends the run.
void printChartOfAccounts(const Book& book, platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
