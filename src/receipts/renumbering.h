#pragma once

#include "model/book.h"
#include "platform/window.h"

namespace tilivakka {

/// Puts the receipts in date order and numbers them from 1, once the user agrees over owner.
/// Receipts with equal dates keep their order; dates compare as signed 16-bit numbers, so a
/// receipt without a date (0) or from 2044 on comes first. Entry numbers stay.
void renumberReceipts(Book& book, platform::Window& owner);

/// The date order alone, as renumberReceipts leaves the table; a stable sort.
void sortReceiptsByDate(Book& book);

}  // namespace tilivakka
