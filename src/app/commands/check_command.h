#pragma once

#include <cstdio>
#include <string>

#include "platform/window.h"

namespace tilivakka {

/// `tilivakka --check BOOK`: reads the book, checks its opening balances and calculates it.
/// Gives the exit code: 0 with the calculated chart on output (one tab-separated line per
/// account: number, type, opening debit and credit, closing debit and credit, name in UTF-8),
/// 1 when the check or the calculation refuses, 2 when the file cannot be read. The messages go
/// through console.
int runCheck(const std::string& path, platform::Window& console, std::FILE* output);

}  // namespace tilivakka
