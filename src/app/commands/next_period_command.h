#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/window.h"

namespace tilivakka {

/// What `tilivakka --next-period` is given.
struct NextPeriodOptions {
  std::string bookPath;
  std::string output;              // the new book's file; "-" for standard output
  std::int16_t resultAccount = 0;  // the capital account that takes the result
  /// The new period's texts (Windows-1252); none: one year on, as the dialog prefills them.
  std::optional<std::string> periodStart;
  std::optional<std::string> periodEnd;
};

/// `tilivakka --next-period BOOK --result-account N --output NEW.tvk [--start D --end D]`: reads
/// the book, checks and calculates it as "Laske" does, and writes the next period's book
/// (yearend/next_period.h) into NEW as runBatchOutput (app/batch_output.h) writes it. Gives the
/// exit code: 0 with the book written, 1 after a refusal or a failed write (its message through
/// console; no file), 2 when the book cannot be read. A new book file gets a companion beside it
/// with what carries on from the book's: the bank import's rules and the association's details.
int runNextPeriod(const NextPeriodOptions& options, platform::Window& console);

}  // namespace tilivakka
