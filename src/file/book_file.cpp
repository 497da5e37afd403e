/*
 * Turns a Book into the text of a book file and back, and saves and loads that text. Writing
 * formats the whole file in memory before replaceFileAtomically sees any of it. Reading passes one
 * Scanner through the bytes in a single run: three lines of book information, the counted
 * accounts, then the counted receipts, stopping at the first field that fails. The writers and
 * readers share one field order, so a change on one side needs its match on the other. After a
 * failed read the book is cleared, not left half filled.
 */
#include "file/book_file.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "file/atomic_file.h"
#include "file/book_file_scanner.h"
#include "file/laid_out_lines.h"
#include "file/sha256.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// ---- Writing ----

// A number right-aligned in width characters; a longer one is written whole.
void appendNumber(std::string& out, std::int64_t value, int width = 0) {
  // The digits are filled in from the end backwards; the longest value, -9223372036854775808,
  // takes 20 characters.
  char digits[24];
  char* end = digits + sizeof digits;
  char* begin = end;
  // Negated as unsigned, because the smallest 64-bit value has no positive counterpart and
  // negating it as signed would overflow.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // The test comes after the first digit, so that zero is written as "0" and not as nothing.
  do {
    *--begin = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--begin = '-';
  const auto length = static_cast<int>(end - begin);
  // 1250 in width 12 gets eight blanks before it; a minus sign counts as one of the characters.
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(begin, end);
}

void appendLine(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

void appendAccount(std::string& out, const Tili& account) {
  // A sum account's figures are always worked out again from its range.
  const bool sum = account.hasType(AccountType::Sum);
  appendNumber(out, account.number);
  out.push_back(' ');
  appendNumber(out, account.type);
  appendNumber(out, sum ? 0 : account.openingDebit, 12);
  appendNumber(out, sum ? 0 : account.openingCredit, 12);
  appendNumber(out, account.rangeStart, 6);
  appendNumber(out, account.rangeEnd, 6);
  out.push_back(' ');
  appendLine(out, account.name.view());
}

// A receipt is a header line, one line for each slot in use, and a closing "#" line.
void appendReceipt(std::string& out, const Kirjaus& receipt) {
  out.push_back(' ');
  appendNumber(out, receipt.entryNumber, 6);
  appendNumber(out, receipt.receiptNumber, 6);
  // Cast to the signed 16-bit type that readReceipt reads and casts back. Width 7 leaves a blank
  // in front even of -32768.
  appendNumber(out, static_cast<std::int16_t>(receipt.date), 7);
  out.push_back(' ');
  appendNumber(out, receipt.kind);
  out.push_back(' ');
  appendLine(out, receipt.text.view());
  for (int k = 0; k < kPostingLines; ++k) {
    // Account 0 marks an unused slot, and its debit and credit are not written either. Since
    // reading fills the slots in order, a receipt using slots 1 and 3 is written with the digits 1
    // and 3 but comes back in slots 1 and 2.
    if (receipt.account[k] == 0) continue;
    out.push_back(static_cast<char>('1' + k));
    appendNumber(out, receipt.account[k], 6);
    appendNumber(out, receipt.debit[k], 12);
    appendNumber(out, receipt.credit[k], 12);
    out.append("\r\n");
  }
  appendLine(out, "#");
}

// ---- Reading ----

// The fewest bytes an account line and a receipt block can take ("1 1 1 1 1 1\n", "1 1 1 1\n#"):
// room is reserved only for records the file can really hold.
constexpr std::size_t kSmallestAccountLine = 12;
constexpr std::size_t kSmallestReceiptBlock = 9;

using Field = BookFileField;

// Each reader gives the field where it stopped; the scanner knows where and why.
std::optional<Field> readAccount(Scanner& in, Tili& account) {
  if (!in.readNumber(account.number)) return Field::AccountNumber;
  if (!in.readNumber(account.type)) return Field::AccountType;
  if (!in.readNumber(account.openingDebit)) return Field::OpeningDebit;
  if (!in.readNumber(account.openingCredit)) return Field::OpeningCredit;
  if (!in.readNumber(account.rangeStart)) return Field::RangeStart;
  if (!in.readNumber(account.rangeEnd)) return Field::RangeEnd;
  account.name = in.textAfterBlanks();
  return std::nullopt;
}

std::optional<Field> readReceipt(Scanner& in, Kirjaus& receipt, LaidOutLines laidOutLines) {
  const bool byPosition = laidOutLines == LaidOutLines::ByPosition;
  // The reader by position is tried first where allowed. When it gives false, the fields are read
  // one by one from where the scanner stands, so it must not leave the scanner part-way through
  // the header.
  if (!byPosition || !readLaidOutReceiptHeader(in, receipt)) {
    std::int16_t date = 0;
    if (!in.readNumber(receipt.entryNumber)) return Field::EntryNumber;
    if (!in.readNumber(receipt.receiptNumber)) return Field::ReceiptNumber;
    if (!in.readNumber(date)) return Field::Date;
    if (!in.readNumber(receipt.kind)) return Field::Kind;
    receipt.date = static_cast<PackedDate>(date);
    receipt.text = in.textAfterBlanks();
  }
  // The slot digit is not examined: lines fill the slots in the order they stand.
  for (int line = 0;; ++line) {
    const int mark = in.nextMark();
    if (mark == '#') return std::nullopt;
    if (mark < 0) return Field::PostingLine;
    // Stops before line could index past the receipt's arrays. The "#" is tested earlier, so a
    // receipt with every slot filled still ends normally. The reported position is one back, at
    // the mark itself.
    if (line == kPostingLines) {
      in.fail(in.position() - 1, BookFileProblem::FifthPostingLine);
      return Field::PostingLine;
    }
    // A line that does not fit the layout falls through to the field readers below, which fill the
    // same slot.
    if (byPosition && readLaidOutPostingLine(in, receipt.account[line], receipt.debit[line],
                                             receipt.credit[line])) {
      continue;
    }
    if (!in.readNumber(receipt.account[line])) return Field::PostingAccount;
    if (!in.readNumber(receipt.debit[line])) return Field::PostingDebit;
    if (!in.readNumber(receipt.credit[line])) return Field::PostingCredit;
  }
}

// A count of records: a number of 16 bits that is not negative.
bool readCount(Scanner& in, std::int16_t& count) {
  // Taken before the read, since readNumber has passed the number by the time its sign is known.
  // For "\r\n-5" the search from here skips the line end and puts the error at the minus sign.
  const std::size_t before = in.position();
  if (!in.readNumber(count)) return false;
  if (count >= 0) return true;
  // The count's own line, not that of the white space before it.
  return in.fail(in.bytes().find_first_not_of(" \t\n\v\f\r", before),
                 BookFileProblem::NegativeCount);
}

// Only appends, so the caller must have emptied both lists. On an error the records read so far
// stay in the book, and parseBookFile clears them.
std::optional<BookFileError> parseInto(Book& book, std::string_view bytes,
                                       LaidOutLines laidOutLines) {
  Scanner in(bytes);
  // These three lines are taken as they come, so the first failure a too short file can give is at
  // the account count.
  book.info.associationName = in.restOfLine();
  book.info.periodStart = in.restOfLine();
  book.info.periodEnd = in.restOfLine();

  std::int16_t accountCount = 0;
  if (!readCount(in, accountCount)) return in.failure(Field::AccountCount);
  // A count of 32767 with 120 bytes left reserves 120 / 12 + 1 = 11 accounts, so a wrong count
  // cannot claim memory out of proportion to the file.
  book.accounts.reserve(std::min<std::size_t>(static_cast<std::size_t>(accountCount),
                                              in.remaining() / kSmallestAccountLine + 1));
  for (int i = 1; i <= accountCount; ++i) {
    Tili& account = book.accounts.append();
    if (const auto field = readAccount(in, account)) return in.failure(*field);
  }

  std::int16_t receiptCount = 0;
  if (!readCount(in, receiptCount)) return in.failure(Field::ReceiptCount);
  book.receipts.reserve(std::min<std::size_t>(static_cast<std::size_t>(receiptCount),
                                              in.remaining() / kSmallestReceiptBlock + 1));
  // The int counter can step past a count of 32767 and end the loop; inside the loop it still fits
  // the 16 bits append is given.
  for (int i = 1; i <= receiptCount; ++i) {
    Kirjaus& receipt = book.receipts.append(static_cast<std::int16_t>(i));
    if (const auto field = readReceipt(in, receipt, laidOutLines)) return in.failure(*field);
  }
  // Reading ends when the counts are met; bytes after the last receipt are not examined and are no
  // error.
  return std::nullopt;
}

// There is no default case, so a compiler that checks switches over enums can point out a new
// field without a name.
const char* nameOf(BookFileField field) {
  switch (field) {
    case Field::File:
      return "the file";
    case Field::AccountCount:
      return "account count";
    case Field::AccountNumber:
      return "account number";
    case Field::AccountType:
      return "account type";
    case Field::OpeningDebit:
      return "opening debit";
    case Field::OpeningCredit:
      return "opening credit";
    case Field::RangeStart:
      return "range start";
    case Field::RangeEnd:
      return "range end";
    case Field::ReceiptCount:
      return "receipt count";
    case Field::EntryNumber:
      return "entry number";
    case Field::ReceiptNumber:
      return "receipt number";
    case Field::Date:
      return "date";
    case Field::Kind:
      return "receipt kind";
    case Field::PostingLine:
      return "posting line";
    case Field::PostingAccount:
      return "posting account";
    case Field::PostingDebit:
      return "posting debit";
    case Field::PostingCredit:
      return "posting credit";
  }
  return "?";
}

const char* nameOf(BookFileProblem problem) {
  switch (problem) {
    case BookFileProblem::CannotRead:
      return "cannot be read";
    case BookFileProblem::OutOfMemory:
      return "out of memory";
    case BookFileProblem::EndsEarly:
      return "the file ends";
    case BookFileProblem::NotANumber:
      return "not a number";
    case BookFileProblem::OutOfRange:
      return "beyond its field";
    case BookFileProblem::NegativeCount:
      return "negative";
    case BookFileProblem::FifthPostingLine:
      return "a fifth one";
  }
  return "?";
}

}  // namespace

std::string formatBookFile(const Book& book, BookFileContent content) {
  std::string out;
  // An estimate that saves regrowing the string, not a limit: 100 accounts and 1000 receipts
  // reserve 64 + 5600 + 200000 = 205664 bytes.
  out.reserve(64 + 56 * static_cast<std::size_t>(book.accountCount()) +
              (content == BookFileContent::WholeBook
                   ? 200 * static_cast<std::size_t>(book.receiptCount())
                   : 0));
  appendLine(out, book.info.associationName.view());
  appendLine(out, book.info.periodStart.view());
  appendLine(out, book.info.periodEnd.view());
  appendNumber(out, book.accountCount());
  out.append("\r\n");
  for (int i = 1; i <= book.accountCount(); ++i) appendAccount(out, book.accounts[i]);
  // A chart still ends with a receipt count of 0, because parseInto requires that count after the
  // accounts.
  if (content == BookFileContent::ChartOfAccounts) {
    appendLine(out, "0");
    return out;
  }
  appendNumber(out, book.receiptCount());
  out.append("\r\n");
  for (int i = 1; i <= book.receiptCount(); ++i) appendReceipt(out, book.receipts[i]);
  return out;
}

BookFileRead parseBookFile(Book& book, std::string_view bytes, LaidOutLines laidOutLines) {
  std::optional<BookFileError> error;
  try {
    // Emptied inside the try along with the parsing, so that running out of memory anywhere in it
    // becomes an ordinary error.
    book.accounts.clear();
    book.receipts.clear();
    error = parseInto(book, bytes, laidOutLines);
  } catch (const std::bad_alloc&) {
    error = BookFileError{0, BookFileField::File, BookFileProblem::OutOfMemory};
  }
  if (!error) return {};
  clearBook(book);
  // The caption is empty because only bytes are known here; readBookFile builds the result again
  // with the path.
  return BookFileRead(*error, std::string());
}

bool writeBookFile(const Book& book, const std::string& path, BookFileContent content,
                   Durability durability, mode_t newFileMode, std::string* sha256) {
  try {
    const std::string bytes = formatBookFile(book, content);
    // The sum takes a third of a save's time on its own: it runs while the file goes to disk.
    std::thread summing;
    if (sha256 != nullptr) {
      try {
        // The thread borrows bytes and writes through sha256, so bytes must stay unchanged and the
        // sum unread until the join below.
        summing = std::thread([&bytes, sha256] { *sha256 = sha256Hex(bytes); });
      } catch (const std::system_error&) {
        *sha256 = sha256Hex(bytes);
      }
    }
    const bool written =
        replaceFileAtomically(path, bytes, SpecialTarget::Refuse, durability, newFileMode);
    // Joined whether or not the write succeeded: destroying a running std::thread would end the
    // program. The sum is therefore set even when false is returned.
    if (summing.joinable()) summing.join();
    return written;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

BookFileRead readBookFile(Book& book, const std::string& path, FileReading how,
                          std::string* sha256) {
  // Paths belong to the system and may hold any character; the caption shows what it can.
  const auto failed = [&](BookFileError error) {
    // The book is cleared even when its file could not be opened, so a caller that wants to keep
    // its present book must read into another one.
    clearBook(book);
    return BookFileRead(error, utf8ToWindows1252Lossy(path));
  };
  FileBytes bytes;
  try {
    if (!readWholeFile(path, bytes, kLargestBookFileBytes, how)) return failed(BookFileError{});
  } catch (const std::bad_alloc&) {
    return failed(BookFileError{0, BookFileField::File, BookFileProblem::OutOfMemory});
  }
  const BookFileRead read = parseBookFile(book, bytes.view());
  if (read) {
    // The sum is of the bytes as read, not of the book formatted again. After a failure *sha256
    // keeps its old value.
    if (sha256 != nullptr) *sha256 = sha256Hex(bytes.view());
    return read;
  }
  return BookFileRead(read.error(), utf8ToWindows1252Lossy(path));
}

std::string describe(const BookFileError& error) {
  std::string text;
  if (error.line > 0) text = "line " + std::to_string(error.line) + ", ";
  return text + nameOf(error.field) + ": " + nameOf(error.problem);
}

// The refusal's message is the same for every failure; what went wrong and where is only in
// error_.
BookFileRead::BookFileRead(BookFileError error, std::string caption)
    : failed_(true),
      error_(error),
      refusal_{std::string("Tiedoston lukeminen epäonnistui!!!"_w), std::move(caption),
               MessageIcon::Stop} {}

// Meant for failed reads only, so test the result first; the assert is gone in builds with NDEBUG.
const BookFileError& BookFileRead::error() const {
  assert(!ok());
  return error_;
}

const Refusal& BookFileRead::refusal() const {
  assert(!ok());
  return refusal_;
}

}  // namespace tilivakka
