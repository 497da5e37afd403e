#pragma once

// The budget in the companion: read whole, written whole, each in one go.

#include "companion/budget_records.h"
#include "companion/companion_store.h"
#include "model/refusal.h"

namespace tilivakka {

/// The budget the companion keeps; an empty one when it keeps none. Refused, the file as the
/// caption, when a row holds what no budget of the program can (an account or amount out of its
/// range, months beyond the longest period or a sum of months other than the amount).
Result<budget::Budget> readBudget(CompanionStore& store);

/// Replaces the budget the companion keeps with this one in one transaction: all of it or,
/// refused, none of it. Accounts with nothing in them are not kept.
Result<> writeBudget(CompanionStore& store, const budget::Budget& budget);

}  // namespace tilivakka
