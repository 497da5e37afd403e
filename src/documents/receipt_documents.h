#pragma once

// The documents of receipts: attaching files, removing links and loose documents, each in one
// transaction of the companion with its line in the change log. A receipt is known by its
// identity, which follows it through edits and renumbering. None of this changes the book, so
// none of it is a step of Kumoa.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "companion/book_changes.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"

namespace tilivakka {

/// The receipt a change is made to: its identity, and its subject in the change log ("Kuitti
/// 12", Windows-1252).
struct ReceiptOfDocuments {
  std::int64_t identity = 0;
  std::string subject;
};

/// The log lines a change wrote, with their ids, for a session that keeps the log.
using LoggedChanges = std::vector<ChangeLogEntry>;

struct AttachOutcome {
  std::vector<DocumentRecord> attached;      // newly linked, in the order given
  std::vector<DocumentRecord> alreadyThere;  // linked to the receipt before
};

/// Attaches the files to the receipt: each copied into folder (once by its SHA-256), recorded
/// under the name it has where it is, linked and logged. All of them or, refused naming the file
/// or folder, none: files the attach put in the folder are taken out again.
Result<AttachOutcome> attachDocuments(CompanionStore& store, const std::string& folder,
                                      const ReceiptOfDocuments& receipt,
                                      std::span<const std::string> files, const ChangeStamp& stamp,
                                      LoggedChanges* logged = nullptr,
                                      FileReading how = FileReading::Copied);

/// A file the folder holds, to be recorded under its original name (UTF-8).
struct FileToRecord {
  std::string name;
  StoredFile stored;
};

/// Inside a transaction of db: records the files and links every receipt to each of them, the
/// lines logged. False when the companion refused a write.
bool recordAttachments(CompanionStore& db, std::span<const ReceiptOfDocuments> receipts,
                       std::span<const FileToRecord> files, const ChangeStamp& stamp,
                       AttachOutcome& outcome, LoggedChanges& lines);

/// Attaches one file to every receipt given, as attachDocuments does: the statement file to
/// the receipts made from it.
Result<AttachOutcome> attachToReceipts(CompanionStore& store, const std::string& folder,
                                       std::span<const ReceiptOfDocuments> receipts,
                                       const std::string& file, const ChangeStamp& stamp,
                                       LoggedChanges* logged = nullptr,
                                       FileReading how = FileReading::Copied);

/// Links a document the companion keeps (a loose one, say) to the receipt; false when it was
/// linked already.
Result<bool> linkStoredDocument(CompanionStore& store, const ReceiptOfDocuments& receipt,
                                const DocumentRecord& document, const ChangeStamp& stamp,
                                LoggedChanges* logged = nullptr);

/// Removes the link; the file stays in the folder. False when there was no such link.
Result<bool> detachDocument(CompanionStore& store, const ReceiptOfDocuments& receipt,
                            const DocumentRecord& document, const ChangeStamp& stamp,
                            LoggedChanges* logged = nullptr);

/// Deletes a document that no receipt of the book links to: its record, its links to receipts
/// that are gone, and then its file. Refused when a receipt of liveReceipts still links to it.
Result<> deleteLooseDocument(CompanionStore& store, const std::string& folder,
                             const DocumentRecord& document,
                             std::span<const std::int64_t> liveReceipts, const ChangeStamp& stamp,
                             LoggedChanges* logged = nullptr);

/// The documents of a receipt, by id.
std::vector<DocumentRecord> documentsOfReceipt(const DocumentRecords& records,
                                               std::int64_t receipt);

/// The documents linked to no receipt of liveReceipts (the identities of the book's receipts):
/// those of deleted receipts, and those whose links were all removed.
std::vector<DocumentRecord> looseDocuments(const DocumentRecords& records,
                                           std::span<const std::int64_t> liveReceipts);

/// How many documents each receipt has, by identity.
std::map<std::int64_t, int> documentCounts(const DocumentRecords& records);

/// A document as the change log names it: "kuitti.pdf (SHA-256 0123456789ab...)",
/// Windows-1252.
std::string documentLogName(const DocumentRecord& document);

/// The last part of a path, as a document's original name.
std::string originalNameOf(const std::string& path);

}  // namespace tilivakka
