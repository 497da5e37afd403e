#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Where the posting lines of each account are, counted once per run so that the ledger costs
/// its rows, not accounts x receipts. A line belongs to the first slot by its account number; a
/// line of a number missing from the chart belongs to none. It keeps its own counts: the book's
/// working counters are left as they are.
class LedgerIndex {
 public:
  explicit LedgerIndex(const Book& book);

  /// The number of lines that name the account in this slot (1 to accountCount).
  int postingCount(int slot) const { return postingCounts_[static_cast<std::size_t>(slot)]; }
  /// The receipt slots that hold lines of the account in this slot, in table order, each once.
  std::span<const int> receiptsOf(int slot) const;

 private:
  std::vector<int> postingCounts_;  // by account slot
  std::vector<int> first_;          // by account slot: where its receipts start; first_[slot + 1]
                                    // ends them
  std::vector<int> receipts_;       // receipt slots
};

/// One posting row of an account's block, amounts in cents.
struct LedgerPosting {
  int receipt = 0;  // the receipt's slot (1 to receiptCount)
  std::int16_t receiptNumber = 0;
  PackedDate date = 0;
  std::string text;  // the receipt's text, Windows-1252
  Money debit = 0;
  Money credit = 0;

  friend bool operator==(const LedgerPosting&, const LedgerPosting&) = default;
};

/// One account's block: its opening figures, one posting per line that names it in receipt and
/// line order, the totals (opening included) and the closing balance on its own side: debit when
/// the debit total is larger, otherwise credit, so an even account closes as zero under credit.
/// Totals are wider than Money so that they cannot wrap.
struct LedgerBlock {
  std::int16_t number = 0;
  std::string name;  // Windows-1252
  Money openingDebit = 0;
  Money openingCredit = 0;
  std::vector<LedgerPosting> postings;
  std::int64_t debitTotal = 0;
  std::int64_t creditTotal = 0;
  std::int64_t closingDebit = 0;
  std::int64_t closingCredit = 0;

  /// True when the closing balance stands under DEBET.
  bool closesOnDebit() const { return debitTotal > creditTotal; }

  friend bool operator==(const LedgerBlock&, const LedgerBlock&) = default;
};

/// The block of the account in this slot (1 to accountCount), of any type, by the index of the
/// same book: what generalLedgerBlocks gives for it, for a Sum or Result account the block the
/// ledger would print were it not left out.
LedgerBlock ledgerBlock(const Book& book, const LedgerIndex& index, int slot);

/// The blocks of every account but the sum and result accounts, in table order.
std::vector<LedgerBlock> generalLedgerBlocks(const Book& book);

/// Prints the general ledger ("Pääkirja") on the printer the user picks over owner: the blocks
/// of generalLedgerBlocks, a long block breaking inside, a short one near the foot moved to the
/// next page. Reads the book only; a failure ends the run and comes back as its refusal.
Result<void> printGeneralLedger(const Book& book, platform::Printing& printing,
                                platform::Window& owner);

}  // namespace tilivakka
