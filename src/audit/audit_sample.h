#pragma once

// The receipts an auditor checks against their documents: a sample that the same book always
// gives again, weighted by amount so that the large ones are always in it.

#include <string_view>
#include <vector>

#include "model/book.h"

namespace tilivakka {

/// The default size of the sample.
inline constexpr int kDefaultSampleSize = 20;

/// The slots (1..receiptCount, ascending) of size receipts, or of all when there are fewer.
/// seed is the book file's SHA-256 in hexadecimal. A receipt whose amount is at least the
/// amount left divided by the places left is always taken; the rest are drawn with chances in
/// proportion to their amounts (a receipt of no amount counts as one cent).
std::vector<int> auditSample(const Book& book, std::string_view seed, int size);

}  // namespace tilivakka
