#pragma once

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// What a command needs before it may run; combine with |.
enum CommandNeeds : unsigned {
  kNeedsNothing = 0,
  kNeedAccounts = 1,
  kNeedReceipts = 2,
  kNeedBalances = 4,
};

/// Done when the book has what the command needs; otherwise the first thing missing (balances,
/// then accounts, then receipts) under "Toiminto keskeytetty".
Result<void> commandGuard(const Book& book, unsigned needs);

}  // namespace tilivakka
