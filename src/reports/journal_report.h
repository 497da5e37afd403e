#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// One posting line of a journal entry, amounts in cents.
struct JournalLine {
  std::int16_t account = 0;
  std::string accountName;  // Windows-1252; empty for an account missing from the chart
  Money debit = 0;
  Money credit = 0;

  friend bool operator==(const JournalLine&, const JournalLine&) = default;
};

/// One receipt as the journal shows it: its number, date and text, its lines in line order
/// without the empty ones, and the totals of both sides (wider than Money, so that they cannot
/// wrap).
struct JournalEntry {
  std::int16_t receiptNumber = 0;
  PackedDate date = 0;
  std::string text;  // Windows-1252
  std::vector<JournalLine> lines;
  std::int64_t debitTotal = 0;
  std::int64_t creditTotal = 0;

  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

/// Every receipt in table order, one entry each.
std::vector<JournalEntry> journalEntries(const Book& book);

/// Prints the journal ("Päiväkirja") on the printer the user picks over owner: the entries of
/// journalEntries with their lines and totals, an entry never split over two pages. Reads the
/// book only; a failure ends the run and comes back as its refusal.
Result<void> printJournal(const Book& book, platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
