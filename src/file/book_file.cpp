#include "file/book_file.h"

#include <cstring>
#include <limits>
#include <new>

#include "file/atomic_file.h"

namespace tilivakka {

namespace {

// ---- Writing ----

// A number right-aligned in width characters; a longer one is written whole.
void appendNumber(std::string& out, std::int64_t value, int width = 0) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* begin = end;
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--begin = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--begin = '-';
  const auto length = static_cast<int>(end - begin);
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

void appendReceipt(std::string& out, const Kirjaus& receipt) {
  out.push_back(' ');
  appendNumber(out, receipt.entryNumber, 6);
  appendNumber(out, receipt.receiptNumber, 6);
  appendNumber(out, static_cast<std::int16_t>(receipt.date), 7);
  out.push_back(' ');
  appendNumber(out, receipt.kind);
  out.push_back(' ');
  appendLine(out, receipt.text.view());
  for (int k = 0; k < kPostingLines; ++k) {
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

// Reads the way C's stream conversions do: a number skips any white space before it, a text
// field is the rest of its line.
class Scanner {
 public:
  explicit Scanner(std::string_view bytes) : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - next_); }

  template <typename Field>
  bool readNumber(Field& field) {
    skipWhiteSpace();
    bool negative = false;
    if (next_ < end_ && (*next_ == '-' || *next_ == '+')) negative = *next_++ == '-';
    const char* digitsStart = next_;
    std::int64_t value = 0;
    while (next_ < end_ && isDigit(*next_)) {
      // Past any field's range already; stop growing instead of overflowing.
      if (value < kTooLarge) value = value * 10 + (*next_ - '0');
      ++next_;
    }
    if (next_ == digitsStart) return false;
    if (negative) value = -value;
    if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max()) {
      return false;
    }
    field = static_cast<Field>(value);
    return true;
  }

  /// The rest of the current line without its line end; empty at the end of the file.
  std::string_view restOfLine() {
    const char* lineEnd = static_cast<const char*>(std::memchr(next_, '\n', remaining()));
    const char* textEnd = lineEnd != nullptr ? lineEnd : end_;
    std::string_view text(next_, static_cast<std::size_t>(textEnd - next_));
    next_ = lineEnd != nullptr ? lineEnd + 1 : end_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
  }

  /// The text that ends the current line, after the blanks that separate it from the numbers.
  std::string_view textAfterBlanks() {
    while (next_ < end_ && (*next_ == ' ' || *next_ == '\t')) ++next_;
    return restOfLine();
  }

  /// The next character that is not white space, or -1 at the end of the file.
  int nextMark() {
    skipWhiteSpace();
    if (next_ == end_) return -1;
    return static_cast<unsigned char>(*next_++);
  }

 private:
  static constexpr std::int64_t kTooLarge = std::int64_t{1} << 40;

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  void skipWhiteSpace() {
    while (next_ < end_ && isWhiteSpace(*next_)) ++next_;
  }

  const char* next_;
  const char* end_;
};

// The fewest bytes an account line and a receipt block can take ("1 1 1 1 1 1\n", "1 1 1 1\n#"):
// room is reserved only for records the file can really hold.
constexpr std::size_t kSmallestAccountLine = 12;
constexpr std::size_t kSmallestReceiptBlock = 9;

bool readAccount(Scanner& in, Tili& account) {
  if (!in.readNumber(account.number) || !in.readNumber(account.type) ||
      !in.readNumber(account.openingDebit) || !in.readNumber(account.openingCredit) ||
      !in.readNumber(account.rangeStart) || !in.readNumber(account.rangeEnd)) {
    return false;
  }
  account.name = in.textAfterBlanks();
  return true;
}

bool readReceipt(Scanner& in, Kirjaus& receipt) {
  std::int16_t date = 0;
  if (!in.readNumber(receipt.entryNumber) || !in.readNumber(receipt.receiptNumber) ||
      !in.readNumber(date) || !in.readNumber(receipt.kind)) {
    return false;
  }
  receipt.date = static_cast<PackedDate>(date);
  receipt.text = in.textAfterBlanks();
  // The slot digit is not examined: lines fill the slots in the order they stand.
  for (int line = 0;; ++line) {
    const int mark = in.nextMark();
    if (mark == '#') return true;
    if (mark < 0 || line == kPostingLines) return false;
    if (!in.readNumber(receipt.account[line]) || !in.readNumber(receipt.debit[line]) ||
        !in.readNumber(receipt.credit[line])) {
      return false;
    }
  }
}

bool parseInto(Book& book, std::string_view bytes) {
  Scanner in(bytes);
  book.info.associationName = in.restOfLine();
  book.info.periodStart = in.restOfLine();
  book.info.periodEnd = in.restOfLine();

  std::int16_t accountCount = 0;
  if (!in.readNumber(accountCount) || accountCount < 0) return false;
  book.accounts.reserve(1 + std::min<std::size_t>(static_cast<std::size_t>(accountCount),
                                                  in.remaining() / kSmallestAccountLine + 1));
  for (int i = 1; i <= accountCount; ++i) {
    Tili& account = book.accounts.emplace_back();
    if (!readAccount(in, account)) return false;
  }

  std::int16_t receiptCount = 0;
  if (!in.readNumber(receiptCount) || receiptCount < 0) return false;
  book.receipts.reserve(1 + std::min<std::size_t>(static_cast<std::size_t>(receiptCount),
                                                  in.remaining() / kSmallestReceiptBlock + 1));
  for (int i = 1; i <= receiptCount; ++i) {
    Kirjaus& receipt = book.receipts.emplace_back(static_cast<std::int16_t>(i));
    if (!readReceipt(in, receipt)) return false;
  }
  return true;
}

}  // namespace

std::string formatBookFile(const Book& book, BookFileContent content) {
  std::string out;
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
  if (content == BookFileContent::ChartOfAccounts) {
    appendLine(out, "0");
    return out;
  }
  appendNumber(out, book.receiptCount());
  out.append("\r\n");
  for (int i = 1; i <= book.receiptCount(); ++i) appendReceipt(out, book.receipts[i]);
  return out;
}

bool parseBookFile(Book& book, std::string_view bytes) {
  bool ok = false;
  try {
    book.accounts.resize(1);
    book.receipts.resize(1);
    ok = parseInto(book, bytes);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) clearBook(book);
  return ok;
}

bool writeBookFile(const Book& book, const std::string& path, BookFileContent content) {
  try {
    return replaceFileAtomically(path, formatBookFile(book, content));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool readBookFile(Book& book, const std::string& path) {
  std::string bytes;
  try {
    if (!readWholeFile(path, bytes)) {
      clearBook(book);
      return false;
    }
  } catch (const std::bad_alloc&) {
    clearBook(book);
    return false;
  }
  return parseBookFile(book, bytes);
}

}  // namespace tilivakka
