#pragma once

// The reader's fast path. A line as the writer leaves it is read by the positions of its
// fields. Where the bytes are laid out so, those positions give exactly what reading number by
// number would; any other layout, and any value that does not fit, is left to the reading number
// by number. This matters because reading a few hundred thousand numbers one byte at a time
// costs a mispredicted branch at the end of nearly every blank and every number; and it is all
// inline, since a call per field would cost a good part of what the fast path saves.

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <string_view>

#include "file/book_file_scanner.h"
#include "model/book.h"
#include "model/money.h"

namespace tilivakka {

namespace laid_out {

// Which of 32 bytes from a position are blanks, digits and minus signs, one bit each.
struct LaidOutLine {
  bool valid = false;    // the fields are followed by the line's end (posting lines)
  bool laidOut = false;  // there were 32 bytes to look at
  std::uint32_t blanks = 0, digits = 0, minus = 0;
  std::size_t start = 0;  // the position of the bits' first byte
  std::size_t next = 0;   // where the next line begins (posting lines)
};

[[gnu::always_inline]] inline LaidOutLine laidOut(std::string_view bytes, std::size_t start,
                                                  std::size_t width) {
  LaidOutLine line;
#if defined(__SSE2__)
  if (std::endian::native != std::endian::little || start > bytes.size() ||
      bytes.size() - start < 32) {
    return line;
  }
  const char* at = bytes.data() + start;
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
  (void)bytes;
  (void)start;
  (void)width;
#endif
  return line;
}

// A right-aligned field at [offset, offset + width): blanks, an optional minus, digits to its
// last byte; a field at offset 0 follows no field of the line.
[[gnu::always_inline]] inline bool field(std::string_view bytes, const LaidOutLine& line,
                                         unsigned offset, unsigned width, std::int64_t& value) {
  const std::uint32_t mask = (1u << width) - 1;
  const std::uint32_t blanks = (line.blanks >> offset) & mask;
  const auto leading = static_cast<unsigned>(std::countr_one(blanks));
  if (leading >= width) return false;
  const unsigned sign = (line.minus >> (offset + leading)) & 1;
  const unsigned first = leading + sign;
  if (first >= width || ((line.digits >> offset) & mask) != (mask & ~((1u << first) - 1))) {
    return false;
  }
  // Digits straight after the digits of the field before are one number to a reading number by
  // number, not two.
  if (first == 0 && offset > 0 && ((line.digits >> (offset - 1)) & 1) != 0) return false;
  // The field's last eight bytes hold its digits at their top; the bytes below are masked.
  const std::size_t end = line.start + offset + width;
  const unsigned count = width - first;
  std::int64_t magnitude = 0;
  if (count <= 8 && end >= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + end - 8, sizeof word);
    word &= ~std::uint64_t{0} << (8 * (8 - count));
    word = ((word & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    magnitude = static_cast<std::int64_t>(((word & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
  } else {
    for (std::size_t i = end - count; i < end; ++i) magnitude = magnitude * 10 + (bytes[i] - '0');
  }
  value = sign != 0 ? -magnitude : magnitude;
  return true;
}

}  // namespace laid_out

/// The three numbers after a posting line's slot digit: widths 6, 12 and 12, then the line end.
/// False, with the scanner where it was, for any other layout or a value beyond its field; the
/// fields may then hold part of what was read.
[[gnu::always_inline]] inline bool readLaidOutPostingLine(Scanner& in, std::int16_t& account,
                                                          Money& debit, Money& credit) {
  const std::string_view bytes = in.bytes();
  const laid_out::LaidOutLine line = laid_out::laidOut(bytes, in.position(), 30);
  if (!line.valid) return false;
  std::int64_t values[3];
  if (!laid_out::field(bytes, line, 0, 6, values[0]) ||
      !laid_out::field(bytes, line, 6, 12, values[1]) ||
      !laid_out::field(bytes, line, 18, 12, values[2])) {
    return false;
  }
  if (!storeIfFits(values[0], account) || !storeIfFits(values[1], debit) ||
      !storeIfFits(values[2], credit)) {
    return false;
  }
  in.moveTo(line.next);
  return true;
}

/// A receipt's header line as written: the line end before it, a blank, entry and receipt
/// numbers of width 6, the date of width 7, " 1 " and the text. False, with the scanner where it
/// was, for any other layout or a value beyond its field; the receipt may then hold part of what
/// was read.
[[gnu::always_inline]] inline bool readLaidOutReceiptHeader(Scanner& in, Kirjaus& receipt) {
  const std::string_view bytes = in.bytes();
  std::size_t start = in.position();
  if (start < bytes.size() && bytes[start] == '\r') ++start;
  if (start >= bytes.size() || bytes[start] != '\n') return false;
  ++start;
  const laid_out::LaidOutLine line = laid_out::laidOut(bytes, start, 23);
  if (!line.laidOut || (line.blanks & 1) == 0 || bytes[start + 20] != ' ' ||
      bytes[start + 21] != '1' || bytes[start + 22] != ' ') {
    return false;
  }
  std::int64_t values[3];
  if (!laid_out::field(bytes, line, 1, 6, values[0]) ||
      !laid_out::field(bytes, line, 7, 6, values[1]) ||
      !laid_out::field(bytes, line, 13, 7, values[2])) {
    return false;
  }
  std::int16_t date = 0;
  if (!storeIfFits(values[0], receipt.entryNumber) ||
      !storeIfFits(values[1], receipt.receiptNumber) || !storeIfFits(values[2], date)) {
    return false;
  }
  receipt.date = static_cast<PackedDate>(date);
  receipt.kind = 1;
  in.moveTo(start + 23);
  receipt.text = in.textAfterBlanks();
  return true;
}

}  // namespace tilivakka
