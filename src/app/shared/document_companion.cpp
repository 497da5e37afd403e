/*
 * Ties documents to a book's receipts through the identities kept in the companion, since a
 * receipt's slot and number can change while its identity stays. A batch command reads the book
 * and its companion together and gets the identities by slot. In the window the session and the
 * edited book are matched anew for each request, and the documents are read from or written to the
 * companion on disk at once, without waiting for the book's save. The log lines of such a write
 * are added to the session too, so that its history agrees with the disk.
 */
#include "app/shared/document_companion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/shared/book_companion.h"
#include "companion/book_changes.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

BookOfDocuments readBookOfDocuments(const std::string& bookPath, DocumentAccess access) {
  BookOfDocuments read;
  // Moves read out, so it is used only as the value of a return.
  const auto failed = [&read](Refusal refusal) {
    read.failure = 2;
    read.refusal = std::move(refusal);
    return std::move(read);
  };
  std::string sha256;
  if (const BookFileRead file = readBookFile(read.book, bookPath, FileReading::Mapped, &sha256);
      !file) {
    return failed(file.refusal());
  }
  const ChangeStamp stamp = changeStampNow();
  const bool link = access == DocumentAccess::Link;
  CompanionSession session;
  // Linking needs a companion that can be written; plain reading leaves it untouched.
  const std::optional<Message> message =
      readCompanion(session, read.book, bookPath, sha256, stamp,
                    link ? CompanionAccess::ReadWrite : CompanionAccess::ReadOnly);
  // A session that must leave its companion alone cannot vouch for the identities, so the command
  // stops even when there is no message to show.
  if (session.keepAsItIs) {
    return failed(message.value_or(Refusal{std::string("Liitetiedostoa ei voi lukea."_w),
                                           utf8ToWindows1252Lossy(companionPathOf(bookPath)),
                                           MessageIcon::Stop}));
  }
  if (link) {
    // Written only when the companion does not hold the book as it is.
    const bool known =
        session.contents.bookSha256 == sha256 &&
        session.contents.receipts.size() == static_cast<std::size_t>(read.book.receiptCount());
    if (!known) {
      const std::optional<Message> written =
          writeCompanion(session, read.book, bookPath, sha256, stamp);
      // Success is judged by the session and not by the message, which may also tell of a
      // companion set aside while the write itself went well.
      if (session.contents.bookSha256 != sha256 ||
          session.contents.receipts.size() != static_cast<std::size_t>(read.book.receiptCount())) {
        return failed(companionRefusal(written, "Liitetiedostoa ei voi kirjoittaa.",
                                       companionPathOf(bookPath)));
      }
    }
  }
  // Taken last, as writeCompanion above may have given new receipts their identities.
  read.identities = std::move(session.identities);
  return read;
}

namespace {

// The identities of book's receipts now; one above lastIdentity is a receipt not saved yet.
std::vector<std::int64_t> identitiesNow(const CompanionSession& session, const Book& book) {
  const auto saved = session.saved.receipts.all();
  const auto now = book.receipts.all();
  // The receipts equal the saved ones in number, order and content, so the saved identities fit
  // slot by slot and the comparison is spared.
  if (session.identities.size() == now.size() &&
      std::equal(saved.begin(), saved.end(), now.begin(), now.end())) {
    return session.identities;
  }
  // A local copy: numbers given to new receipts here do not reach the session. With 40 in the
  // session, an identity of 41 marks a receipt still waiting for the save.
  std::int64_t lastIdentity = session.contents.lastIdentity;
  return compareBooks(session.saved, session.identities, book, lastIdentity, {}).identities;
}

}  // namespace

// Keeps two results in cache: the counts by identity, good while the companion's path and stamp
// stay the same, and the counts by slot, good while the book's storedChanges does as well. An
// empty result means that there is nothing to show; otherwise it has one count for each slot, slot
// 1 first.
std::vector<int> documentCountsOf(const CompanionSession& session, const Book& book,
                                  DocumentCountCache& cache) {
  if (session.path.empty()) return {};
  // Finer than std::filesystem's time on Windows (whole seconds), which missed a link added
  // within the second of the last count when the companion kept its size.
  const std::optional<WrittenState> written = writtenStateOf(session.path);
  if (!written) return {};
  // A change in the time alone or in the size alone gives another stamp.
  const std::int64_t stamp = written->time ^ static_cast<std::int64_t>(written->size);
  if (cache.path != session.path || cache.stamp != stamp) {
    // Renewed before the opening is tried, so a companion that cannot be opened counts as empty
    // and is not tried again until its file changes. The counts by slot go too, since they came
    // from the old file.
    cache = DocumentCountCache{session.path, stamp, {}, 0, {}};
    // Checked whole when the book was read.
    CompanionOpening opening = openCompanion(session.path, CompanionAccess::ReadOnly, 0,
                                             companionSchema(), CompanionCheck::HeaderOnly);
    if (opening.store) cache.counts = documentCountsByReceipt(*opening.store);
  }
  if (cache.counts.empty()) return {};
  // The size is compared as well because a renewed cache starts from 0 changes, which may match
  // the book although no slots have been counted.
  if (cache.bookChanges == book.storedChanges &&
      cache.bySlot.size() == static_cast<std::size_t>(book.receiptCount())) {
    return cache.bySlot;
  }
  std::vector<int> bySlot;
  bySlot.reserve(static_cast<std::size_t>(book.receiptCount()));
  for (const std::int64_t identity : identitiesNow(session, book)) {
    // Needs the counts in rising order of identity. With counts (3, 2) and (7, 1), the identities
    // 3, 5 and 7 give 2, 0 and 1: the search for 5 stops at 7, hence the test for equality.
    const auto found = std::lower_bound(cache.counts.begin(), cache.counts.end(), identity,
                                        [](const std::pair<std::int64_t, int>& count,
                                           std::int64_t id) { return count.first < id; });
    bySlot.push_back(found != cache.counts.end() && found->first == identity ? found->second : 0);
  }
  cache.bookChanges = book.storedChanges;
  cache.bySlot = bySlot;
  return bySlot;
}

namespace {

// The receipt at slot as a link may name it: one saved, with its identity. A book not saved yet
// and a receipt added since the last save have none until the save gives it.
Result<ReceiptOfDocuments> receiptToLink(const CompanionSession& session, const Book& book,
                                         int slot) {
  const Refusal saveFirst{
      std::string("Talleta kirjanpito ennen kuin liität tositteen tähän kuittiin."_w),
      std::string("Liitä tosite"_w), MessageIcon::Information};
  // The slot is checked here, before it is used as an index. The companion must also hold as many
  // receipts as the saved book, or the identities could not be relied on.
  if (book.untitled || session.path.empty() || session.keepAsItIs || slot < 1 ||
      slot > book.receiptCount() ||
      session.contents.receipts.size() != static_cast<std::size_t>(session.saved.receiptCount())) {
    return saveFirst;
  }
  // Identities are indexed from 0 and receipts from 1, so slot 1 has identities[0].
  const std::vector<std::int64_t> identities = identitiesNow(session, book);
  const std::int64_t identity = identities[static_cast<std::size_t>(slot - 1)];
  // An unsaved receipt's number is only provisional; a link made to it could end up on another
  // receipt after the save.
  if (identity == 0 || identity > session.contents.lastIdentity) return saveFirst;
  return ReceiptOfDocuments{identity,
                            "Kuitti " + std::to_string(book.receipts[slot].receiptNumber)};
}

Result<CompanionOpening> writableCompanion(const CompanionSession& session) {
  CompanionOpening opening =
      openCompanion(session.path, CompanionAccess::Existing, std::time(nullptr));
  // An existing companion may open for reading only, so having a store is not enough.
  if (!opening.store || opening.store->readOnly()) {
    return companionRefusal(opening.message, "Liitetiedostoa ei voi kirjoittaa.", session.path);
  }
  return opening;
}

// The receipts a document may still belong to: those of the book now, and those saved, which
// Kumoa may bring back before the next save.
std::vector<std::int64_t> liveReceipts(const CompanionSession& session, const Book& book) {
  // A receipt both in the book and among the saved ones is listed twice, so this serves to test
  // membership, not to count.
  std::vector<std::int64_t> live = identitiesNow(session, book);
  live.insert(live.end(), session.identities.begin(), session.identities.end());
  return live;
}

// Gives nothing for a missing, unopenable or unreadable companion alike; the lists made from it
// are then empty, and no refusal reaches the user.
std::optional<DocumentRecords> documentRecordsOf(const CompanionSession& session) {
  if (session.path.empty()) return std::nullopt;
  std::error_code error;
  // With the error code given, a failed check does not throw but counts as no file.
  if (!std::filesystem::exists(pathOfUtf8(session.path), error)) return std::nullopt;
  CompanionOpening opening = openCompanion(session.path, CompanionAccess::ReadOnly, 0,
                                           companionSchema(), CompanionCheck::HeaderOnly);
  if (!opening.store) return std::nullopt;
  Result<DocumentRecords> records = readDocumentRecords(*opening.store);
  if (!records) return std::nullopt;
  return std::move(records.value());
}

}  // namespace

Result<AttachOutcome> attachInWindow(CompanionSession& session, const Book& book, int slot,
                                     std::span<const std::string> files) {
  // Checked before the companion is opened, so a receipt that has to be saved first leaves the
  // disk untouched.
  const Result<ReceiptOfDocuments> receipt = receiptToLink(session, book, slot);
  if (!receipt) return receipt.refusal();
  Result<CompanionOpening> opening = writableCompanion(session);
  if (!opening) return opening.refusal();
  LoggedChanges logged;
  Result<AttachOutcome> outcome =
      attachDocuments(*opening.value().store, documentFolderOf(book.filePath), receipt.value(),
                      files, changeStampNow(), &logged);
  // Done before the outcome is looked at, so lines logged by an attachment that was then refused
  // reach the session as well.
  for (ChangeLogEntry& line : logged) session.contents.log.push_back(std::move(line));
  return outcome;
}

std::vector<DocumentRecord> looseInWindow(const CompanionSession& session, const Book& book) {
  const std::optional<DocumentRecords> records = documentRecordsOf(session);
  if (!records) return {};
  return looseDocuments(*records, liveReceipts(session, book));
}

Result<bool> linkLooseInWindow(CompanionSession& session, const Book& book, int slot,
                               std::int64_t document) {
  const Result<ReceiptOfDocuments> receipt = receiptToLink(session, book, slot);
  if (!receipt) return receipt.refusal();
  // The loose documents are read again here, so one linked or removed since the user saw the list
  // is not found, and the answer is false.
  for (const DocumentRecord& record : looseInWindow(session, book)) {
    if (record.id != document) continue;
    Result<CompanionOpening> opening = writableCompanion(session);
    if (!opening) return opening.refusal();
    LoggedChanges logged;
    Result<bool> linked = linkStoredDocument(*opening.value().store, receipt.value(), record,
                                             changeStampNow(), &logged);
    for (ChangeLogEntry& line : logged) session.contents.log.push_back(std::move(line));
    return linked;
  }
  return false;
}

// Needs no receipt and hence no saved slot. False means that the document is not loose now,
// perhaps because a receipt has it; a refusal means that the companion or the deletion failed.
Result<bool> deleteLooseInWindow(CompanionSession& session, const Book& book,
                                 std::int64_t document) {
  for (const DocumentRecord& record : looseInWindow(session, book)) {
    if (record.id != document) continue;
    Result<CompanionOpening> opening = writableCompanion(session);
    if (!opening) return opening.refusal();
    LoggedChanges logged;
    // The live receipts are passed on too, so that the deletion can judge by the same receipts as
    // the list did.
    const Result<> deleted =
        deleteLooseDocument(*opening.value().store, documentFolderOf(book.filePath), record,
                            liveReceipts(session, book), changeStampNow(), &logged);
    for (ChangeLogEntry& line : logged) session.contents.log.push_back(std::move(line));
    if (!deleted) return deleted.refusal();
    return true;
  }
  return false;
}

std::vector<DocumentRecord> documentsInWindow(const CompanionSession& session, const Book& book,
                                              int slot) {
  // Comes first, because the slot is used as an index below.
  if (slot < 1 || slot > book.receiptCount()) return {};
  const std::optional<DocumentRecords> records = documentRecordsOf(session);
  if (!records) return {};
  const std::vector<std::int64_t> identities = identitiesNow(session, book);
  return documentsOfReceipt(*records, identities[static_cast<std::size_t>(slot - 1)]);
}

Result<bool> detachInWindow(CompanionSession& session, const Book& book, int slot,
                            std::int64_t document) {
  // A slot outside the book gives no documents, so the indexing inside the loop is reached only
  // with a slot of the book. A document that is not on this receipt gives false.
  for (const DocumentRecord& record : documentsInWindow(session, book, slot)) {
    if (record.id != document) continue;
    CompanionOpening opening =
        openCompanion(session.path, CompanionAccess::Existing, std::time(nullptr));
    if (!opening.store || opening.store->readOnly()) {
      return companionRefusal(opening.message, "Liitetiedostoa ei voi kirjoittaa.", session.path);
    }
    const std::vector<std::int64_t> identities = identitiesNow(session, book);
    LoggedChanges logged;
    Result<bool> removed =
        detachDocument(*opening.store,
                       {identities[static_cast<std::size_t>(slot - 1)],
                        "Kuitti " + std::to_string(book.receipts[slot].receiptNumber)},
                       record, changeStampNow(), &logged);
    for (ChangeLogEntry& line : logged) session.contents.log.push_back(std::move(line));
    return removed;
  }
  return false;
}

// Goes from the number the user sees to the slot. If several receipts share the number, the lowest
// slot is given; 0 is free to mean none, as slots start from 1.
int slotOfReceiptNumber(const Book& book, int number) {
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    if (book.receipts[slot].receiptNumber == number) return slot;
  }
  return 0;
}

// Expects a book read without failure, as the identities are filled in only then, and a slot from
// 1 to receiptCount: the 0 that slotOfReceiptNumber gives for none must be handled before this
// call.
ReceiptOfDocuments receiptOfDocuments(const BookOfDocuments& read, int slot) {
  return {read.identities[static_cast<std::size_t>(slot - 1)],
          "Kuitti " + std::to_string(read.book.receipts[slot].receiptNumber)};
}

}  // namespace tilivakka
