#pragma once

// Reading a book file's bytes the way C's stream conversions do: a number skips any white space
// before it, a text field is the rest of its line. Shared by the reader and its fast path for
// lines laid out as the writer lays them (laid_out_lines.h).

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "file/book_file.h"

namespace tilivakka {

/// Stores value into field when it fits the field's type; false, leaving field as it was, when not.
template <typename Field>
bool storeIfFits(std::int64_t value, Field& field) {
  if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max()) {
    return false;
  }
  field = static_cast<Field>(value);
  return true;
}

class Scanner {
 public:
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  std::string_view bytes() const { return bytes_; }
  /// The offset of the next byte to read.
  std::size_t position() const { return next_; }
  void moveTo(std::size_t position) { next_ = position; }
  std::size_t remaining() const { return bytes_.size() - next_; }

  /// Reads a number after any white space. On failure notes where the number should have been
  /// and why it is not one (see failure()).
  template <typename Field>
  bool readNumber(Field& field) {
    skipWhiteSpace();
    const std::size_t fieldStart = next_;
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
    if (next_ == digitsStart) {
      return fail(fieldStart, fieldStart == bytes_.size() ? BookFileProblem::EndsEarly
                                                          : BookFileProblem::NotANumber);
    }
    if (!storeIfFits(negative ? -value : value, field)) {
      return fail(fieldStart, BookFileProblem::OutOfRange);
    }
    return true;
  }

  // The two below are forced inline: in the reader's loop a call per line costs a good part of
  // what reading the laid-out lines by position saves.

  /// The rest of the current line without its line end; empty at the end of the file.
  [[gnu::always_inline]] std::string_view restOfLine() {
    const std::size_t lineEnd = lineEndFrom(next_);
    const std::size_t textEnd = lineEnd != std::string_view::npos ? lineEnd : bytes_.size();
    std::string_view text = bytes_.substr(next_, textEnd - next_);
    next_ = lineEnd != std::string_view::npos ? lineEnd + 1 : bytes_.size();
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
  }

  /// The text that ends the current line, after the blanks that separate it from the numbers.
  [[gnu::always_inline]] std::string_view textAfterBlanks() {
    while (next_ < bytes_.size() && (bytes_[next_] == ' ' || bytes_[next_] == '\t')) ++next_;
    return restOfLine();
  }

  /// The next character that is not white space, or -1 at the end of the file (noted as a
  /// failure there).
  int nextMark() {
    // Between the lines of a receipt the mark stands right at the start of the line.
    if (next_ < bytes_.size() && !isWhiteSpace(bytes_[next_])) {
      return static_cast<unsigned char>(bytes_[next_++]);
    }
    skipWhiteSpace();
    if (next_ == bytes_.size()) {
      fail(next_, BookFileProblem::EndsEarly);
      return -1;
    }
    return static_cast<unsigned char>(bytes_[next_++]);
  }

  /// Notes a failure of the caller's own at a position; gives false.
  bool fail(std::size_t position, BookFileProblem problem) {
    failedAt_ = position;
    problem_ = problem;
    return false;
  }

  /// Where and why the last failure happened, as in field.
  BookFileError failure(BookFileField field) const {
    return BookFileError{lineAt(failedAt_), field, problem_};
  }

  /// The 1-based line that holds the byte at position; one past the last line at the end.
  int lineAt(std::size_t position) const {
    // Counted only on failure: the reader keeps no line count of its own.
    const std::string_view before = bytes_.substr(0, position);
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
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

  std::string_view bytes_;
  std::size_t next_ = 0;
  std::size_t failedAt_ = 0;
  BookFileProblem problem_ = BookFileProblem::EndsEarly;
};

}  // namespace tilivakka
