#pragma once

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
};

/// Reads the book at path, checks its opening balances and calculates it. The caller tells the
/// user of a refusal, and of the calculation's success (calculationDoneMessage) with the book.
/// how: the batch commands map the file (file/atomic_file.h says why only they).
CalculatedBook readCalculatedBook(const std::string& path, FileReading how = FileReading::Copied);

}  // namespace tilivakka
