#pragma once

// The receipts' documents in the companion: a record of each file kept in the folder beside the
// book, and the links from receipts (by their identity) to those records. The files themselves
// are the documents feature's; only what is known of them is kept here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_contents.h"
#include "companion/companion_store.h"
#include "model/refusal.h"

namespace tilivakka {

/// A file kept beside the book, as it was when first attached.
struct DocumentRecord {
  std::int64_t id = 0;  // its place in the companion; 0 until stored
  std::string sha256;   // of its bytes, 64 lower-case hexadecimal digits: its name in the folder
  std::string name;     // the name it had where it came from (UTF-8)
  std::string type;     // "application/pdf", "image/jpeg", ...
  std::int64_t size = 0;
  std::int64_t time = 0;  // when it was attached, seconds since 1970

  friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;
};

/// A receipt (by its identity) and one of its documents.
struct DocumentLink {
  std::int64_t receipt = 0;
  std::int64_t document = 0;

  friend bool operator==(const DocumentLink&, const DocumentLink&) = default;
};

struct DocumentRecords {
  std::vector<DocumentRecord> documents;  // by id
  std::vector<DocumentLink> links;        // by receipt, then document
};

/// What the companion keeps of the documents; refused, naming the file, when a row is not one
/// the program wrote (a SHA-256 that could name a path outside the folder, say).
Result<DocumentRecords> readDocumentRecords(CompanionStore& store);

/// How many documents each receipt has: (identity, count) by identity, read from the links
/// alone, as the receipt list needs it.
std::vector<std::pair<std::int64_t, int>> documentCountsByReceipt(CompanionStore& store);

/// The identity of each receipt by its slot (index 0 is slot 1), as the companion last saw the
/// book; empty when it keeps none.
std::vector<std::int64_t> storedReceiptIdentities(CompanionStore& store);

// The writes below run inside a transaction of the store's; false when SQLite failed.

/// The record of the file with record's SHA-256: record becomes the one stored, else it is
/// stored as new and given its id.
std::optional<std::int64_t> storeDocumentRecord(CompanionStore& store, DocumentRecord& record);
/// Links the document to the receipt; added is false when they were linked already.
bool linkDocument(CompanionStore& store, const DocumentLink& link, bool& added);
bool unlinkDocument(CompanionStore& store, const DocumentLink& link);
/// Removes the record of a document that no receipt links to.
bool removeDocumentRecord(CompanionStore& store, std::int64_t document);
/// Adds a line (DocumentAttached or DocumentRemoved) to the change log, giving it its id.
bool logDocumentChange(CompanionStore& store, ChangeLogEntry& entry);
/// Replaces the documents' records with these, ids and all: the companion of a book saved
/// under a new name gets those of the one it was read from.
bool writeDocumentRecords(CompanionStore& store, const DocumentRecords& records);

}  // namespace tilivakka
