#pragma once

// The book file: a line-oriented Windows-1252 text with CR LF line ends.

#include <cstddef>
#include <string>
#include <string_view>

#include "file/atomic_file.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

enum class BookFileContent {
  WholeBook,        // general information, chart of accounts and receipts
  ChartOfAccounts,  // the same without receipts: a receipt count of 0
};

/// The bytes of the book file for this book; nothing in the book changes.
std::string formatBookFile(const Book& book, BookFileContent content);

/// The part of a book file where a read stopped.
enum class BookFileField {
  File,  // the file as a whole: it could not be read at all
  AccountCount,
  AccountNumber,
  AccountType,
  OpeningDebit,
  OpeningCredit,
  RangeStart,
  RangeEnd,
  ReceiptCount,
  EntryNumber,
  ReceiptNumber,
  Date,
  Kind,
  PostingLine,  // the mark that starts a posting line or the "#" that closes the receipt
  PostingAccount,
  PostingDebit,
  PostingCredit,
};

/// Why a read stopped there.
enum class BookFileProblem {
  CannotRead,        // missing, not a regular file, unreadable or larger than any book
  OutOfMemory,       // the records the file holds do not fit in memory
  EndsEarly,         // the file ends before its counts say
  NotANumber,        // the field does not start with digits (a sign may stand before them)
  OutOfRange,        // a number that does not fit its field
  NegativeCount,     // a count of accounts or receipts below zero
  FifthPostingLine,  // a receipt has more posting lines than a receipt can hold
};

/// Where and why a book file could not be read: for finding the fault in a file, not for the
/// user, who is shown only "Tiedoston lukeminen epäonnistui!!!".
struct BookFileError {
  int line = 0;  // 1-based: where the field stands, or would in a file that ends early; 0: none
  BookFileField field = BookFileField::File;
  BookFileProblem problem = BookFileProblem::CannotRead;

  friend bool operator==(const BookFileError&, const BookFileError&) = default;
};

/// The error in a few words: "line 5, account type: not a number"; "the file: cannot be read".
std::string describe(const BookFileError& error);

/// Done, or where the reader stopped and the one message the user is shown for it.
class [[nodiscard]] BookFileRead {
 public:
  BookFileRead() = default;
  /// A failure of the file that the user knows by caption (its path, as the program shows
  /// texts); parseBookFile leaves it empty.
  BookFileRead(BookFileError error, std::string caption);

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const BookFileError& error() const;
  /// "Tiedoston lukeminen epäonnistui!!!" under the caption, with the Stop icon.
  const Refusal& refusal() const;

 private:
  bool failed_ = false;
  BookFileError error_;
  Refusal refusal_;
};

/// How the reader takes a line that stands exactly as the writer lays it out: by the positions
/// of its fields (the fast path), or number by number like any other line. The two give the same
/// result and the same book for any bytes; the second is there to prove it.
enum class LaidOutLines { ByPosition, NumberByNumber };

/// Fills a book from the bytes of a book file. On failure (a file that ends before its counts
/// say, a number that cannot be read or does not fit its field, a negative count, a fifth
/// posting line) the book is left as clearBook leaves it and the result says where it failed.
/// Flags and file name are the caller's.
BookFileRead parseBookFile(Book& book, std::string_view bytes,
                           LaidOutLines laidOutLines = LaidOutLines::ByPosition);

/// Writes the book to path as replaceFileAtomically does: through a link, never over a file the
/// user may not write, and so that a failed save leaves the old file exactly as it was and no
/// other file behind. CacheOnly is for copies that only a crash of the program must survive; a
/// new file gets newFileMode less the umask. sha256, when given, gets the SHA-256 of the bytes
/// written (hexadecimal).
bool writeBookFile(const Book& book, const std::string& path, BookFileContent content,
                   Durability durability = Durability::Synced, mode_t newFileMode = 0666,
                   std::string* sha256 = nullptr);

/// The largest file the reader takes. The largest book the format can hold (32767 accounts and
/// 32767 receipts of four lines, every field at its widest) is about 9.8 MB as the writer lays
/// it out; the rest is room for files whose numbers stand in wider fields.
inline constexpr std::size_t kLargestBookFileBytes = 16 * 1024 * 1024;

/// Reads the file at path into a cleared book, as parseBookFile does; a failure's refusal has the
/// path as its caption. A file that is not a regular file, or one larger than
/// kLargestBookFileBytes, fails before anything is read. sha256, when given, gets the SHA-256 of
/// the bytes read (hexadecimal).
BookFileRead readBookFile(Book& book, const std::string& path,
                          FileReading how = FileReading::Copied, std::string* sha256 = nullptr);

}  // namespace tilivakka
