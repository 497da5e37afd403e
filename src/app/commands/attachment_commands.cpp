#include "app/commands/attachment_commands.h"

#include "app/shared/document_companion.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "file/book_file.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUnreadable = 2;

int refuse(platform::Window& console, const Refusal& refusal, int code) {
  platform::showRefusal(console, refusal);
  return code;
}

Refusal noReceipt(int number, const std::string& bookPath) {
  return {std::string("Kuittia "_w) + std::to_string(number) + " ei ole.",
          utf8ToWindows1252Lossy(bookPath), MessageIcon::Stop};
}

// A field of a TSV line: its tabs and line breaks would start another field or line.
std::string field(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// The book, its receipt's slot and the companion, for --attach and --detach.
struct ReceiptInCompanion {
  Book book;
  int slot = 0;
  std::optional<CompanionStore> store;
  std::int64_t identity = 0;
};

int openReceipt(const AttachmentOptions& options, platform::Window& console,
                ReceiptInCompanion& opened, CompanionAccess access) {
  if (const BookFileRead read = readBookFile(opened.book, options.bookPath, FileReading::Mapped);
      !read) {
    return refuse(console, read.refusal(), kExitUnreadable);
  }
  opened.slot = slotOfReceiptNumber(opened.book, options.receipt);
  if (opened.slot == 0) {
    return refuse(console, noReceipt(options.receipt, options.bookPath), kExitRefused);
  }
  const std::string companion = companionPathOf(options.bookPath);
  CompanionOpening opening = openCompanion(companion, access, std::time(nullptr));
  if (!opening.store) {
    if (opening.status == CompanionStatus::Missing) {
      return refuse(console,
                    {std::string("Kuitilla ei ole tositteita."_w),
                     utf8ToWindows1252Lossy(options.bookPath), MessageIcon::Stop},
                    kExitRefused);
    }
    return refuse(
        console,
        opening.message.value_or(Refusal{std::string("Liitetiedostoa ei voi lukea."_w),
                                         utf8ToWindows1252Lossy(companion), MessageIcon::Stop}),
        kExitUnreadable);
  }
  opened.store = std::move(opening.store);
  const Result<std::vector<std::int64_t>> identities =
      receiptIdentitiesOf(*opened.store, opened.book);
  if (!identities) return refuse(console, identities.refusal(), kExitRefused);
  opened.identity = identities.value()[static_cast<std::size_t>(opened.slot - 1)];
  return 0;
}

}  // namespace

int runAttach(const AttachmentOptions& options, platform::Window& console) {
  ReceiptInCompanion opened;
  if (const int code = openReceipt(options, console, opened, CompanionAccess::ReadWrite)) {
    return code;
  }
  const Result<AttachOutcome> outcome =
      attachDocuments(*opened.store, documentFolderOf(options.bookPath), opened.identity,
                      options.files, documentStampNow(), FileReading::Mapped);
  if (!outcome) return refuse(console, outcome.refusal(), kExitRefused);
  for (const DocumentRecord& record : outcome.value().alreadyThere) {
    console.messageBox(
        std::string("Tosite on jo liitetty kuittiin "_w) + std::to_string(options.receipt) + ".",
        utf8ToWindows1252Lossy(record.name), platform::MessageIcon::Information,
        platform::MessageButtons::Ok);
  }
  return 0;
}

int runDetach(const AttachmentOptions& options, platform::Window& console) {
  ReceiptInCompanion opened;
  if (const int code = openReceipt(options, console, opened, CompanionAccess::ReadWrite)) {
    return code;
  }
  const Result<DocumentRecords> records = readDocumentRecords(*opened.store);
  if (!records) return refuse(console, records.refusal(), kExitUnreadable);
  const std::string& name = options.files.front();
  for (const DocumentRecord& record : documentsOfReceipt(records.value(), opened.identity)) {
    if (record.name != name) continue;
    const Result<bool> removed =
        detachDocument(*opened.store, opened.identity, record, documentStampNow());
    if (!removed) return refuse(console, removed.refusal(), kExitRefused);
    return 0;
  }
  return refuse(console,
                {std::string("Kuitilla "_w) + std::to_string(options.receipt) +
                     " ei ole tositetta " + utf8ToWindows1252Lossy(name) + ".",
                 utf8ToWindows1252Lossy(options.bookPath), MessageIcon::Stop},
                kExitRefused);
}

int runAttachments(const std::string& bookPath, platform::Window& console, std::FILE* output) {
  Book book;
  if (const BookFileRead read = readBookFile(book, bookPath, FileReading::Mapped); !read) {
    return refuse(console, read.refusal(), kExitUnreadable);
  }
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, std::time(nullptr));
  if (opening.status == CompanionStatus::Missing) return 0;
  if (!opening.store) {
    return refuse(
        console,
        opening.message.value_or(Refusal{std::string("Liitetiedostoa ei voi lukea."_w),
                                         utf8ToWindows1252Lossy(bookPath), MessageIcon::Stop}),
        kExitUnreadable);
  }
  CompanionStore& store = *opening.store;
  const Result<DocumentRecords> records = readDocumentRecords(store);
  if (!records) return refuse(console, records.refusal(), kExitUnreadable);
  if (records.value().documents.empty()) return 0;
  const Result<std::vector<std::int64_t>> identities = receiptIdentitiesOf(store, book);
  if (!identities) return refuse(console, identities.refusal(), kExitRefused);
  const std::string folder = documentFolderOf(bookPath);
  std::string out;
  const auto line = [&](int number, const std::string& date, const std::string& text,
                        const DocumentRecord& record) {
    out += std::to_string(number) + '\t' + date + '\t' + field(text) + '\t' + field(record.name) +
           '\t' + record.sha256 + '\t' +
           std::string(documentStateWord(documentFileState(folder, record.sha256))) + '\n';
  };
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    const Kirjaus& receipt = book.receipts[slot];
    const std::int64_t identity = identities.value()[static_cast<std::size_t>(slot - 1)];
    for (const DocumentRecord& record : documentsOfReceipt(records.value(), identity)) {
      line(receipt.receiptNumber, formatDate(receipt.date), windows1252ToUtf8(receipt.text.view()),
           record);
    }
  }
  for (const DocumentRecord& record : looseDocuments(records.value(), identities.value())) {
    line(0, "", "", record);
  }
  std::fwrite(out.data(), 1, out.size(), output);
  return std::fflush(output) == 0 ? 0 : 1;
}

}  // namespace tilivakka
