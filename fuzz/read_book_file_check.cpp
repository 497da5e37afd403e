/*
 * Checks the book file reader by running it and comparing the resulting books field by field, with
 * the differences collected as text. Two entry points return that text, empty when there is no
 * problem: one parses the same bytes in both line modes, the other parses, formats, parses and
 * formats again, stopping at the first stage that fails. The two check functions turn a non-empty
 * text into a message on stderr and an abort. No state outlives a call, so each input is judged on
 * its own.
 */
#include "read_book_file_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "file/book_file.h"
#include "model/book.h"

namespace tilivakka {

namespace {

// File bytes are mostly Windows-1252 and line ends; a report must show them unambiguously.
std::string quoted(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : bytes) {
    // A byte outside printable ASCII becomes two hex digits: 0xe4 has the high half 14 and the low
    // half 4, giving \xe4. The cast matters, since a negative char would index before the start of
    // kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      // Escaped so that a backslash from the file cannot pass for the start of an escape made
      // here.
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out + "\"";
}

// Being no template, this overload wins over the integral one for bool, so a flag prints as a word
// and not as 1 or 0.
std::string shown(bool value) {
  return value ? "true" : "false";
}
std::string shown(const std::string& value) {
  return quoted(value);
}
template <std::size_t Capacity>
std::string shown(const FixedText<Capacity>& value) {
  return quoted(value.view());
}
template <typename Number>
requires std::is_integral_v<Number> std::string shown(Number value) {
  return std::to_string(value);
}

// One line per field that differs, so a report names every broken field at once.
class Differences {
 public:
  // Both values share one deduced type, so a caller comparing with a constant must spell out its
  // type, as in Money{0}. Equal values add nothing, which lets an empty text stand for agreement.
  template <typename Value>
  void expect(const std::string& field, const Value& actual, const Value& expected) {
    if (actual == expected) return;
    text_ += field + " is " + shown(actual) + ", expected " + shown(expected) + "\n";
  }
  void add(const std::string& problem) { text_ += problem + "\n"; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Compares the working counters along with the stored fields, so a reading mode that left a stale
// counter behind would show up.
void expectSameAccount(Differences& out, const std::string& where, const Tili& actual,
                       const Tili& expected) {
  out.expect(where + ".number", actual.number, expected.number);
  out.expect(where + ".name", actual.name, expected.name);
  out.expect(where + ".type", actual.type, expected.type);
  out.expect(where + ".postingCount", actual.postingCount, expected.postingCount);
  out.expect(where + ".openingDebit", actual.openingDebit, expected.openingDebit);
  out.expect(where + ".openingCredit", actual.openingCredit, expected.openingCredit);
  out.expect(where + ".balanceDebit", actual.balanceDebit, expected.balanceDebit);
  out.expect(where + ".balanceCredit", actual.balanceCredit, expected.balanceCredit);
  out.expect(where + ".rangeStart", actual.rangeStart, expected.rangeStart);
  out.expect(where + ".rangeEnd", actual.rangeEnd, expected.rangeEnd);
}

void expectSameReceipt(Differences& out, const std::string& where, const Kirjaus& actual,
                       const Kirjaus& expected) {
  out.expect(where + ".entryNumber", actual.entryNumber, expected.entryNumber);
  out.expect(where + ".receiptNumber", actual.receiptNumber, expected.receiptNumber);
  out.expect(where + ".date", actual.date, expected.date);
  out.expect(where + ".kind", actual.kind, expected.kind);
  out.expect(where + ".ledgerLinesLeft", actual.ledgerLinesLeft, expected.ledgerLinesLeft);
  out.expect(where + ".text", actual.text, expected.text);
  // Every slot is compared, used or not, so leftovers in an empty posting line count as a
  // difference too.
  for (int k = 0; k < kPostingLines; ++k) {
    const std::string line = where + ".line[" + std::to_string(k) + "]";
    out.expect(line + ".account", actual.account[k], expected.account[k]);
    out.expect(line + ".debit", actual.debit[k], expected.debit[k]);
    out.expect(line + ".credit", actual.credit[k], expected.credit[k]);
  }
}

// What the reader leaves to its caller, so even a successful read keeps it as it was.
void expectCallersStateUntouched(Differences& out, const Book& book) {
  // A default-constructed book is the yardstick, so a changed default in Book needs no change
  // here.
  const Book fresh;
  out.expect("modified", book.modified, fresh.modified);
  out.expect("balancesCalculated", book.balancesCalculated, fresh.balancesCalculated);
  out.expect("untitled", book.untitled, fresh.untitled);
  out.expect("filePath", book.filePath, fresh.filePath);
  out.expect("fileTitle", book.fileTitle, fresh.fileTitle);
}

// Records are judged by their counts alone; a record left in storage beyond the count would not be
// reported.
void expectCleared(Differences& out, const Book& book) {
  const Book fresh;
  out.expect("accountCount", book.accountCount(), fresh.accountCount());
  out.expect("receiptCount", book.receiptCount(), fresh.receiptCount());
  out.expect("associationName", book.info.associationName, fresh.info.associationName);
  out.expect("periodStart", book.info.periodStart, fresh.info.periodStart);
  out.expect("periodEnd", book.info.periodEnd, fresh.info.periodEnd);
  expectCallersStateUntouched(out, book);
}

// The working counters are not in the file: every record read must start them from zero.
void expectWorkingCountersZero(Differences& out, const Book& book) {
  // Slots are numbered from 1, so the loops run up to and including the count.
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    const std::string where = "account " + std::to_string(i);
    out.expect(where + ".postingCount", account.postingCount, std::int16_t{0});
    out.expect(where + ".balanceDebit", account.balanceDebit, Money{0});
    out.expect(where + ".balanceCredit", account.balanceCredit, Money{0});
  }
  for (int i = 1; i <= book.receiptCount(); ++i) {
    out.expect("receipt " + std::to_string(i) + ".ledgerLinesLeft",
               book.receipts[i].ledgerLinesLeft, std::int16_t{0});
  }
}

// A sum account's figures are worked out from its range, so a save stores no opening amounts.
void expectSumAccountsWithoutOpening(Differences& out, const Book& book) {
  // Holds for a book that has been through a save, the step that drops the amounts. That is why
  // readBookFileProblem calls this on the reread book and not on the first one.
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (!account.hasType(AccountType::Sum)) continue;
    const std::string where = "reread sum account " + std::to_string(i);
    out.expect(where + ".openingDebit", account.openingDebit, Money{0});
    out.expect(where + ".openingCredit", account.openingCredit, Money{0});
  }
}

// A save writes only the posting lines with an account and a reload fills the slots from the
// first, so a line with account 0 vanishes and the lines after it move up.
Book withoutEmptyPostingLines(Book book) {
  for (int i = 1; i <= book.receiptCount(); ++i) {
    Kirjaus& receipt = book.receipts[i];
    // Starts as a full copy so that the number, date, text and other fields carry over; only the
    // posting lines are rewritten.
    Kirjaus packed = receipt;
    int next = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] == 0) continue;
      packed.account[next] = receipt.account[k];
      packed.debit[next] = receipt.debit[k];
      packed.credit[next] = receipt.credit[k];
      ++next;
    }
    // Clears the slots after the last line kept. With accounts 1910, 0 and 3000 the packed lines
    // begin 1910, 3000, and without this step the old 3000 would also stay in the third slot.
    for (; next < kPostingLines; ++next) {
      packed.account[next] = 0;
      packed.debit[next] = 0;
      packed.credit[next] = 0;
    }
    receipt = packed;
  }
  return book;
}

// Returns the line at offset with its line feed and moves offset past it: for "ab\ncd" the calls
// give "ab\n", then "cd", then an empty text from there on. Keeping the line feed makes a missing
// final one count as a difference.
std::string_view lineAt(std::string_view text, std::size_t& offset) {
  const std::size_t end = text.find('\n', offset);
  const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
  const std::string_view line = text.substr(offset, next - offset);
  offset = next;
  return line;
}

// The first line where two formatted books part, which is all a reader needs to see.
std::string firstDifferentLine(std::string_view actual, std::string_view expected) {
  // The texts must differ, since only a difference ends the loop. When one text is the beginning
  // of the other, the shorter one runs out and gives a shorter or empty line, which stops the loop
  // there.
  std::size_t actualOffset = 0;
  std::size_t expectedOffset = 0;
  for (int number = 1;; ++number) {
    const std::string_view actualLine = lineAt(actual, actualOffset);
    const std::string_view expectedLine = lineAt(expected, expectedOffset);
    if (actualLine != expectedLine) {
      return "line " + std::to_string(number) + " is " + quoted(actualLine) + ", expected " +
             quoted(expectedLine);
    }
  }
}

// Reduces a read to text, so two failures count as the same when their descriptions match.
std::string shown(const BookFileRead& read) {
  return read ? "done" : describe(read.error());
}

void expectSameBook(Differences& out, const Book& actual, const Book& expected) {
  out.expect("associationName", actual.info.associationName, expected.info.associationName);
  out.expect("periodStart", actual.info.periodStart, expected.info.periodStart);
  out.expect("periodEnd", actual.info.periodEnd, expected.info.periodEnd);
  out.expect("accountCount", actual.accountCount(), expected.accountCount());
  out.expect("receiptCount", actual.receiptCount(), expected.receiptCount());
  // The smaller count bounds the loop, so no slot beyond the shorter book is touched; the mismatch
  // itself is already reported by the counts above.
  for (int i = 1; i <= std::min(actual.accountCount(), expected.accountCount()); ++i) {
    expectSameAccount(out, "account " + std::to_string(i), actual.accounts[i],
                      expected.accounts[i]);
  }
  for (int i = 1; i <= std::min(actual.receiptCount(), expected.receiptCount()); ++i) {
    expectSameReceipt(out, "receipt " + std::to_string(i), actual.receipts[i],
                      expected.receipts[i]);
  }
}

}  // namespace

std::string readersDisagreement(std::string_view bytes) {
  Book byPosition;
  Book numberByNumber;
  const BookFileRead fast = parseBookFile(byPosition, bytes, LaidOutLines::ByPosition);
  const BookFileRead general = parseBookFile(numberByNumber, bytes, LaidOutLines::NumberByNumber);
  Differences out;
  out.expect("result", shown(fast), shown(general));
  // Compared even when both reads fail, so what a refusal leaves behind must agree as well.
  expectSameBook(out, byPosition, numberByNumber);
  if (out.text().empty()) return {};
  return "reading laid-out lines by position differs from reading them number by number:\n" +
         out.text();
}

std::string readBookFileProblem(std::string_view bytes) {
  Differences out;
  Book book;
  // A refusal is a valid outcome for arbitrary bytes; it is a problem only if the book was not
  // cleared.
  if (!parseBookFile(book, bytes)) {
    expectCleared(out, book);
    if (!out.text().empty()) return "a failed read left more than a new book:\n" + out.text();
    return {};
  }
  expectCallersStateUntouched(out, book);
  expectWorkingCountersZero(out, book);
  if (!out.text().empty()) return "a successful read left a wrong book:\n" + out.text();

  const std::string written = formatBookFile(book, BookFileContent::WholeBook);
  Book reread;
  // Whatever book the reader accepted, the writer must put it in a form that the reader accepts
  // again.
  if (!parseBookFile(reread, written)) {
    return "the reader refuses what the writer wrote:\n" + quoted(written) + "\n";
  }
  // The collected text is still empty here, because any earlier difference has already ended the
  // function, so the message below covers this stage only.
  expectSumAccountsWithoutOpening(out, reread);
  if (!out.text().empty()) return "a save and reload gave a wrong book:\n" + out.text();
  const std::string rewritten = formatBookFile(reread, BookFileContent::WholeBook);
  // The expected bytes come from the first book with its empty lines packed, so the shift made by
  // a reload is not taken for a change. Comparing bytes covers only what the writer stores, which
  // is why the counters and the caller's state are checked separately above.
  const std::string expected =
      formatBookFile(withoutEmptyPostingLines(book), BookFileContent::WholeBook);
  if (rewritten != expected) {
    return "a save and reload changed the book: " + firstDifferentLine(rewritten, expected) + "\n";
  }
  return {};
}

namespace {

// The abort is what makes a fuzzer report the input as a failure; an empty text lets the run go
// on.
void abortOn(const std::string& problem) {
  if (problem.empty()) return;
  std::fputs(problem.c_str(), stderr);
  std::abort();
}

}  // namespace

void checkReadBookFile(const std::uint8_t* data, std::size_t size) {
  // The size travels with the pointer, so zero bytes inside the input are kept and no terminator
  // is needed.
  abortOn(readBookFileProblem({reinterpret_cast<const char*>(data), size}));
}

void checkReadersAgree(const std::uint8_t* data, std::size_t size) {
  abortOn(readersDisagreement({reinterpret_cast<const char*>(data), size}));
}

}  // namespace tilivakka
