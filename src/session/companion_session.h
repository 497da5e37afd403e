#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "companion/companion_contents.h"
#include "model/book.h"

namespace tilivakka {

/// A document to be attached with the next save to receipts an import made: kept as it was
/// read when chosen, as its file may be gone by then, and linked to none when the book is not
/// saved.
struct PendingDocument {
  std::string name;  // the file's original name, UTF-8
  std::shared_ptr<const std::string> bytes;
  std::vector<std::size_t> receipts;  // indexes into the import's receipts
};

/// A statement imported since the last save, recorded in the companion at the next save with
/// the identities the receipts made from it have by then; not at all when none of them is left
/// (the import was undone).
struct PendingImport {
  ImportedStatement statement;
  std::vector<Kirjaus> receipts;  // as the import added them
  ChangeLogEntry line;
  std::vector<PendingDocument> documents;  // the statement file's first
};

/// An inbox file for a receipt entered since the last save: attached with the next save to that
/// receipt as it is then, and only once that is committed taken out of the inbox, if so chosen.
/// Nothing of it is kept when the book is not saved or the receipt is gone by then.
struct PendingInboxDocument {
  PendingDocument document;  // its receipts unused: it goes to receipt
  Kirjaus receipt;           // as it stood after the last command, numbered as then
  std::string inboxPath;     // UTF-8
  std::string sha256;        // of the bytes, for the views to ask for them
  bool leavesInbox = false;
};

/// What the program keeps of the book's companion between reading the book and saving it.
struct CompanionSession {
  CompanionContents contents;  // as read, with what the run added since
  /// The companion the contents were read from or last written to; empty for none yet.
  std::string path;
  /// The book as read or last saved: the next save logs what changed since.
  Book saved;
  std::vector<std::int64_t> identities;  // of saved's receipts, by slot
  /// Never written: a newer version's, or one that could not be read as a companion.
  bool keepAsItIs = false;
  std::vector<PendingImport> imports;
  std::vector<PendingInboxDocument> inboxDocuments;
};

}  // namespace tilivakka
