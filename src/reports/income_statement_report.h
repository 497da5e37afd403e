#pragma once

#include "model/book.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Prints the income statement ("Tuloslaskelma") on the printer the user picks over owner: the
/// calculated balances of the income and the expense accounts, each group with its total, and
/// the period's result from the first Result account. Reads the book only; every failure is
/// shown over owner and ends the run.
void printIncomeStatement(const Book& book, platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
