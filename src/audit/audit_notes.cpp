/*
 * Turns the auditor's notes into tab-separated text and back, and looks up and replaces single
 * notes in the list. Reading is strict: one line that does not fit refuses the whole text.
 * Comments are flattened and cut both when a note is set and when the text is written, so a
 * comment cannot break the line format that the reader expects.
 */
#include "audit/audit_notes.h"

#include <algorithm>
#include <charconv>

namespace tilivakka {

namespace {

constexpr std::string_view kFirstLine = "Tilivakka-tarkastus 1";
constexpr std::string_view kChecked = "Tarkastettu";

// Empty fields are kept: "a", two tabs and "b" give three parts. The parts are views into line and
// last no longer than its text.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t tab = line.find('\t');
    parts.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return parts;
    line.remove_prefix(tab + 1);
  }
}

std::optional<AuditNote> noteOf(std::string_view line) {
  const std::vector<std::string_view> parts = fields(line);
  // The third tab is required even when the comment is empty, and a tab inside a comment would
  // make a fifth field.
  if (parts.size() != 4 || parts[3].size() > kAuditCommentLength) return std::nullopt;
  AuditNote note;
  const auto [end, error] =
      std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), note.receiptNumber);
  // The whole field must be a number: "12a" stops early and is refused.
  if (error != std::errc{} || end != parts[0].data() + parts[0].size() || note.receiptNumber < 1) {
    return std::nullopt;
  }
  const std::optional<PackedDate> date = parseDate(parts[1]);
  // Formatting the date back accepts only the spelling that auditNotesText writes.
  if (!date || formatDate(*date) != parts[1]) return std::nullopt;
  note.date = *date;
  if (parts[2] != kChecked && parts[2] != "-") return std::nullopt;
  note.checked = parts[2] == kChecked;
  note.comment = std::string(parts[3]);
  return note;
}

std::string oneLine(std::string comment) {
  for (char& c : comment) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  // Windows-1252 has one byte to a character, so the cut cannot split one.
  if (comment.size() > kAuditCommentLength) comment.resize(kAuditCommentLength);
  return comment;
}

}  // namespace

std::string auditNotesPathOf(const std::string& bookPath) {
  const std::size_t slash = bookPath.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = bookPath.find_last_of('.');
  // A dot in a folder name or at the start of the file name begins no extension: "a.b/kassa"
  // becomes "a.b/kassa.tarkastus".
  if (dot == std::string::npos || dot <= nameStart) dot = bookPath.size();
  return bookPath.substr(0, dot) + ".tarkastus";
}

std::optional<std::vector<AuditNote>> parseAuditNotes(std::string_view text, int* lineOut) {
  std::vector<AuditNote> notes;
  int number = 0;
  bool first = true;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      if (line == kFirstLine) continue;
    } else if (line.empty()) {
      // Blank lines are allowed after the first line, but they are counted, so lineOut matches the
      // line in the file.
      continue;
    } else if (std::optional<AuditNote> note = noteOf(line)) {
      notes.push_back(std::move(*note));
      continue;
    }
    if (lineOut != nullptr) *lineOut = number;
    return std::nullopt;
  }
  if (first) {
    if (lineOut != nullptr) *lineOut = 1;
    return std::nullopt;
  }
  return notes;
}

std::string auditNotesText(const std::vector<AuditNote>& notes) {
  std::string text(kFirstLine);
  text += '\n';
  for (const AuditNote& note : notes) {
    const std::string comment = oneLine(note.comment);
    if (!note.checked && comment.empty()) continue;
    text += std::to_string(note.receiptNumber) + '\t' + formatDate(note.date) + '\t' +
            std::string(note.checked ? kChecked : "-") + '\t' + comment + '\n';
  }
  return text;
}

const AuditNote* findAuditNote(const std::vector<AuditNote>& notes, int number, PackedDate date) {
  const auto found = std::find_if(notes.begin(), notes.end(), [&](const AuditNote& note) {
    return note.receiptNumber == number && note.date == date;
  });
  // Points into notes, so it does not outlast a setAuditNote on the same list.
  return found == notes.end() ? nullptr : &*found;
}

void setAuditNote(std::vector<AuditNote>& notes, AuditNote note) {
  // Cleaned before the test for emptiness below and before it is stored.
  note.comment = oneLine(std::move(note.comment));
  std::erase_if(notes, [&](const AuditNote& old) {
    return old.receiptNumber == note.receiptNumber && old.date == note.date;
  });
  // The old note is already erased here, so returning is how a note is removed.
  if (!note.checked && note.comment.empty()) return;
  notes.push_back(std::move(note));
  std::sort(notes.begin(), notes.end(), [](const AuditNote& a, const AuditNote& b) {
    return a.receiptNumber != b.receiptNumber ? a.receiptNumber < b.receiptNumber : a.date < b.date;
  });
}

}  // namespace tilivakka
