#pragma once

#include <string>

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// Where the shipped charts of accounts are: "mallit" beside the program in the build tree,
/// else the installed share/tilivakka/mallit beside the program's bin folder; empty when
/// neither is there.
std::string templateFolder(const std::string& programDirectory);

/// The book that a template file starts: its association name, period texts and chart with the
/// opening balances it holds, no receipts; untitled and not modified, as a new book is.
/// Refused as the book file's reader refuses.
Result<Book> bookFromTemplate(const std::string& path);

}  // namespace tilivakka
