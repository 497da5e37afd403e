#pragma once

// What the year's close reads of the imported bank statements.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_store.h"

namespace tilivakka {

/// One imported statement's end: the book's account it went to, its last day as the import
/// recorded it, and its closing balance in cents.
struct StatementClosing {
  std::int16_t account = 0;
  std::string lastDate;  // "2026-12-31" (or as the import wrote it)
  std::int64_t closing = 0;

  friend bool operator==(const StatementClosing&, const StatementClosing&) = default;
};

/// Every imported statement that has a closing balance, in the order they were imported.
std::vector<StatementClosing> statementClosings(CompanionStore& store);

/// How many of the book's receipts were made from imported statements.
int importedReceiptCount(CompanionStore& store);

}  // namespace tilivakka
