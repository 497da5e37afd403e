#pragma once

#include "model/book.h"
#include "platform/window.h"

namespace tilivakka {

/// What a command needs before it may run; combine with |.
enum CommandNeeds : unsigned {
  kNeedsNothing = 0,
  kNeedAccounts = 1,
  kNeedReceipts = 2,
  kNeedBalances = 4,
};

/// True when the book has what the command needs; otherwise shows the first thing missing
/// (balances, then accounts, then receipts) over owner and gives false.
bool commandGuard(const Book& book, platform::Window& owner, unsigned needs);

}  // namespace tilivakka
