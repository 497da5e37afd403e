#pragma once

#include <optional>
#include <string>

#include "file/atomic_file.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// A book read from its file and calculated as "Laske" does, or why a batch command stops
/// before its own work and the exit code it stops with.
struct CalculatedBook {
  Result<Book> book;
  int exitCode = 0;  // 0 with the book; 2 when the file cannot be read, 1 when the check of the
                     // opening balances or the calculation refuses
  std::string readFailure;  // with exit code 2: the file's name and the reader's reason
                            // (read_failure_text.h); empty otherwise
};

/// The book that a command of the window which calculates for itself works on, after what the
/// command needs (CommandNeeds) but the balances: the book itself when its balances are
/// calculated, else copy, made the book calculated as "Laske" would calculate it, so that the
/// book's figures and flags stay as they are. The refusal of the guard, of the check of the
/// opening balances or of the calculation otherwise.
Result<const Book*> calculatedForCommand(const Book& book, unsigned needs,
                                         std::optional<Book>& copy);

/// The refusal as a batch command prints it: a file that cannot be read gets its name and the
/// reader's reason on the line after the message.
Refusal batchRefusal(const CalculatedBook& calculated);

/// Reads the book at path, checks its opening balances and calculates it. The caller tells the
/// user of a refusal, and of the calculation's success (calculationDoneMessage) with the book.
/// how: the batch commands map the file (file/atomic_file.h says why only they).
CalculatedBook readCalculatedBook(const std::string& path, FileReading how = FileReading::Copied);

}  // namespace tilivakka
