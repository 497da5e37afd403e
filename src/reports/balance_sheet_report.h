#pragma once

#include "model/book.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Which balances a balance sheet shows.
enum class BalanceSheet {
  Closing,  // "Tase" at the end of the period, from the calculated balances
  Opening,  // "Avaava tase", from the opening balances
};

/// Prints the balance sheet on the printer the user picks over owner: the asset accounts, then
/// the capital accounts with the result account among them, each group with its total and a
/// double rule under it. Reads the book only; every failure is shown over owner and ends the run.
void printBalanceSheet(const Book& book, platform::Printing& printing, platform::Window& owner,
                       BalanceSheet which);

}  // namespace tilivakka
