#pragma once

// The receipt dialog's fields as read, and the checks that turn them into a receipt.

#include <array>
#include <cstdint>
#include <string>

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// One posting line's fields, read but not yet checked.
struct PostingLineFields {
  std::int16_t account = 0;  // 0: the line is empty and its amounts are dropped
  std::int64_t debit = 0;    // cents, as parsed: may be negative or beyond Money
  std::int64_t credit = 0;
};

/// What the receipt dialog's fields hold, read but not yet checked.
struct ReceiptFields {
  std::int16_t entryNumber = 0;
  std::int16_t receiptNumber = 0;
  std::string text;      // Windows-1252, as typed
  std::string dateText;  // as typed, cut to what the dialog reads of it
  std::array<PostingLineFields, kPostingLines> lines{};
};

/// The first half of the checks: the numbers, the text (not empty) and the date, as
/// parseReceiptDate takes it; the receipt so far has no posting lines. The dialog remembers a
/// date these accept even when the posting lines are refused afterwards.
Result<Kirjaus> receiptHeading(const ReceiptFields& fields);

/// The second half: heading with the posting lines of the fields. Every account is 0 or 1000 to
/// 9999; the amounts of a line with an account are not negative and within Money, as are both
/// totals; no line has both a debit and a credit; the receipt has some amount, and its debits
/// equal its credits.
Result<Kirjaus> withPostingLines(Kirjaus heading, const ReceiptFields& fields);

/// Both halves: the receipt the fields describe, kind 1 and its working counter zero; or the
/// refusal of the first check that fails, reading "Kuitin tiedoissa on virhe:" and the reason,
/// under "Kuitin tiedot".
Result<Kirjaus> receiptFromFields(const ReceiptFields& fields);

}  // namespace tilivakka
