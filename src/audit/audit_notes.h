#pragma once

// The auditor's own notes on the receipts, kept in a file of the auditor's beside the book
// ("kassa.tarkastus" for "kassa.tvk"), never in the treasurer's files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/packed_date.h"

namespace tilivakka {

/// The longest comment, in bytes (Windows-1252).
inline constexpr std::size_t kAuditCommentLength = 200;
/// The largest notes file read: far more notes than any book has receipts.
inline constexpr std::size_t kLargestAuditNotesBytes = 4u << 20;

/// One receipt's note, the receipt named by its number and date (a number may be given twice).
struct AuditNote {
  int receiptNumber = 0;
  PackedDate date = 0;
  bool checked = false;  // "Tarkastettu"
  std::string comment;   // Windows-1252, one line

  bool operator==(const AuditNote&) const = default;
};

/// "NAME.tarkastus" in the folder of bookPath.
std::string auditNotesPathOf(const std::string& bookPath);

/// The notes as the file holds them: a first line of its own, then a line a receipt of number,
/// date, "Tarkastettu" or "-", and the comment, separated by tabs. None when the text is not such
/// a file; lineOut then tells the first line that is not.
std::optional<std::vector<AuditNote>> parseAuditNotes(std::string_view text, int* lineOut);

/// The file's text of notes; a comment's tabs and line breaks become blanks and it is cut to
/// kAuditCommentLength. A note neither checked nor commented is left out.
std::string auditNotesText(const std::vector<AuditNote>& notes);

/// The note of the receipt numbered number of date, or none.
const AuditNote* findAuditNote(const std::vector<AuditNote>& notes, int number, PackedDate date);

/// Sets the receipt's note in notes: a new one, a changed one, or none when it is neither
/// checked nor commented.
void setAuditNote(std::vector<AuditNote>& notes, AuditNote note);

}  // namespace tilivakka
