#pragma once

// The budget in the companion: read whole, written whole, each in one go.

#include <optional>
#include <string>
#include <string_view>

#include "companion/budget_records.h"
#include "companion/companion_store.h"
#include "model/packed_date.h"
#include "model/refusal.h"

namespace tilivakka {

/// The budget the companion keeps; an empty one when it keeps none. Refused, the file as the
/// caption, when a row holds what no budget of the program can (an account or amount out of its
/// range, months beyond the longest period or a sum of months other than the amount).
Result<budget::Budget> readBudget(CompanionStore& store);

/// Replaces the budget the companion keeps with this one in one transaction: all of it or,
/// refused, none of it. Accounts with nothing in them are not kept.
Result<> writeBudget(CompanionStore& store, const budget::Budget& budget);

/// The detail under which the next period's companion carries the proposal until its budget is
/// first kept: "talousarvio.ehdotus".
inline constexpr std::string_view kCarriedBudgetKey = "talousarvio.ehdotus";

/// The proposals of budget as the next period's budget in the detail's text, for the period
/// starting on start: "46023|3000=120000,4000=50000"; empty when there is no proposal.
std::string carriedBudgetText(const budget::Budget& budget, PackedDate start);

/// The budget the detail's text carries to the period starting on start; none for a text of
/// another period (a detail carried on from a year before) or one the program did not write.
std::optional<budget::Budget> carriedBudget(std::string_view text, PackedDate start);

}  // namespace tilivakka
