#pragma once

// The invariants the book file reader keeps for any bytes at all, shared by the fuzzers and the
// replay of their seed corpus in the test suite.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilivakka {

/// What the reader got wrong on these bytes, or an empty text when it kept every invariant: a
/// failed read leaves a new book; a successful one touches neither the flags nor the file name,
/// and its book survives a save and reload (write, read, write) with the same bytes, apart from
/// the empty posting lines that a save drops by design.
std::string readBookFileProblem(std::string_view bytes);

/// Prints the problem to stderr and aborts when readBookFileProblem finds one.
void checkReadBookFile(const std::uint8_t* data, std::size_t size);

/// Where the reader's fast path and its reading number by number part on these bytes, or an
/// empty text when they agree: the same result (done, or the same line, field and reason) and
/// the same book, field by field.
std::string readersDisagreement(std::string_view bytes);

/// Prints the disagreement to stderr and aborts when readersDisagreement finds one.
void checkReadersAgree(const std::uint8_t* data, std::size_t size);

}  // namespace tilivakka
