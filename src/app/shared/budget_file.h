#pragma once

// The board's budget of a book, kept in the book's companion beside it, and the day its
// realisation runs to.

#include <ctime>
#include <string>

#include "companion/budget_records.h"
#include "model/packed_date.h"
#include "model/refusal.h"

namespace tilivakka {

/// The budget of the book at bookPath; an empty one when the book has no companion yet.
/// Refused with the companion's own message when it cannot be read.
Result<budget::Budget> readBudgetOfBook(const std::string& bookPath);

/// Keeps the budget in the companion of the book at bookPath, making the companion when it is
/// missing; refused, nothing changed, when it cannot be written. The book is not touched.
Result<> writeBudgetOfBook(const std::string& bookPath, const budget::Budget& budget);

/// The local date of now, 0 outside the dates a book holds.
PackedDate localDateOf(std::time_t now);

}  // namespace tilivakka
