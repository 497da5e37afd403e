#pragma once

// The receipts' documents of a book as the commands reach them: the companion beside the book,
// the folder beside it, and which receipt of the book is which identity.

#include <cstdint>
#include <string>
#include <vector>

#include "companion/companion_store.h"
#include "documents/receipt_documents.h"
#include "model/book.h"
#include "model/refusal.h"
#include "session/companion_session.h"

namespace tilivakka {

/// A book read for its documents: its receipts' identities by slot (index 0 is slot 1).
struct BookOfDocuments {
  Book book;
  std::vector<std::int64_t> identities;
  /// Why it could not be read: 2 for the book or its companion, 0 when it was.
  int failure = 0;
  std::optional<Refusal> refusal;
};

enum class DocumentAccess {
  Look,  // nothing is written; a book without a companion has no documents
  Link,  // a companion that does not know the receipts as they are gets them first
};

/// Reads the book at bookPath and its receipts' identities from its companion. With Link, a
/// companion that does not know the book's receipts (none yet, a book never saved by this
/// program, or one changed outside it) is written with them first, the book's file untouched,
/// so that a link follows its receipt from then on.
BookOfDocuments readBookOfDocuments(const std::string& bookPath, DocumentAccess access);

/// The documents' counts as last read from a companion, read again only when the file changed.
struct DocumentCountCache {
  std::string path;
  std::int64_t stamp = -1;                           // the file's time and size when read
  std::vector<std::pair<std::int64_t, int>> counts;  // by identity
  /// The counts by slot for the book at its storedChanges, until either changes.
  std::uint64_t bookChanges = 0;
  std::vector<int> bySlot;
};

/// How many documents each receipt of book (as it is now, matched to the saved one as the next
/// save will match it) has, by slot; empty for a book whose companion keeps none.
std::vector<int> documentCountsOf(const CompanionSession& session, const Book& book,
                                  DocumentCountCache& cache);

/// Attaches files to the receipt at slot of the book open in the window, its lines added to the
/// session's log. Refused, saying so, for a book not saved yet and for a receipt added since
/// the last save: it has no identity to link to until the save gives it one.
Result<AttachOutcome> attachInWindow(CompanionSession& session, const Book& book, int slot,
                                     std::span<const std::string> files);

/// The documents of the receipt at slot of the book open in the window, by id, with the
/// states of their files.
std::vector<DocumentRecord> documentsInWindow(const CompanionSession& session, const Book& book,
                                              int slot);

/// Removes the link of the document from the receipt at slot, its line added to the session's
/// log; the file stays.
Result<bool> detachInWindow(CompanionSession& session, const Book& book, int slot,
                            std::int64_t document);

/// "Irralliset tositteet": the documents that no receipt of the book links to, neither as it is
/// now nor as last saved (a receipt deleted since may come back by Kumoa).
std::vector<DocumentRecord> looseInWindow(const CompanionSession& session, const Book& book);

/// Links a loose document to the receipt at slot, refused as attachInWindow is; false when the
/// document is not loose (any more).
Result<bool> linkLooseInWindow(CompanionSession& session, const Book& book, int slot,
                               std::int64_t document);

/// Deletes a loose document, its record and then its file, the line added to the session's log;
/// false when the document is not loose (any more).
Result<bool> deleteLooseInWindow(CompanionSession& session, const Book& book,
                                 std::int64_t document);

/// The slot of the first receipt numbered number, 0 when none is.
int slotOfReceiptNumber(const Book& book, int number);

/// The receipt at slot as the documents' changes name it: "Kuitti 12".
ReceiptOfDocuments receiptOfDocuments(const BookOfDocuments& read, int slot);

}  // namespace tilivakka
