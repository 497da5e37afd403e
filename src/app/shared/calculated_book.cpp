/*
 * Takes a book through reading, the check of its opening balances and the calculation, in that
 * order, stopping at the first refusal. Commands that already hold a book get it or a calculated
 * copy.
 */
#include "app/shared/calculated_book.h"

#include <utility>

#include "app/shared/read_failure_text.h"
#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "model/command_guard.h"

namespace tilivakka {

CalculatedBook readCalculatedBook(const std::string& path, FileReading how) {
  Book book;
  if (const BookFileRead read = readBookFile(book, path, how); !read) {
    return CalculatedBook{read.refusal(), 2, bookReadFailureText(path, read.error())};
  }
  if (const Result<void> checked = checkOpeningBalances(book); !checked) {
    return CalculatedBook{checked.refusal(), 1, {}};
  }
  if (const Result<void> calculated = calculateBalances(book); !calculated) {
    return CalculatedBook{calculated.refusal(), 1, {}};
  }
  return CalculatedBook{std::move(book), 0, {}};
}

Result<const Book*> calculatedForCommand(const Book& book, unsigned needs,
                                         std::optional<Book>& copy) {
  // What is missing from the book itself is told first, as the guard tells it.
  if (Result<void> guard = commandGuard(book, needs & ~kNeedBalances); !guard) {
    // The balances are masked out of the needs, because this function can supply them itself.
    return guard.refusal();
  }
  if (book.balancesCalculated || (needs & kNeedBalances) == 0) return &book;
  if (Result<void> checked = checkOpeningBalances(book); !checked) return checked.refusal();
  // The result points into the caller's copy, so it holds only as long as copy is neither changed
  // nor destroyed.
  copy = book;
  if (Result<void> calculated = calculateBalances(*copy); !calculated) {
    // A calculation that stopped may have left some figures behind; the caller gets no half-made
    // copy.
    copy.reset();
    return calculated.refusal();
  }
  return &*copy;
}

Refusal batchRefusal(const CalculatedBook& calculated) {
  Refusal refusal = calculated.book.refusal();
  if (!calculated.readFailure.empty()) refusal.text += "\n" + calculated.readFailure;
  return refusal;
}

}  // namespace tilivakka
