#pragma once

// The receipts' documents of a book as the commands and the windows reach them: the companion
// beside the book, the folder beside it, and which receipt of the book is which identity.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_store.h"
#include "documents/receipt_documents.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// The identity of each receipt of book by slot (index 0 is slot 1), as the companion keeps
/// them; refused when the companion does not know the book's receipts (it was not saved with
/// this book), since a link to a guessed receipt would follow the wrong one.
Result<std::vector<std::int64_t>> receiptIdentitiesOf(CompanionStore& store, const Book& book);

/// The slot of the first receipt numbered number, 0 when none is.
int slotOfReceiptNumber(const Book& book, int number);

/// Now, by the user who runs the program.
DocumentStamp documentStampNow();

}  // namespace tilivakka
