#pragma once

// The book open for the auditor: what may still be done in the window.

#include <string_view>

namespace tilivakka {

/// What a command that would change the book or its companion is told in the auditor's look.
inline constexpr std::string_view kReviewRefusal = "Kirjanpito on avattu tarkastettavaksi.";

/// True for the commands that only look: opening a book, calculating the balances in memory,
/// the views, the reports, their previews, PDFs and CSV files, the help and quitting. Every
/// other command is refused, whether it writes the book, its companion or only opens an
/// editor that could.
bool allowedInReview(int command);

}  // namespace tilivakka
