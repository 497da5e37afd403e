#pragma once

#include <string>

#include "model/packed_date.h"
#include "platform/window.h"

namespace tilivakka {

/// What `--fee-requests` was given.
struct FeeRequestsOptions {
  std::string bookPath;
  std::string output;
  PackedDate due = 0;
  std::string feeClass;    // UTF-8 as typed: only that class's members; empty for everyone
  bool reminders = false;  // --reminders: only the fees still open, for what is open of them
};

/// `tilivakka --fee-requests BOOK --due D --output F.pdf [--class C] [--reminders]`: the
/// payment requests (or reminders) of the book's members, a page each, as the window prints
/// them, written as runBatchOutput writes a PDF. Gives 0 with the file written; 1 naming what is
/// missing (a bank account, a reference, the class, any member to write to) or after a failed
/// write, the output as it was; 2 when the book or its companion cannot be read.
int runFeeRequests(const FeeRequestsOptions& options, platform::Window& console);

}  // namespace tilivakka
