/*
 * Keeps the companion's records, links and change log in step with the files in the document
 * folder. Writes go through committed, which refuses a read-only store and otherwise runs the work
 * in a transaction. The folder is outside that transaction, so attaching stores its files first
 * and takes them back on a refusal, while deleting removes the file last. A caller's logged list
 * grows only after the commit. The lookups at the end work on a DocumentRecords already read and
 * touch neither the store nor the folder.
 */
#include "documents/receipt_documents.h"

#include <algorithm>
#include <set>

#include "file/path_names.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The work reports a failed write by returning false. Variables it captured keep what it gave them
// even then, so callers look at the result before they use those.
Result<> committed(CompanionStore& store, const std::function<bool(CompanionStore&)>& work) {
  if (store.readOnly()) {
    return Refusal{std::string("Liitetiedosto on vain luettavissa; tositteita ei voi muuttaa."_w),
                   utf8ToWindows1252Lossy(store.path()), MessageIcon::Stop};
  }
  return store.transaction(work);
}

}  // namespace

std::string originalNameOf(const std::string& path) {
  return fileNameOf(path);
}

// The name is converted lossily, so two names can come out alike; the first 12 characters of the
// hash still help to tell the documents apart.
std::string documentLogName(const DocumentRecord& document) {
  return utf8ToWindows1252Lossy(document.name) + " (SHA-256 " + document.sha256.substr(0, 12) +
         "...)";
}

namespace {

// Each file stored once, then every receipt linked to every file in one transaction.
Result<AttachOutcome> attachAll(CompanionStore& store, const std::string& folder,
                                std::span<const ReceiptOfDocuments> receipts,
                                std::span<const std::string> files, const ChangeStamp& stamp,
                                LoggedChanges* logged, FileReading how) {
  std::vector<FileToRecord> stored;
  // Covers the files stored so far: when the third file is refused, the first two are given back.
  const auto forgetAll = [&] {
    for (const FileToRecord& file : stored) forgetStoredFile(folder, file.stored);
  };
  // The files first: a refused one leaves the companion untouched.
  for (const std::string& file : files) {
    Result<StoredFile> one = storeDocumentFile(folder, file, how);
    if (!one) {
      forgetAll();
      return one.refusal();
    }
    stored.push_back({originalNameOf(file), std::move(one.value())});
  }
  AttachOutcome outcome;
  LoggedChanges lines;
  const Result<> written = committed(store, [&](CompanionStore& db) {
    // Each run of the work starts from empty lists, so nothing from an earlier run can be reported
    // twice.
    outcome = {};
    lines.clear();
    return recordAttachments(db, receipts, stored, stamp, outcome, lines);
  });
  if (!written) {
    forgetAll();
    return written.refusal();
  }
  // Appended after what the caller's list already holds, and only now, so that a refused attach
  // adds no line to it.
  if (logged) logged->insert(logged->end(), lines.begin(), lines.end());
  return outcome;
}

}  // namespace

// Goes through every pair of receipt and file: two receipts and three files make six links to try.
// On false, outcome and lines may hold the pairs done before the failure, and the caller must
// discard them, as attachAll does by returning the refusal.
bool recordAttachments(CompanionStore& db, std::span<const ReceiptOfDocuments> receipts,
                       std::span<const FileToRecord> files, const ChangeStamp& stamp,
                       AttachOutcome& outcome, LoggedChanges& lines) {
  for (const ReceiptOfDocuments& receipt : receipts) {
    for (const FileToRecord& file : files) {
      // The record starts with id 0 and the link below uses the id it has after
      // storeDocumentRecord, so the two calls cannot change places.
      DocumentRecord record{
          0, file.stored.sha256, file.name, file.stored.type, file.stored.size, stamp.time};
      if (!storeDocumentRecord(db, record)) return false;
      bool added = false;
      if (!linkDocument(db, {receipt.identity, record.id}, added)) return false;
      // A pair linked before is no change: it gets no log line, and the loop goes on to the next
      // file.
      if (!added) {
        outcome.alreadyThere.push_back(record);
        continue;
      }
      ChangeLogEntry line{0,
                          stamp.time,
                          stamp.user,
                          ChangeKind::DocumentAttached,
                          receipt.subject,
                          receipt.identity,
                          {},
                          documentLogName(record)};
      if (!logDocumentChange(db, line)) return false;
      // Moved out only after logging: the line goes in with id 0, and LoggedChanges holds the
      // lines with their ids.
      lines.push_back(std::move(line));
      outcome.attached.push_back(record);
    }
  }
  return true;
}

Result<AttachOutcome> attachDocuments(CompanionStore& store, const std::string& folder,
                                      const ReceiptOfDocuments& receipt,
                                      std::span<const std::string> files, const ChangeStamp& stamp,
                                      LoggedChanges* logged, FileReading how) {
  // A span over the one receipt, without a copy; it is used only during this call, while the
  // reference is valid.
  return attachAll(store, folder, std::span(&receipt, 1), files, stamp, logged, how);
}

Result<AttachOutcome> attachToReceipts(CompanionStore& store, const std::string& folder,
                                       std::span<const ReceiptOfDocuments> receipts,
                                       const std::string& file, const ChangeStamp& stamp,
                                       LoggedChanges* logged, FileReading how) {
  return attachAll(store, folder, receipts, std::span(&file, 1), stamp, logged, how);
}

Result<bool> linkStoredDocument(CompanionStore& store, const ReceiptOfDocuments& receipt,
                                const DocumentRecord& document, const ChangeStamp& stamp,
                                LoggedChanges* logged) {
  bool added = false;
  ChangeLogEntry line{0,
                      stamp.time,
                      stamp.user,
                      ChangeKind::DocumentAttached,
                      receipt.subject,
                      receipt.identity,
                      {},
                      documentLogName(document)};
  const Result<> written = committed(store, [&](CompanionStore& db) {
    if (!linkDocument(db, {receipt.identity, document.id}, added)) return false;
    // A link that was there already ends the work successfully without a log line, so the caller
    // gets false as a value and not a refusal.
    return !added || logDocumentChange(db, line);
  });
  if (!written) return written.refusal();
  if (added && logged) logged->push_back(line);
  return added;
}

Result<bool> detachDocument(CompanionStore& store, const ReceiptOfDocuments& receipt,
                            const DocumentRecord& document, const ChangeStamp& stamp,
                            LoggedChanges* logged) {
  bool linked = false;
  // For a removal the document's name goes in the field before the last and the last stays empty;
  // the attaching lines have it the other way round.
  ChangeLogEntry line{0,
                      stamp.time,
                      stamp.user,
                      ChangeKind::DocumentRemoved,
                      receipt.subject,
                      receipt.identity,
                      documentLogName(document),
                      {}};
  const Result<> written = committed(store, [&](CompanionStore& db) {
    CompanionStatement known =
        db.prepare("SELECT 1 FROM document_links WHERE receipt = ?1 AND document = ?2");
    known.bind(1, receipt.identity).bind(2, document.id);
    const CompanionStatement::Step step = known.step();
    // A failed query must not pass for a missing link: the first becomes a refusal, the second the
    // plain answer false.
    if (step == CompanionStatement::Step::Failed) return false;
    linked = step == CompanionStatement::Step::Row;
    if (!linked) return true;
    // The removal is logged only when the unlinking succeeded, and a failure of either fails the
    // work.
    return unlinkDocument(db, {receipt.identity, document.id}) && logDocumentChange(db, line);
  });
  if (!written) return written.refusal();
  if (linked && logged) logged->push_back(line);
  return linked;
}

Result<> deleteLooseDocument(CompanionStore& store, const std::string& folder,
                             const DocumentRecord& document,
                             std::span<const std::int64_t> liveReceipts, const ChangeStamp& stamp,
                             LoggedChanges* logged) {
  const Result<DocumentRecords> records = readDocumentRecords(store);
  if (!records) return records.refusal();
  // Only links from live receipts block the deletion. With document 7 linked to receipts 3 and 9,
  // live receipts {3} refuse it, while {4} let it go on and both links are deleted.
  const std::set<std::int64_t> live(liveReceipts.begin(), liveReceipts.end());
  for (const DocumentLink& link : records.value().links) {
    if (link.document == document.id && live.contains(link.receipt)) {
      return Refusal{std::string("Tosite on liitetty kuittiin, eikä sitä voi poistaa."_w),
                     utf8ToWindows1252Lossy(document.name), MessageIcon::Stop};
    }
  }
  // No single receipt is the subject here, so the line carries a general heading and the identity
  // 0.
  ChangeLogEntry line{0,
                      stamp.time,
                      stamp.user,
                      ChangeKind::DocumentRemoved,
                      std::string("Irralliset tositteet"_w),
                      0,
                      documentLogName(document),
                      {}};
  const Result<> written = committed(store, [&](CompanionStore& db) {
    CompanionStatement gone = db.prepare("DELETE FROM document_links WHERE document = ?1");
    return gone.bind(1, document.id).run() && removeDocumentRecord(db, document.id) &&
           logDocumentChange(db, line);
  });
  if (!written) return written;
  if (logged) logged->push_back(line);
  // After the commit: a file left behind by a failed removal is a loose file, never a record
  // without its file.
  if (!removeDocumentFile(folder, document.sha256)) {
    // This refusal comes after the commit: the record and its links are already gone, and logged
    // already has the line.
    return Refusal{std::string("Tositteen tiedostoa ei voi poistaa kansiosta."_w),
                   utf8ToWindows1252Lossy(documentFilePath(folder, document.sha256)),
                   MessageIcon::Stop};
  }
  return {};
}

std::vector<DocumentRecord> documentsOfReceipt(const DocumentRecords& records,
                                               std::int64_t receipt) {
  std::vector<DocumentRecord> found;
  for (const DocumentLink& link : records.links) {
    if (link.receipt != receipt) continue;
    // The binary search needs records.documents in ascending order of id; in another order it
    // could miss documents that are there.
    const auto record =
        std::lower_bound(records.documents.begin(), records.documents.end(), link.document,
                         [](const DocumentRecord& r, std::int64_t id) { return r.id < id; });
    // lower_bound gives the first id not below the one sought: with ids 2, 5 and 9, a link to 6
    // lands on 9. The comparison drops such a link, whose document has no record.
    if (record != records.documents.end() && record->id == link.document) {
      found.push_back(*record);
    }
  }
  return found;
}

// Collects the documents with at least one live link and returns the rest, in the order of
// records.documents. When liveReceipts is empty, every document is loose.
std::vector<DocumentRecord> looseDocuments(const DocumentRecords& records,
                                           std::span<const std::int64_t> liveReceipts) {
  const std::set<std::int64_t> live(liveReceipts.begin(), liveReceipts.end());
  std::set<std::int64_t> linked;
  for (const DocumentLink& link : records.links) {
    if (live.contains(link.receipt)) linked.insert(link.document);
  }
  std::vector<DocumentRecord> loose;
  for (const DocumentRecord& record : records.documents) {
    if (!linked.contains(record.id)) loose.push_back(record);
  }
  return loose;
}

// Counts links, also those of receipts no longer in the book. A receipt without documents has no
// entry, so look it up with find or count it as zero when absent.
std::map<std::int64_t, int> documentCounts(const DocumentRecords& records) {
  std::map<std::int64_t, int> counts;
  for (const DocumentLink& link : records.links) ++counts[link.receipt];
  return counts;
}

}  // namespace tilivakka
