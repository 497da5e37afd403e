#include "app/shared/calculated_book.h"

#include <utility>

#include "calc/balance_calculation.h"
#include "file/book_file.h"

namespace tilivakka {

CalculatedBook readCalculatedBook(const std::string& path, FileReading how) {
  Book book;
  if (const BookFileRead read = readBookFile(book, path, how); !read) {
    return CalculatedBook{read.refusal(), 2};
  }
  if (const Result<void> checked = checkOpeningBalances(book); !checked) {
    return CalculatedBook{checked.refusal(), 1};
  }
  if (const Result<void> calculated = calculateBalances(book); !calculated) {
    return CalculatedBook{calculated.refusal(), 1};
  }
  return CalculatedBook{std::move(book), 0};
}

}  // namespace tilivakka
