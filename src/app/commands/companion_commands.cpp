/*
 * Writes out two things kept in a book's companion: its change log as tab-separated text and its
 * bank import rules. Both open the companion read-only and go on with whatever could be read,
 * refusing only when there is a message, the companion is to be kept as it is and the wanted part
 * is empty.
 */
#include "app/commands/companion_commands.h"

#include "app/shared/batch_output.h"
#include "app/shared/book_companion.h"
#include "bankimport/import_rules.h"
#include "file/book_file.h"
#include "model/tsv_field.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Converted to UTF-8 first and then made fit for one TSV field, so a stored text cannot break the
// columns.
std::string field(const std::string& windows1252) {
  return tsvField(windows1252ToUtf8(windows1252));
}

}  // namespace

int runHistory(const std::string& bookPath, platform::Window& console, std::FILE* out) {
  Book book;
  std::string sha256;
  // The SHA-256 comes from the same read as the book, and readCompanion gets both.
  if (const BookFileRead read = readBookFile(book, bookPath, FileReading::Mapped, &sha256); !read) {
    platform::showRefusal(console, read.refusal());
    return 2;
  }
  CompanionSession companion;
  const std::optional<Message> message =
      readCompanion(companion, book, bookPath, sha256, changeStampNow(), CompanionAccess::ReadOnly);
  // A newer version's companion is still read; one that cannot be is no log at all.
  if (message && companion.contents.log.empty() && companion.keepAsItIs) {
    platform::showRefusal(console, *message);
    return 2;
  }
  std::string text = std::string("aika\tkäyttäjä\tlaji\tkohde\tennen\tjälkeen\n"_w);
  text = windows1252ToUtf8(text);
  for (const ChangeLogEntry& entry : companion.contents.log) {
    text += changeTimeText(entry.time) + '\t' + field(entry.user) + '\t' +
            field(std::string(changeKindText(entry.kind))) + '\t' + field(entry.subject) + '\t' +
            field(entry.before) + '\t' + field(entry.after) + '\n';
  }
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fflush(out) == 0 ? 0 : 1;
}

int runExportRules(const std::string& bookPath, const std::string& output,
                   platform::Window& console) {
  // Only the companion is wanted; the book's receipts are matched for nothing.
  CompanionSession companion;
  const std::optional<Message> message =
      readCompanion(companion, Book{}, bookPath, {}, changeStampNow(), CompanionAccess::ReadOnly);
  // With rules text at hand a message is not shown and the rules are still written.
  if (message && companion.keepAsItIs && companion.contents.rulesText.empty()) {
    platform::showRefusal(console, *message);
    return 2;
  }
  std::string text = companion.contents.rulesText;
  // A companion without rules gives the text of a default ImportRules, so the output is still in
  // the rules' own form.
  if (text.empty()) text = formatImportRules(ImportRules{});
  if (!writeBatchOutput(output, text)) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  return 0;
}

}  // namespace tilivakka
