/*
 * Builds the file names and picks the folders that save dialogs propose. The name starts from the
 * book's file or, for an untitled book, from its association's name reduced to plain letters,
 * digits and hyphens; a report's name or the period's years follow. Nothing here creates a file or
 * changes the program's state.
 */
#include "app/menus/export_names.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/menus/file_commands.h"
#include "file/path_names.h"
#include "file/utf8_path.h"
#include "model/packed_date.h"

namespace tilivakka {

namespace {

// The Windows-1252 letters that stand for themselves or for a plain one in a file's name.
char fileNameLetter(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c >= '0' && c <= '9') return static_cast<char>(c);
  switch (c) {
    case 0xE4:  // ä
    case 0xC4:  // Ä
    case 0xE5:  // å
    case 0xC5:  // Å
      return 'a';
    case 0xF6:  // ö
    case 0xD6:  // Ö
      return 'o';
    default:
      // Zero marks a character with no letter of its own, which fileSafeName turns into a
      // separator.
      return 0;
  }
}

bool endsWithBookSuffix(std::string_view name) {
  constexpr std::string_view kSuffix = ".tvk";
  // A file called just ".tvk" does not count, so cutting the suffix never leaves an empty name.
  if (name.size() <= kSuffix.size()) return false;
  const std::string_view end = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] + 32) : end[i];
    if (c != kSuffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string fileSafeName(std::string_view windows1252) {
  std::string name;
  bool separatorDue = false;
  for (const char c : windows1252) {
    const char letter = fileNameLetter(static_cast<unsigned char>(c));
    if (letter == 0) {
      // The hyphen is only noted here and written before the next letter, so "A & B" gives "a-b"
      // and a trailing run leaves nothing.
      separatorDue = !name.empty();
      continue;
    }
    if (separatorDue) name += '-';
    separatorDue = false;
    name += letter;
  }
  return name.empty() ? "kirjanpito" : name;
}

std::string exportBaseName(const Book& book) {
  if (book.untitled) return fileSafeName(book.info.associationName.view());
  std::string name = fileNameOf(book.filePath);
  if (endsWithBookSuffix(name)) name.resize(name.size() - 4);
  return name;
}

std::string exportFileName(const Book& book, std::string_view report, std::string_view suffix) {
  std::string name = exportBaseName(book);
  name += '-';
  name += report;
  name += '.';
  name += suffix;
  return name;
}

std::string newBookFileName(const BookInfo& info, BookFileContent content) {
  std::string name = fileSafeName(info.associationName.view());
  const std::optional<PackedDate> start = parseDate(info.periodStart.view());
  const std::optional<PackedDate> end = parseDate(info.periodEnd.view());
  std::vector<int> years;
  // An end in the same year adds nothing: 2026 and 2026 give one year, 2026 and 2027 give both. A
  // text that is no date is skipped.
  for (const auto& date : {start, end}) {
    if (date && (years.empty() || years.back() != dateYear(*date)))
      years.push_back(dateYear(*date));
  }
  for (const int year : years) name += "-" + std::to_string(year);
  if (content == BookFileContent::ChartOfAccounts) name += "-tilikartta";
  return name + ".tvk";
}

std::string bookFolder(const ProgramState& state) {
  if (!state.book.untitled) return folderOf(state.book.filePath);
  return fileDialogFolder(state);
}

// The error code keeps a folder that cannot be examined from throwing; it counts as gone.
std::string exportFolder(const ProgramState& state, const std::string& lastExportFolder) {
  std::error_code error;
  if (!lastExportFolder.empty() &&
      std::filesystem::is_directory(pathOfUtf8(lastExportFolder), error)) {
    return lastExportFolder;
  }
  return bookFolder(state);
}

std::string printToFilePath(const ProgramState& state, std::string_view report) {
  return pathInFolder(bookFolder(state), exportFileName(state.book, report, "pdf"));
}

}  // namespace tilivakka
