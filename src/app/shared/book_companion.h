#pragma once

// The book's companion as the program's commands use it: read after the book, written after
// the book's file is in place, started anew for a new book, carried on to the next period.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "bankimport/statement.h"
#include "companion/book_changes.h"
#include "model/book.h"
#include "model/refusal.h"
#include "session/companion_session.h"

namespace tilivakka {

/// Now, by the user who runs the program.
ChangeStamp changeStampNow();

/// Starts a companion for a book that has none yet in this run ("Uusi", a template, the next
/// period): contents as given, book as the state the next save compares with.
void startCompanion(CompanionSession& session, const Book& book, CompanionContents contents = {});

/// After book was read from bookPath (its bytes' SHA-256 bookSha256): its companion read into
/// session and the receipts given their identities. Without a companion, a rules file beside the
/// book (`<book>.saannot`) is read into it, to be written at the next save. A companion saved
/// with another version of the book's file (another program changed it, or a save stopped
/// between the two files) is taken as it is, and the log gets a line and the receipts changed
/// since. Gives what the user should be told: a companion set aside, read-only or unreadable.
/// A batch command reads with CompanionAccess::ReadOnly: its inputs stay as they are.
std::optional<Message> readCompanion(CompanionSession& session, const Book& book,
                                     const std::string& bookPath, const std::string& bookSha256,
                                     const ChangeStamp& stamp,
                                     CompanionAccess access = CompanionAccess::Existing);

/// Whether a batch command's output book at output gets a companion beside it: a regular file
/// (or a new one), never standard output, a device or a pipe, and never the companion of the
/// command's own book (inputBookPath).
bool companionGoesBeside(const std::string& output, const std::string& inputBookPath);

/// After book's file was written to bookPath with the SHA-256 bookSha256: writes the companion
/// beside it in one transaction, the log getting what changed since the last save. Under a new
/// name ("Talleta nimellä...") the companion the session came from is copied there first, with
/// every feature's tables. On success the session follows: book is its saved state. Gives what the
/// user should be told: a failed write (the book's file is saved all the same) or a companion that
/// was set aside.
std::optional<Message> writeCompanion(CompanionSession& session, const Book& book,
                                      const std::string& bookPath, const std::string& bookSha256,
                                      const ChangeStamp& stamp);

/// The change log's lines that were written straight into the companion on disk since the
/// session read it (the auditor's pack logs itself there), added to the session's log so that
/// the history shows them without reading the book again. Nothing when it cannot be read.
void takeLinesLoggedOnDisk(CompanionSession& session);

/// The record of the statement file at path (its bytes) imported into bankAccount: its name,
/// SHA-256 and the dates of its first and last transaction.
ImportedStatement importedStatement(const std::string& path, std::string_view bytes,
                                    const Statement& statement, std::int16_t bankAccount);

/// After keepBackupOf made newestBackup of the book at bookPath: the book's companion copied
/// beside it as a companion of its own ("KEY-2026-12-22-193005.tilivakka" beside
/// "KEY-2026-12-22-193005.tvk") by SQLite's online backup, and the companions of the backups no
/// longer kept removed. A companion that cannot be copied is left out, as a failed backup never
/// stops the save.
void keepCompanionBackup(const std::string& bookPath, const std::string& newestBackup,
                         std::time_t now);

/// What the next period's companion starts with, from the session of the old book whose file is
/// bookPath (empty for none): its rules, and its details as its companion holds them now.
CompanionContents nextPeriodCompanion(const CompanionSession& session, const std::string& bookPath);

/// The slot (1..receiptCount) of the receipt of this identity in book as it is now, matched to
/// the saved one as the next save will match it; 0 when none has it.
int receiptSlotOfIdentity(const CompanionSession& session, const Book& book, std::int64_t identity);

/// The slot (1..receiptCount) in book as it is now of each inbox document's receipt waiting for
/// the next save, as that save will find it; 0 for one that is gone.
std::vector<int> pendingInboxSlots(const CompanionSession& session, const Book& book);

/// After a command that may have changed book: each inbox document waiting for the save follows
/// its receipt as it is now (edited, renumbered), and one whose receipt is gone (undone, deleted)
/// is dropped, its file left in the inbox. Followed command by command, a receipt entered later
/// with the entry number of one undone is never taken for it.
void followPendingReceipts(CompanionSession& session, const Book& book);

/// Records an import for the next save: the statement, the receipts it made, a log line and
/// the documents to attach to them (the statement file's among them). An import none of whose
/// receipts is left by then (undone) is not recorded, and a document goes only to the receipts
/// that are left.
void recordImport(CompanionSession& session, ImportedStatement statement,
                  std::vector<Kirjaus> receipts, const ChangeStamp& stamp,
                  std::vector<PendingDocument> documents = {});

}  // namespace tilivakka
