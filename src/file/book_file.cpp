#include "file/book_file.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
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
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - next_; }

  template <typename Field>
  bool readNumber(Field& field) {
    skipWhiteSpace();
    bool negative = false;
    if (next_ < bytes_.size() && (bytes_[next_] == '-' || bytes_[next_] == '+')) {
      negative = bytes_[next_++] == '-';
    }
    const std::size_t digitsStart = next_;
    std::int64_t value = 0;
    for (; next_ < bytes_.size() && isDigit(bytes_[next_]); ++next_) {
      // Past any field's range already; stop growing instead of overflowing.
      if (value < kTooLarge) value = value * 10 + (bytes_[next_] - '0');
    }
    if (next_ == digitsStart) return false;
    return store(negative ? -value : value, field);
  }

  /// The rest of the current line without its line end; empty at the end of the file.
  std::string_view restOfLine() {
    const std::size_t lineEnd = lineEndFrom(next_);
    const std::size_t textEnd = lineEnd != std::string_view::npos ? lineEnd : bytes_.size();
    std::string_view text = bytes_.substr(next_, textEnd - next_);
    next_ = lineEnd != std::string_view::npos ? lineEnd + 1 : bytes_.size();
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
  }

  /// The text that ends the current line, after the blanks that separate it from the numbers.
  std::string_view textAfterBlanks() {
    while (next_ < bytes_.size() && (bytes_[next_] == ' ' || bytes_[next_] == '\t')) ++next_;
    return restOfLine();
  }

  /// The next character that is not white space, or -1 at the end of the file.
  int nextMark() {
    // Between the lines of a receipt the mark stands right at the start of the line.
    if (next_ < bytes_.size() && !isWhiteSpace(bytes_[next_])) {
      return static_cast<unsigned char>(bytes_[next_++]);
    }
    skipWhiteSpace();
    if (next_ == bytes_.size()) return -1;
    return static_cast<unsigned char>(bytes_[next_++]);
  }

  // A line as the writer leaves it is read by the positions of its fields. Where the bytes
  // are laid out so, those positions give exactly what reading number by number would; any
  // other layout, and any value that does not fit, is left to the reading number by number.
  // This matters because reading a few hundred thousand numbers one byte at a time costs a
  // mispredicted branch at the end of nearly every blank and every number.

  /// The three numbers after a posting line's slot digit: widths 6, 12 and 12, then the line end.
  bool readLaidOutPostingLine(std::int16_t& account, Money& debit, Money& credit) {
    const LaidOutLine line = laidOut(next_, 30);
    if (!line.valid) return false;
    std::int64_t values[3];
    if (!field(line, 0, 6, values[0]) || !field(line, 6, 12, values[1]) ||
        !field(line, 18, 12, values[2])) {
      return false;
    }
    if (!store(values[0], account) || !store(values[1], debit) || !store(values[2], credit)) {
      return false;
    }
    next_ = line.next;
    return true;
  }

  /// A receipt's header line as written: the line end before it, a blank, entry and receipt
  /// numbers of width 6, the date of width 7, " 1 " and the text.
  bool readLaidOutReceiptHeader(Kirjaus& receipt) {
    std::size_t start = next_;
    if (start < bytes_.size() && bytes_[start] == '\r') ++start;
    if (start >= bytes_.size() || bytes_[start] != '\n') return false;
    ++start;
    const LaidOutLine line = laidOut(start, 23);
    if (!line.laidOut || (line.blanks & 1) == 0 || bytes_[start + 20] != ' ' ||
        bytes_[start + 21] != '1' || bytes_[start + 22] != ' ') {
      return false;
    }
    std::int64_t values[3];
    if (!field(line, 1, 6, values[0]) || !field(line, 7, 6, values[1]) ||
        !field(line, 13, 7, values[2])) {
      return false;
    }
    std::int16_t date = 0;
    if (!store(values[0], receipt.entryNumber) || !store(values[1], receipt.receiptNumber) ||
        !store(values[2], date)) {
      return false;
    }
    receipt.date = static_cast<PackedDate>(date);
    receipt.kind = 1;
    next_ = start + 23;
    receipt.text = textAfterBlanks();
    return true;
  }

 private:
  static constexpr std::int64_t kTooLarge = std::int64_t{1} << 40;

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  // The next line feed from a position, or npos. A text line is short, so looking at sixteen
  // bytes at a time here is cheaper than calling out to a search made for long ones.
  std::size_t lineEndFrom(std::size_t from) const {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; from <= bytes_.size() && bytes_.size() - from >= 16; from += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_.data() + from));
      const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)));
      if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    return bytes_.find('\n', from);
  }

  template <typename Field>
  static bool store(std::int64_t value, Field& field) {
    if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max()) {
      return false;
    }
    field = static_cast<Field>(value);
    return true;
  }

  void skipWhiteSpace() {
    // Blanks that right-align the numbers make up most of a book file: eight at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    while (bytes_.size() - next_ >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes_.data() + next_, sizeof word);
      const std::uint64_t different = word ^ kBlanks;
      if (different == 0) {
        next_ += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        next_ += static_cast<std::size_t>(std::countr_zero(different)) / 8;
      }
      if (!isWhiteSpace(bytes_[next_])) return;
      ++next_;
    }
    while (next_ < bytes_.size() && isWhiteSpace(bytes_[next_])) ++next_;
  }

  // Which of 32 bytes from a position are blanks, digits and minus signs, one bit each.
  struct LaidOutLine {
    bool valid = false;    // the fields are followed by the line's end (posting lines)
    bool laidOut = false;  // there were 32 bytes to look at
    std::uint32_t blanks = 0, digits = 0, minus = 0;
    std::size_t start = 0;  // the position of the bits' first byte
    std::size_t next = 0;   // where the next line begins (posting lines)
  };

  LaidOutLine laidOut(std::size_t start, std::size_t width) const {
    LaidOutLine line;
#if defined(__SSE2__)
    if (std::endian::native != std::endian::little || start > bytes_.size() ||
        bytes_.size() - start < 32) {
      return line;
    }
    const char* at = bytes_.data() + start;
    std::uint32_t masks[3] = {};
    for (int half = 0; half < 2; ++half) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * half));
      const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(chunk, _mm_set1_epi8('9' + 1)));
      const auto shift = static_cast<unsigned>(16 * half);
      masks[0] |=
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' '))))
          << shift;
      masks[1] |= static_cast<std::uint32_t>(_mm_movemask_epi8(digit)) << shift;
      masks[2] |=
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('-'))))
          << shift;
    }
    line.laidOut = true;
    line.blanks = masks[0];
    line.digits = masks[1];
    line.minus = masks[2];
    line.start = start;
    if (at[width] == '\n') {
      line.valid = true;
      line.next = start + width + 1;
    } else if (at[width] == '\r' && at[width + 1] == '\n') {
      line.valid = true;
      line.next = start + width + 2;
    }
#else
    (void)start;
    (void)width;
#endif
    return line;
  }

  // A right-aligned field at [offset, offset + width): blanks, an optional minus, digits to
  // its last byte.
  bool field(const LaidOutLine& line, unsigned offset, unsigned width, std::int64_t& value) const {
    const std::uint32_t mask = (1u << width) - 1;
    const std::uint32_t blanks = (line.blanks >> offset) & mask;
    const auto leading = static_cast<unsigned>(std::countr_one(blanks));
    if (leading >= width) return false;
    const unsigned sign = (line.minus >> (offset + leading)) & 1;
    const unsigned first = leading + sign;
    if (first >= width || ((line.digits >> offset) & mask) != (mask & ~((1u << first) - 1))) {
      return false;
    }
    // The field's last eight bytes hold its digits at their top; the bytes below are masked.
    const std::size_t end = line.start + offset + width;
    const unsigned count = width - first;
    std::int64_t magnitude = 0;
    if (count <= 8 && end >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes_.data() + end - 8, sizeof word);
      word &= ~std::uint64_t{0} << (8 * (8 - count));
      word = ((word & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
      word = ((word & 0x00FF00FF00FF00FF) * 6553601) >> 16;
      magnitude = static_cast<std::int64_t>(((word & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
    } else {
      for (std::size_t i = end - count; i < end; ++i)
        magnitude = magnitude * 10 + (bytes_[i] - '0');
    }
    value = sign != 0 ? -magnitude : magnitude;
    return true;
  }

  std::string_view bytes_;
  std::size_t next_ = 0;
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
  if (!in.readLaidOutReceiptHeader(receipt)) {
    std::int16_t date = 0;
    if (!in.readNumber(receipt.entryNumber) || !in.readNumber(receipt.receiptNumber) ||
        !in.readNumber(date) || !in.readNumber(receipt.kind)) {
      return false;
    }
    receipt.date = static_cast<PackedDate>(date);
    receipt.text = in.textAfterBlanks();
  }
  // The slot digit is not examined: lines fill the slots in the order they stand.
  for (int line = 0;; ++line) {
    const int mark = in.nextMark();
    if (mark == '#') return true;
    if (mark < 0 || line == kPostingLines) return false;
    if (in.readLaidOutPostingLine(receipt.account[line], receipt.debit[line],
                                  receipt.credit[line])) {
      continue;
    }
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
  book.accounts.reserve(std::min<std::size_t>(static_cast<std::size_t>(accountCount),
                                              in.remaining() / kSmallestAccountLine + 1));
  for (int i = 1; i <= accountCount; ++i) {
    Tili& account = book.accounts.append();
    if (!readAccount(in, account)) return false;
  }

  std::int16_t receiptCount = 0;
  if (!in.readNumber(receiptCount) || receiptCount < 0) return false;
  book.receipts.reserve(std::min<std::size_t>(static_cast<std::size_t>(receiptCount),
                                              in.remaining() / kSmallestReceiptBlock + 1));
  for (int i = 1; i <= receiptCount; ++i) {
    Kirjaus& receipt = book.receipts.append(static_cast<std::int16_t>(i));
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
    book.accounts.clear();
    book.receipts.clear();
    ok = parseInto(book, bytes);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) clearBook(book);
  return ok;
}

bool writeBookFile(const Book& book, const std::string& path, BookFileContent content,
                   Durability durability) {
  try {
    return replaceFileAtomically(path, formatBookFile(book, content), SpecialTarget::Refuse,
                                 durability);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool readBookFile(Book& book, const std::string& path) {
  FileBytes bytes;
  try {
    if (!readWholeFile(path, bytes, kLargestBookFileBytes)) {
      clearBook(book);
      return false;
    }
  } catch (const std::bad_alloc&) {
    clearBook(book);
    return false;
  }
  return parseBookFile(book, bytes.view());
}

}  // namespace tilivakka
