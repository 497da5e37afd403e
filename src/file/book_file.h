#pragma once

// The book file: a line-oriented Windows-1252 text with CR LF line ends.

#include <cstddef>
#include <string>
#include <string_view>

#include "file/atomic_file.h"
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

/// Writes the book to path as replaceFileAtomically does: through a link, never over a file the
/// user may not write, and so that a failed save leaves the old file exactly as it was and no
/// other file behind. CacheOnly is for copies that only a crash of the program must survive.
bool writeBookFile(const Book& book, const std::string& path, BookFileContent content,
                   Durability durability = Durability::Synced);

/// The largest file the reader takes. The largest book the format can hold (32767 accounts and
/// 32767 receipts of four lines, every field at its widest) is about 9.8 MB as the writer lays
/// it out; the rest is room for files whose numbers stand in wider fields.
inline constexpr std::size_t kLargestBookFileBytes = 16 * 1024 * 1024;

/// Reads the file at path into a cleared book, as parseBookFile does. A file that is not a
/// regular file, or one larger than kLargestBookFileBytes, fails before anything is read.
bool readBookFile(Book& book, const std::string& path);

}  // namespace tilivakka
