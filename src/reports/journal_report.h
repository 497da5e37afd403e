#pragma once

#include "model/book.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Prints the journal ("Päiväkirja") on the printer the user picks over owner: every receipt in
/// table order with its posting lines and its debit and credit totals, a receipt never split
/// over two pages. Reads the book only; every failure is shown over owner and ends the run.
void printJournal(const Book& book, platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
