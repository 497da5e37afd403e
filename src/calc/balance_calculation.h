#pragma once

#include "model/book.h"
#include "platform/window.h"

namespace tilivakka {

/// The test before a calculation: exactly one Result account, and opening debits equal to
/// opening credits over every account that is not a Sum. Shows why not over owner and gives
/// false; changes nothing.
bool checkOpeningBalances(const Book& book, platform::Window& owner);

/// Posts every receipt line to its account, totals the Sum accounts over their ranges, nets
/// every account to one side and puts the period's result on the first Result account: a profit
/// on its debit side, a loss on its credit side. Sets balancesCalculated and tells owner on
/// success. Stops at the first line that names an unknown, Sum or Result account, and wherever a
/// balance, a range total or the result would leave the range of Money; shows why over owner,
/// leaves balancesCalculated clear and gives false.
bool calculateBalances(Book& book, platform::Window& owner);

}  // namespace tilivakka
