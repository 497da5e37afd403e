#pragma once

// The book file: a line-oriented Windows-1252 text with CR LF line ends.

#include <string>
#include <string_view>

#include "model/book.h"

namespace tilivakka {

enum class BookFileContent {
  WholeBook,        // general information, chart of accounts and receipts
  ChartOfAccounts,  // the same without receipts: a receipt count of 0
};

/// The bytes of the book file for this book; nothing in the book changes.
std::string formatBookFile(const Book& book, BookFileContent content);

/// Fills a book from the bytes of a book file. On failure (a file that ends before its counts
/// say, a number that cannot be read or does not fit its field, a negative count, a fifth
/// posting line) the book is left as clearBook leaves it. Flags and file name are the caller's.
bool parseBookFile(Book& book, std::string_view bytes);

/// Writes the book to path. The old file is replaced only once the new content is safely on
/// disk, so a failed save leaves it exactly as it was and leaves no other file behind.
bool writeBookFile(const Book& book, const std::string& path, BookFileContent content);

/// Reads the file at path into a cleared book, as parseBookFile does.
bool readBookFile(Book& book, const std::string& path);

}  // namespace tilivakka
