#pragma once

// What changed between two versions of a book, record by record, for the change log; and which
// receipt of the one is which of the other, so that a receipt keeps its identity through edits
// and renumbering.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "companion/companion_contents.h"
#include "model/book.h"

namespace tilivakka {

/// When and by whom the changes were made.
struct ChangeStamp {
  std::int64_t time = 0;
  std::string user;  // Windows-1252
};

struct BookComparison {
  /// The identity of each receipt of the later book, by its slot (index 0 is slot 1).
  std::vector<std::int64_t> identities;
  /// The changes: the general information, the accounts by number, then the receipts in the
  /// later book's order and the removed ones last.
  std::vector<ChangeLogEntry> changes;
};

/// Compares before, whose receipts have the identities beforeIdentities (one a slot; a missing
/// one counts as new), with after. A receipt of after is the one of before that it equals, else
/// the one that differs from it only by its receipt number (renumbered), else the one of the
/// same entry number (changed: both versions in the log); any other is new and takes the next
/// identity after lastIdentity, which grows.
BookComparison compareBooks(const Book& before, std::span<const std::int64_t> beforeIdentities,
                            const Book& after, std::int64_t& lastIdentity,
                            const ChangeStamp& stamp);

/// A receipt as the change log shows it: "15.01.2026 Jäsenmaksu; 1910 D 20,00; 3000 K 20,00".
std::string receiptLogText(const Kirjaus& receipt);

/// The slot (1..receiptCount) of the receipt of this identity, given the identities by slot;
/// 0 when none has it.
int slotOfIdentity(std::span<const std::int64_t> identities, std::int64_t identity);

}  // namespace tilivakka
