/*
 * Keeps a book's companion in step with the book through a CompanionSession: the contents, the
 * book as last read or saved, and an identity for each of its receipts. readCompanion fills the
 * session, matching receipts anew when the book was saved elsewhere. Imports and inbox documents
 * then wait in the session, and writeCompanion finds their receipts by comparing the saved book
 * with the present one. It stores the documents' files first, records everything in one
 * transaction, and only after that empties the inbox and moves the session on. Receipt slots count
 * from 1 and identity lists from 0, so slot n has its identity at n - 1; identity 0 means none.
 */
#include "app/shared/book_companion.h"

#include <ctime>
#include <filesystem>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/shared/batch_output.h"
#include "app/shared/inbox_documents.h"
#include "bankimport/import_rules.h"
#include "companion/companion_store.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "file/atomic_file.h"
#include "file/backups.h"
#include "file/login_name.h"
#include "file/path_names.h"
#include "file/regular_file.h"
#include "file/sha256.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// A receipt as the import made it, whatever number it has been given since.
std::string importedKey(Kirjaus receipt) {
  // The parameter is a copy, so clearing the number leaves the caller's receipt alone.
  receipt.receiptNumber = 0;
  return encodeReceipt(receipt);
}

// The receipts added since the save that something waits for: each import's, then each inbox
// document's one.
std::vector<std::span<const Kirjaus>> pendingReceipts(const CompanionSession& session) {
  // The spans point into the session, so its pending lists must not change while they are used.
  // With two imports, the first inbox document is group 2; the callers count on this order.
  std::vector<std::span<const Kirjaus>> groups;
  for (const PendingImport& pending : session.imports) groups.emplace_back(pending.receipts);
  for (const PendingInboxDocument& pending : session.inboxDocuments) {
    groups.emplace_back(&pending.receipt, 1);
  }
  return groups;
}

// The identity each pending receipt has in book now (0 for one that is gone: undone or deleted),
// by the rules compareBooks follows: the receipt equal to it but for its number, else one of its
// entry number (changed since). Only a receipt added or changed since the save can be one of
// them: a receipt typed before, as saved, never is, however equal.
std::vector<std::vector<std::int64_t>> pendingIdentities(const CompanionSession& session,
                                                         const Book& book,
                                                         std::span<const std::int64_t> identities) {
  const std::vector<std::span<const Kirjaus>> groups = pendingReceipts(session);
  std::vector<std::vector<std::int64_t>> found(groups.size());
  if (groups.empty()) return found;
  // Turns the session's identities round, from identity to the slot the receipt had at the save.
  std::unordered_map<std::int64_t, int> savedSlotOf;
  for (std::size_t i = 0; i < session.identities.size(); ++i) {
    savedSlotOf.emplace(session.identities[i], static_cast<int>(i + 1));
  }
  // Taken from the back, so in the book's order.
  std::unordered_map<std::string, std::vector<int>> slotsOf;
  std::vector<bool> taken(static_cast<std::size_t>(book.receiptCount()) + 1, false);
  for (int slot = book.receiptCount(); slot >= 1; --slot) {
    std::string key = importedKey(book.receipts[slot]);
    // A receipt with a saved identity and unchanged fields is ruled out for both passes below. A
    // new number alone does not count as a change, as the key leaves it out.
    const auto saved = savedSlotOf.find(identities[static_cast<std::size_t>(slot - 1)]);
    if (saved != savedSlotOf.end() && saved->second <= session.saved.receiptCount() &&
        importedKey(session.saved.receipts[saved->second]) == key) {
      taken[static_cast<std::size_t>(slot)] = true;  // as saved
      continue;
    }
    slotsOf[std::move(key)].push_back(slot);
  }
  const auto identityOf = [&](int slot) {
    taken[static_cast<std::size_t>(slot)] = true;
    return identities[static_cast<std::size_t>(slot - 1)];
  };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (const Kirjaus& receipt : groups[i]) {
      std::int64_t identity = 0;
      // Two equal receipts (the same payment twice) are two receipts: each slot is taken once.
      if (const auto slots = slotsOf.find(importedKey(receipt)); slots != slotsOf.end()) {
        // A slot may have been taken since it was listed, so used ones are dropped before the next
        // is given.
        while (!slots->second.empty() && taken[static_cast<std::size_t>(slots->second.back())]) {
          slots->second.pop_back();
        }
        if (!slots->second.empty()) identity = identityOf(slots->second.back());
      }
      found[i].push_back(identity);
    }
  }
  // Runs only after every group has had its exact matches. If two pending receipts share entry
  // number 12 and one was edited, the unedited one already has its own slot, and the edited one
  // gets the first free slot of entry 12 instead of the other's.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (std::size_t k = 0; k < found[i].size(); ++k) {
      if (found[i][k] != 0) continue;
      const std::int16_t entry = groups[i][k].entryNumber;
      for (int slot = 1; slot <= book.receiptCount(); ++slot) {
        if (!taken[static_cast<std::size_t>(slot)] && book.receipts[slot].entryNumber == entry) {
          found[i][k] = identityOf(slot);
          break;
        }
      }
    }
  }
  return found;
}

// A pending document, in the folder already, and the receipts it goes to.
struct StoredPending {
  std::vector<ReceiptOfDocuments> receipts;
  FileToRecord file;
  const PendingInboxDocument* inbox = nullptr;  // when it came from the inbox
};

// document put into folder for the receipts of identities (by index) that are left; none when
// none is. One that cannot be put there is told of under refused and left out, as the receipts
// are saved all the same.
std::optional<StoredPending> storePending(const PendingDocument& document,
                                          std::span<const std::int64_t> identities,
                                          const Book& book, std::span<const std::int64_t> slots,
                                          const std::string& folder, std::string_view refused,
                                          std::optional<Message>& problem) {
  StoredPending one;
  // document.receipts holds places in the import's list of receipts, the same places identities
  // has. A receipt that is gone has identity 0 and is passed over, so a document shared by three
  // receipts still goes to the two that are left.
  for (const std::size_t k : document.receipts) {
    const std::int64_t identity = k < identities.size() ? identities[k] : 0;
    const int slot = identity != 0 ? slotOfIdentity(slots, identity) : 0;
    if (slot == 0) continue;
    one.receipts.push_back(
        {identity, "Kuitti " + std::to_string(book.receipts[slot].receiptNumber)});
  }
  // Checked before storing, so that a document nobody refers to any more puts no file in the
  // folder.
  if (one.receipts.empty() || !document.bytes) return std::nullopt;
  Result<StoredFile> file = storeDocumentBytes(folder, *document.bytes);
  if (!file) {
    Refusal refusal = file.refusal();
    refusal.text =
        std::string(refused) + utf8ToWindows1252Lossy(document.name) + ".\n" + refusal.text;
    problem = std::move(refusal);
    return std::nullopt;
  }
  one.file = {document.name, std::move(file.value())};
  return one;
}

// The imports' and the inbox's documents put into folder before the companion's transaction
// records them.
std::vector<StoredPending> storePendingDocuments(
    const CompanionSession& session, const std::vector<std::vector<std::int64_t>>& identities,
    const Book& book, std::span<const std::int64_t> slots, const std::string& folder,
    std::optional<Message>& problem) {
  std::vector<StoredPending> stored;
  const std::size_t imports = session.imports.size();
  for (std::size_t i = 0; i < imports; ++i) {
    for (const PendingDocument& document : session.imports[i].documents) {
      if (auto one = storePending(document, identities[i], book, slots, folder,
                                  "Tositetta ei liitetty tuotuihin kuitteihin: "_w, problem)) {
        stored.push_back(std::move(*one));
      }
    }
  }
  for (std::size_t i = 0; i < session.inboxDocuments.size(); ++i) {
    const PendingInboxDocument& pending = session.inboxDocuments[i];
    const std::string refused =
        "Tositetta ei liitetty kuittiin " + std::to_string(pending.receipt.receiptNumber) + ": ";
    // The inbox groups come after the imports' in identities, hence the offset.
    if (auto one = storePending(pending.document, identities[imports + i], book, slots, folder,
                                refused, problem)) {
      // Points into session.inboxDocuments, so that list must stay untouched until takeOutOfInbox
      // has run.
      one->inbox = &pending;
      stored.push_back(std::move(*one));
    }
  }
  return stored;
}

// Once the links are committed, the inbox files that were to leave it are taken out; one that
// changed since it was read stays, and the user is told.
std::optional<Message> takeOutOfInbox(const std::vector<StoredPending>& stored) {
  // Several pending documents may come from one inbox file; its path is dealt with once.
  std::set<std::string> done;
  std::string told;
  for (const StoredPending& one : stored) {
    if (one.inbox == nullptr || !one.inbox->leavesInbox) continue;
    const std::string& path = one.inbox->inboxPath;
    std::error_code error;
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // being there.
    if (!done.insert(path).second ||
        !std::filesystem::exists(std::filesystem::symlink_status(pathOfUtf8(path), error))) {
      continue;  // gone already: attached and moved meanwhile, or removed by the user
    }
    // The hash of the stored bytes goes along, so the removal can tell whether the inbox file is
    // still what was attached.
    const std::string text = inboxRemovalText(removeFromInbox(path, one.file.stored.sha256));
    if (text.empty()) continue;
    if (!told.empty()) told += "\n";
    told += text + " (" + utf8ToWindows1252Lossy(originalNameOf(path)) + ")";
  }
  if (told.empty()) return std::nullopt;
  return Message{told, "Saapuneet tositteet", MessageIcon::Information};
}

void giveNewIdentities(CompanionSession& session, const Book& book) {
  // Identities go on from the last one given: with lastIdentity 40, three receipts get 41, 42 and
  // 43, and lastIdentity ends at 43. Whatever the list held before is written over.
  session.identities.resize(static_cast<std::size_t>(book.receiptCount()));
  for (auto& identity : session.identities) identity = ++session.contents.lastIdentity;
}

// The rules a book had beside it before it had a companion: read once, into the companion.
void takeRulesFile(CompanionSession& session, const std::string& bookPath) {
  // A rules file that cannot be read, or holds no rules, leaves rulesText as it was.
  const Result<ImportRules> rules = readImportRules(rulesPathFor(bookPath));
  if (rules && !rules.value().rules().empty()) {
    session.contents.rulesText = formatImportRules(rules.value());
  }
}

}  // namespace

ChangeStamp changeStampNow() {
  return ChangeStamp{static_cast<std::int64_t>(std::time(nullptr)),
                     utf8ToWindows1252Lossy(loginName())};
}

// Starts the session over, dropping whatever was pending. The contents must be in place before the
// identities are given, as the numbering goes on from their lastIdentity.
void startCompanion(CompanionSession& session, const Book& book, CompanionContents contents) {
  session = CompanionSession{};
  session.contents = std::move(contents);
  session.saved = book;
  giveNewIdentities(session, book);
}

// Ends in one of three ways: the saved identities are taken as they are, all are given anew, or
// compareBooks matches the receipts. Whichever it is, session.saved is the book as read, the
// starting point of the next save.
std::optional<Message> readCompanion(CompanionSession& session, const Book& book,
                                     const std::string& bookPath, const std::string& bookSha256,
                                     const ChangeStamp& stamp, CompanionAccess access) {
  startCompanion(session, book);
  // startCompanion has numbered the receipts already. That is undone so each path below numbers
  // them once; otherwise a book of three receipts with no companion would get 4, 5 and 6.
  session.identities.clear();
  session.contents.lastIdentity = 0;
  const std::string path = companionPathOf(bookPath);
  session.path = path;
  // Only a companion that is there is migrated or set aside; none is made by reading a book.
  CompanionOpening opening = openCompanion(path, access, static_cast<std::time_t>(stamp.time));
  // With keepAsItIs set, writeCompanion and takeLinesLoggedOnDisk return at once, so a companion
  // this program cannot use is not written over.
  if (opening.status == CompanionStatus::Refused) session.keepAsItIs = true;
  if (opening.status == CompanionStatus::Newer) session.keepAsItIs = true;
  std::optional<Message> message = std::move(opening.message);
  // After a companion is set aside the session goes on with empty contents.
  if (opening.store && opening.status != CompanionStatus::SetAside) {
    Result<CompanionContents> read = readCompanionContents(*opening.store);
    if (!read) {
      session.keepAsItIs = true;
      // The book can still be worked on without its companion, so its receipts need identities all
      // the same.
      giveNewIdentities(session, book);
      return read.refusal();
    }
    session.contents = std::move(read.value());
  }
  if (!session.contents.rulesKept) takeRulesFile(session, bookPath);

  const CompanionContents& contents = session.contents;
  // The same bytes mean the same receipts in the same slots, so identities are taken by position.
  // The count is compared too, as a shorter list would leave slots without one.
  const bool sameBook = contents.bookSha256 == bookSha256 &&
                        contents.receipts.size() == static_cast<std::size_t>(book.receiptCount());
  if (sameBook) {
    for (const SavedReceipt& saved : contents.receipts)
      session.identities.push_back(saved.identity);
    return message;
  }
  // No hash means no book was saved with these contents, so there is nothing to match the receipts
  // with.
  if (contents.bookSha256.empty()) {
    giveNewIdentities(session, book);
    return message;
  }
  // Saved with another file: the receipts are matched by their fields, and what differs is
  // logged as done outside the program.
  Book before = book;
  before.receipts.clear();
  std::vector<std::int64_t> identities;
  for (const SavedReceipt& saved : contents.receipts) {
    before.receipts.append() = saved.receipt;
    identities.push_back(saved.identity);
  }
  ChangeStamp outside{stamp.time, std::string(kOutsideUser)};
  BookComparison comparison =
      compareBooks(before, identities, book, session.contents.lastIdentity, outside);
  // session.saved stays the book as read, now with these identities, so the next save does not
  // find the outside changes a second time.
  session.identities = std::move(comparison.identities);
  // This line comes ahead of the changes it explains. It bears the name of the user who opened the
  // book, while the changes themselves are stamped with kOutsideUser.
  session.contents.log.push_back(ChangeLogEntry{
      0, stamp.time, stamp.user, ChangeKind::BookChangedOutside, fileNameOf(bookPath), 0,
      "SHA-256 " + contents.bookSha256, "SHA-256 " + bookSha256});
  for (ChangeLogEntry& change : comparison.changes) {
    session.contents.log.push_back(std::move(change));
  }
  return message;
}

// Brings in log lines written to the companion since the session read it, told apart by id. If the
// session knows ids 1 to 5 and the disk has 1 to 7, then 6 and 7 are added at the end. A companion
// that cannot be opened or read leaves the session unchanged.
void takeLinesLoggedOnDisk(CompanionSession& session) {
  if (session.path.empty() || session.keepAsItIs) return;
  CompanionOpening opening = openCompanion(session.path, CompanionAccess::ReadOnly, 0,
                                           companionSchema(), CompanionCheck::HeaderOnly);
  if (!opening.store) return;
  Result<CompanionContents> stored = readCompanionContents(*opening.store);
  if (!stored) return;
  std::unordered_set<std::int64_t> known;
  for (const ChangeLogEntry& entry : session.contents.log) known.insert(entry.id);
  for (ChangeLogEntry& entry : stored.value().log) {
    if (entry.id != 0 && !known.contains(entry.id))
      session.contents.log.push_back(std::move(entry));
  }
}

// Builds the new contents in a copy and leaves the session alone until the transaction has gone
// through, so a failed save keeps everything pending for the next one. A returned message does not
// by itself mean failure: the problems met after the commit are told the same way.
std::optional<Message> writeCompanion(CompanionSession& session, const Book& book,
                                      const std::string& bookPath, const std::string& bookSha256,
                                      const ChangeStamp& stamp) {
  if (session.keepAsItIs) return std::nullopt;
  const std::string path = companionPathOf(bookPath);
  CompanionContents contents = session.contents;
  BookComparison comparison =
      compareBooks(session.saved, session.identities, book, contents.lastIdentity, stamp);

  const std::vector<std::vector<std::int64_t>> imported =
      pendingIdentities(session, book, comparison.identities);
  for (std::size_t i = 0; i < session.imports.size(); ++i) {
    const PendingImport& pending = session.imports[i];
    ImportedStatement statement = pending.statement;
    for (const std::int64_t identity : imported[i]) {
      if (identity != 0) statement.receipts.push_back(identity);
    }
    // An import whose receipts have all been undone or deleted leaves neither a statement nor a
    // log line. One that never had receipts is still recorded, and one with two of five left lists
    // those two.
    if (!pending.receipts.empty() && statement.receipts.empty()) continue;
    contents.statements.push_back(std::move(statement));
    // Copied, not moved, as the session needs the line again if the save fails.
    contents.log.push_back(pending.line);
  }
  for (ChangeLogEntry& change : comparison.changes) contents.log.push_back(std::move(change));
  contents.bookSha256 = bookSha256;
  contents.savedAt = stamp.time;
  // Rebuilt in slot order, which readCompanion relies on when it takes identities by position.
  contents.receipts.clear();
  contents.receipts.reserve(static_cast<std::size_t>(book.receiptCount()));
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    contents.receipts.push_back(SavedReceipt{
        comparison.identities[static_cast<std::size_t>(slot - 1)], book.receipts[slot]});
  }

  // Under a new name the companion goes with the book whole, every feature's tables with it;
  // then it takes what is new as the old one would have.
  const std::string from = session.path;
  // The same companion reached by another path, through a link for one, is not a new name, and
  // copying it onto itself is avoided.
  const bool newName = !from.empty() && from != path && !sameFile(from, path);
  const bool copied = newName &&
                      checkRegularFile(from, kLargestCompanionBytes) == FileCheck::Regular &&
                      copyCompanion(from, path, static_cast<std::time_t>(stamp.time)).ok();
  // Checked whole when the book was read; a save looks at its header only, as a check of the
  // largest one would cost more than the save.
  CompanionOpening opening =
      openCompanion(path, CompanionAccess::ReadWrite, static_cast<std::time_t>(stamp.time),
                    companionSchema(), CompanionCheck::HeaderOnly);
  // An empty Message is still a message, so the caller can tell this from a save with nothing to
  // report.
  if (!opening.store || opening.store->readOnly()) {
    return opening.message.value_or(Message{});
  }
  // Adding is right only on top of what this session knows: its own companion, or the copy just
  // made of it. One found under the new name may belong to another book, so it is written whole.
  const CompanionWrite how =
      opening.status == CompanionStatus::Opened && (session.path == path || copied)
          ? CompanionWrite::Added
          : CompanionWrite::Whole;
  // The documents' records come with a copied companion; one written whole gets them from the
  // old one. The folder goes beside the new name either way.
  std::optional<DocumentRecords> documents;
  // If the old companion does not open, the save goes on without its records. If it opens but the
  // records cannot be read, the save stops before the transaction.
  if (newName && !copied) {
    CompanionOpening old =
        openCompanion(from, CompanionAccess::ReadOnly, static_cast<std::time_t>(stamp.time));
    if (old.store) {
      Result<DocumentRecords> read = readDocumentRecords(*old.store);
      if (!read) return read.refusal();
      documents = std::move(read.value());
    }
  }
  std::optional<Message> documentProblem;
  // The files go first, so that no committed record names a file that was never stored.
  const std::vector<StoredPending> pendingDocuments = storePendingDocuments(
      session, imported, book, comparison.identities, documentFolderOf(bookPath), documentProblem);
  LoggedChanges attached;
  const Result<> written = opening.store->transaction([&](CompanionStore& store) {
    // Should the body be run again, lines from the earlier run must not remain beside the new
    // ones.
    attached.clear();
    if (!writeCompanionContents(store, contents, how, &session.contents.receipts) ||
        (documents && !writeDocumentRecords(store, *documents))) {
      return false;
    }
    for (const StoredPending& document : pendingDocuments) {
      AttachOutcome outcome;
      if (!recordAttachments(store, document.receipts, std::span(&document.file, 1), stamp, outcome,
                             attached)) {
        return false;
      }
    }
    return true;
  });
  if (!written) {
    // No record was committed for these files, so each is given to forgetStoredFile. The documents
    // themselves are still pending in the session.
    for (const StoredPending& document : pendingDocuments) {
      forgetStoredFile(documentFolderOf(bookPath), document.file.stored);
    }
    return written.refusal();
  }
  // These lines arose inside the transaction, after contents had been written, so the copy in
  // memory gets them here.
  for (ChangeLogEntry& line : attached) contents.log.push_back(std::move(line));
  // The files are taken out in any case; what is told of them gives way to a document that could
  // not be attached.
  if (std::optional<Message> inbox = takeOutOfInbox(pendingDocuments); inbox && !documentProblem) {
    documentProblem = std::move(inbox);
  }
  std::optional<Message> carried;
  if (newName) {
    // The companion is committed by now, so a folder that cannot be carried over is reported and
    // does not undo the save.
    const Result<> folder =
        carryDocumentFolder(documentFolderOfCompanion(from), documentFolderOf(bookPath));
    if (!folder) carried = folder.refusal();
  }
  // From here the next save compares with this book and these identities. The pending lists may be
  // cleared now, as nothing uses the pointers into them any longer.
  session.contents = std::move(contents);
  session.path = path;
  session.saved = book;
  session.identities = std::move(comparison.identities);
  session.imports.clear();
  session.inboxDocuments.clear();
  // Only one message can be returned: the folder's comes first, then a document's or the inbox's,
  // last the opening's.
  if (carried) return carried;
  return documentProblem ? documentProblem : opening.message;
}

bool companionGoesBeside(const std::string& output, const std::string& inputBookPath) {
  if (!takesCompanionFiles(output)) return false;
  const std::string companion = companionPathOf(output);
  const std::string inputCompanion = companionPathOf(inputBookPath);
  // The names are compared as well as the files, so the answer does not depend on either companion
  // being there yet.
  return companion != inputCompanion && !sameFile(companion, inputCompanion);
}

ImportedStatement importedStatement(const std::string& path, std::string_view bytes,
                                    const Statement& statement, std::int16_t bankAccount) {
  ImportedStatement record;
  record.fileName = utf8ToWindows1252Lossy(fileNameOf(path));
  record.sha256 = sha256Hex(bytes);
  record.account = bankAccount;
  // Months stay below 13 and days below 32, so later dates always give larger numbers: 31.1.2024
  // gives 842047 and 1.2.2024 gives 842049.
  const auto order = [](const CalendarDate& d) { return (d.year * 13 + d.month) * 32 + d.day; };
  const BankTransaction* first = nullptr;
  const BankTransaction* last = nullptr;
  // The rows may come in any order, so both ends are searched for. A statement without rows leaves
  // both dates empty.
  for (const BankTransaction& row : statement.rows) {
    if (!first || order(row.bookingDate) < order(first->bookingDate)) first = &row;
    if (!last || order(row.bookingDate) > order(last->bookingDate)) last = &row;
  }
  if (first) record.firstDate = formatCalendarDate(first->bookingDate);
  if (last) record.lastDate = formatCalendarDate(last->bookingDate);
  return record;
}

// The result of the copy is ignored, so the clearing of old companions goes ahead even when there
// was nothing to copy.
void keepCompanionBackup(const std::string& bookPath, const std::string& newestBackup,
                         std::time_t now) {
  (void)copyCompanion(companionPathOf(bookPath), companionPathOf(newestBackup), now);
  // A backup's companion goes when its book does.
  const std::string folder = folderOf(newestBackup);
  const std::string key = backupKeyOf(bookPath);
  std::error_code error;
  // If the folder cannot be listed, the error overload gives an end iterator and the loop does
  // nothing.
  for (const auto& entry : std::filesystem::directory_iterator(pathOfUtf8(folder), error)) {
    const std::string name = utf8OfPath(entry.path().filename());
    if (!name.starts_with(key + "-") || !name.ends_with(".tilivakka")) continue;
    // With key K, the companion K-1.tilivakka is kept as long as K-1.tvk stands beside it.
    const std::string book =
        name.substr(0, name.size() - std::string(".tilivakka").size()) + ".tvk";
    std::error_code missing;
    if (!std::filesystem::exists(entry.path().parent_path() / pathOfUtf8(book), missing)) {
      std::filesystem::remove(entry.path(), missing);
    }
  }
}

CompanionContents nextPeriodCompanion(const CompanionSession& session,
                                      const std::string& bookPath) {
  CompanionContents next = nextPeriodContents(session.contents);
  if (bookPath.empty()) return next;
  // The details may have been written since the book was read (the tasekirja's, say).
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, std::time(nullptr));
  // The details on disk win over the session's; when the companion does not open, those from
  // nextPeriodContents stay.
  if (opening.store) next.details = opening.store->details();
  return next;
}

int receiptSlotOfIdentity(const CompanionSession& session, const Book& book,
                          std::int64_t identity) {
  if (identity == 0) return 0;
  // A copy, so looking up a slot cannot move the session's own count of identities.
  std::int64_t lastIdentity = session.contents.lastIdentity;
  const BookComparison now =
      compareBooks(session.saved, session.identities, book, lastIdentity, {});
  return slotOfIdentity(now.identities, identity);
}

// Gives one slot for each inbox document, in the order of session.inboxDocuments, with 0 for a
// receipt that is gone.
std::vector<int> pendingInboxSlots(const CompanionSession& session, const Book& book) {
  std::vector<int> slots;
  if (session.inboxDocuments.empty()) return slots;
  std::int64_t lastIdentity = session.contents.lastIdentity;
  const BookComparison now =
      compareBooks(session.saved, session.identities, book, lastIdentity, {});
  const std::vector<std::vector<std::int64_t>> found =
      pendingIdentities(session, book, now.identities);
  const std::size_t imports = session.imports.size();
  for (std::size_t i = 0; i < session.inboxDocuments.size(); ++i) {
    // An inbox group always has exactly one receipt, so front() is there.
    const std::int64_t identity = found[imports + i].front();
    slots.push_back(identity != 0 ? slotOfIdentity(now.identities, identity) : 0);
  }
  return slots;
}

// Brings each waiting receipt up to what the book has now. If its text is changed and later its
// entry number, neither matching rule would find it from the first version; following it in
// between keeps the trail. A document whose receipt is gone is dropped from the session.
void followPendingReceipts(CompanionSession& session, const Book& book) {
  if (session.inboxDocuments.empty()) return;
  const std::vector<int> slots = pendingInboxSlots(session, book);
  std::vector<PendingInboxDocument> kept;
  for (std::size_t i = 0; i < session.inboxDocuments.size(); ++i) {
    const int slot = slots[i];
    if (slot == 0) continue;
    PendingInboxDocument& pending = session.inboxDocuments[i];
    pending.receipt = book.receipts[slot];
    kept.push_back(std::move(pending));
  }
  session.inboxDocuments = std::move(kept);
}

void recordImport(CompanionSession& session, ImportedStatement statement,
                  std::vector<Kirjaus> receipts, const ChangeStamp& stamp,
                  std::vector<PendingDocument> documents) {
  // Built while statement and receipts are still whole, as both are moved away at the end.
  // Receipts 12 to 14 on account 1910 give "3 kuittia tilille 1910, nro 12-14"; without receipts
  // the numbers are left out.
  std::string after =
      std::to_string(receipts.size()) + " kuittia tilille " + std::to_string(statement.account);
  if (!receipts.empty()) {
    after += ", nro " + std::to_string(receipts.front().receiptNumber) + "-" +
             std::to_string(receipts.back().receiptNumber);
  }
  ChangeLogEntry line{0, stamp.time, stamp.user,      ChangeKind::Import, statement.fileName,
                      0, {},         std::move(after)};
  statement.importedAt = stamp.time;
  statement.user = stamp.user;
  // Nothing reaches the disk yet: writeCompanion records the statement and its line at the next
  // save, if receipts of it remain.
  session.imports.push_back(PendingImport{std::move(statement), std::move(receipts),
                                          std::move(line), std::move(documents)});
}

}  // namespace tilivakka
