/*
 * Links documents to a book's receipts, removes such links and lists them, from the command line.
 * Each command first reads the book, and a failure there ends it with the code the reading gave.
 * Attaching and detaching then turn the receipt's number into a slot, open the companion store and
 * change the links there, while the listing walks the slots and only reads. Refusals are shown on
 * the console, and the exit code tells the caller how the command ended.
 */
#include "app/commands/attachment_commands.h"

#include "app/shared/book_companion.h"
#include "app/shared/document_companion.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "model/tsv_field.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The request could not be carried out, for example because the book has no receipt of that
// number.
constexpr int kExitRefused = 1;
// The companion could not be opened as needed, or its records could not be read.
constexpr int kExitUnreadable = 2;

int refuse(platform::Window& console, const Refusal& refusal, int code) {
  platform::showRefusal(console, refusal);
  return code;
}

// Gives the store, or nothing after showing the refusal and setting code. code is left untouched
// on success, so callers read it only when no store came back.
std::optional<CompanionStore> openForDocuments(const std::string& bookPath, CompanionAccess access,
                                               platform::Window& console, int& code) {
  CompanionOpening opening = openCompanion(companionPathOf(bookPath), access, std::time(nullptr));
  // A store that opened read-only passes only if the caller asked for ReadOnly. With ReadWrite or
  // Existing it is refused here, before a change is tried.
  if (opening.store && !opening.store->readOnly()) return std::move(opening.store);
  if (opening.store && access == CompanionAccess::ReadOnly) return std::move(opening.store);
  code = refuse(
      console,
      companionRefusal(opening.message, "Liitetiedostoa ei voi lukea.", companionPathOf(bookPath)),
      kExitUnreadable);
  return std::nullopt;
}

}  // namespace

int runAttach(const AttachmentOptions& options, platform::Window& console) {
  const BookOfDocuments read = readBookOfDocuments(options.bookPath, DocumentAccess::Link);
  if (read.failure) return refuse(console, *read.refusal, read.failure);
  // Slots count from 1, so 0 is free to mean that no receipt has this number. The check comes
  // before the companion is opened for writing, so a mistyped number never reaches it.
  const int slot = slotOfReceiptNumber(read.book, options.receipt);
  if (slot == 0) {
    return refuse(console,
                  {std::string("Kuittia "_w) + std::to_string(options.receipt) + " ei ole.",
                   utf8ToWindows1252Lossy(options.bookPath), MessageIcon::Stop},
                  kExitRefused);
  }
  int code = 0;
  std::optional<CompanionStore> store =
      openForDocuments(options.bookPath, CompanionAccess::ReadWrite, console, code);
  if (!store) return code;
  const Result<AttachOutcome> outcome =
      attachDocuments(*store, documentFolderOf(options.bookPath), receiptOfDocuments(read, slot),
                      options.files, changeStampNow(), nullptr, FileReading::Mapped);
  if (!outcome) return refuse(console, outcome.refusal(), kExitRefused);
  // Documents linked before are only told of, one message each, and the exit code stays 0.
  for (const DocumentRecord& record : outcome.value().alreadyThere) {
    console.messageBox(
        std::string("Tosite on jo liitetty kuittiin "_w) + std::to_string(options.receipt) + ".",
        utf8ToWindows1252Lossy(record.name), platform::MessageIcon::Information,
        platform::MessageButtons::Ok);
  }
  return 0;
}

// Needs at least one entry in options.files; only the first is used, as the name to look for.
int runDetach(const AttachmentOptions& options, platform::Window& console) {
  const BookOfDocuments read = readBookOfDocuments(options.bookPath, DocumentAccess::Look);
  if (read.failure) return refuse(console, *read.refusal, read.failure);
  const int slot = slotOfReceiptNumber(read.book, options.receipt);
  const std::string& name = options.files.front();
  // Built early because two paths end in it: a book with no companion, and a companion with no
  // matching record for the receipt.
  const Refusal noLink{std::string("Kuitilla "_w) + std::to_string(options.receipt) +
                           " ei ole tositetta " + utf8ToWindows1252Lossy(name) + ".",
                       utf8ToWindows1252Lossy(options.bookPath), MessageIcon::Stop};
  if (slot == 0) {
    return refuse(console,
                  {std::string("Kuittia "_w) + std::to_string(options.receipt) + " ei ole.",
                   utf8ToWindows1252Lossy(options.bookPath), MessageIcon::Stop},
                  kExitRefused);
  }
  // Without a companion there can be no link, so the answer is exit code 1 for a missing link, not
  // 2 for an unreadable store.
  if (!companionIsThere(options.bookPath)) {
    return refuse(console, noLink, kExitRefused);
  }
  int code = 0;
  std::optional<CompanionStore> store =
      openForDocuments(options.bookPath, CompanionAccess::Existing, console, code);
  if (!store) return code;
  const Result<DocumentRecords> records = readDocumentRecords(*store);
  if (!records) return refuse(console, records.refusal(), kExitUnreadable);
  const ReceiptOfDocuments receipt = receiptOfDocuments(read, slot);
  for (const DocumentRecord& record : documentsOfReceipt(records.value(), receipt.identity)) {
    // The name must match exactly. The first match is detached and the loop ends there, so one run
    // removes at most one link.
    if (record.name != name) continue;
    const Result<bool> removed = detachDocument(*store, receipt, record, changeStampNow());
    if (!removed) return refuse(console, removed.refusal(), kExitRefused);
    return 0;
  }
  return refuse(console, noLink, kExitRefused);
}

// Gathers the whole table in memory and writes it last, so a refusal on the way leaves output
// without a partial table.
int runAttachments(const std::string& bookPath, platform::Window& console, std::FILE* output) {
  const BookOfDocuments read = readBookOfDocuments(bookPath, DocumentAccess::Look);
  if (read.failure) return refuse(console, *read.refusal, read.failure);
  // The heading as the console shows it, UTF-8.
  std::string out = windows1252ToUtf8("kuitti\tpäivämäärä\tselite\ttosite\tsha256\ttila\n"_w);
  // A book without a companion is no error: the heading alone is written.
  if (companionIsThere(bookPath)) {
    int code = 0;
    std::optional<CompanionStore> store =
        openForDocuments(bookPath, CompanionAccess::ReadOnly, console, code);
    if (!store) return code;
    const Result<DocumentRecords> records = readDocumentRecords(*store);
    if (!records) return refuse(console, records.refusal(), kExitUnreadable);
    const std::string folder = documentFolderOf(bookPath);
    // The free texts, the receipt's and the document's name, go through tsvField. The state is
    // worked out for each line from the folder and the recorded SHA-256.
    const auto line = [&](int number, const std::string& date, const std::string& text,
                          const DocumentRecord& record) {
      out += std::to_string(number) + '\t' + date + '\t' + tsvField(text) + '\t' +
             tsvField(record.name) + '\t' + record.sha256 + '\t' +
             std::string(documentStateWord(documentFileState(folder, record.sha256))) + '\n';
    };
    for (int slot = 1; slot <= read.book.receiptCount(); ++slot) {
      const Kirjaus& receipt = read.book.receipts[slot];
      // Slots start at 1 but identities at 0: slot 1 has identities[0].
      const std::int64_t identity = read.identities[static_cast<std::size_t>(slot - 1)];
      for (const DocumentRecord& record : documentsOfReceipt(records.value(), identity)) {
        line(receipt.receiptNumber, formatDate(receipt.date),
             windows1252ToUtf8(receipt.text.view()), record);
      }
    }
    // Records are weighed against the identities of the whole book, so this comes after the
    // receipts; the lines carry number 0 and an empty date and text.
    for (const DocumentRecord& record : looseDocuments(records.value(), read.identities)) {
      line(0, "", "", record);
    }
  }
  std::fwrite(out.data(), 1, out.size(), output);
  return std::fflush(output) == 0 ? 0 : 1;
}

}  // namespace tilivakka
