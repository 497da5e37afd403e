#pragma once

// What the companion holds for the program, as values: read whole when the book is opened,
// written whole (the log and the statements only added to) when it is saved. The texts are
// Windows-1252, as the program's texts are; the database keeps them as UTF-8.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/companion_store.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// A bank statement imported into the book, for the balance checks and the auditor.
struct ImportedStatement {
  std::int64_t id = 0;  // its place in the companion; 0 until saved
  std::string fileName;
  std::string sha256;        // of the file's bytes
  std::int16_t account = 0;  // the book's bank account it went to
  std::string firstDate;     // "d.m.yyyy" of its first and last transaction
  std::string lastDate;
  std::optional<std::int64_t> openingBalance;  // cents, when the statement gives them
  std::optional<std::int64_t> closingBalance;
  std::int64_t importedAt = 0;  // seconds since 1970
  std::string user;
  std::vector<std::int64_t> receipts;  // the identities of the receipts made from it

  friend bool operator==(const ImportedStatement&, const ImportedStatement&) = default;
};

enum class ChangeKind {
  AccountAdded,
  AccountChanged,
  AccountRemoved,
  ReceiptAdded,
  ReceiptChanged,
  ReceiptRemoved,
  ReceiptRenumbered,
  GeneralInformation,
  Import,
  BookChangedOutside,  // the book's file is not the one the companion saw saved
  DocumentAttached,    // a receipt's document (companion/document_store.h)
  DocumentRemoved,     // a link removed, or a loose document deleted
  AuditPack,           // the auditor's pack was made of the book as saved
};

/// The kind as the companion stores it ("receipt-changed"); nullopt for one it does not know.
std::string_view changeKindCode(ChangeKind kind);
std::optional<ChangeKind> changeKindFromCode(std::string_view code);
/// The kind as the user reads it: "Kuitti muutettu".
std::string_view changeKindText(ChangeKind kind);

/// A log line's time as the list and `--history` show it, in local time: "2027-01-04 12:30:05".
std::string changeTimeText(std::int64_t seconds);

/// One line of the change log.
struct ChangeLogEntry {
  std::int64_t id = 0;    // its place in the log, in the order written; 0 until saved
  std::int64_t time = 0;  // seconds since 1970
  std::string user;       // the login name; kOutsideUser for a change made by another program
  ChangeKind kind = ChangeKind::ReceiptChanged;
  std::string subject;       // "Kuitti 12", "Tili 1910", "Yleistiedot", a statement's name
  std::int64_t receipt = 0;  // the receipt's identity; 0 when the line is of no receipt
  std::string before;        // the record as it was and as it became; empty for none
  std::string after;

  friend bool operator==(const ChangeLogEntry&, const ChangeLogEntry&) = default;
};

/// The user of a change found in the book's file that no save of the program made.
inline constexpr std::string_view kOutsideUser = "(ohjelman ulkopuolella)";

/// A receipt of the book as last saved, with the identity that follows it through edits.
struct SavedReceipt {
  std::int64_t identity = 0;
  Kirjaus receipt;
};

struct CompanionContents {
  std::string bookSha256;  // of the book's file as last saved; empty when none was recorded
  std::int64_t savedAt = 0;
  /// The details as the store keeps them (UTF-8 texts under the features' keys), as read.
  std::map<std::string, std::string> details;
  /// The bank import's rules in the text form of a rules file (UTF-8, as the import reads and
  /// writes it); empty for none. The import owns the form, the companion only keeps it.
  std::string rulesText;
  /// The companion holds the rules (written once, even as none): a rules file beside the book,
  /// from before the companion, is then read no more.
  bool rulesKept = false;
  std::vector<ImportedStatement> statements;
  std::vector<ChangeLogEntry> log;     // oldest first
  std::vector<SavedReceipt> receipts;  // in the book's order
  std::int64_t lastIdentity = 0;       // the largest identity ever given
};

/// Everything the store holds; refused, naming the file, when SQLite fails part-way.
Result<CompanionContents> readCompanionContents(CompanionStore& store);

enum class CompanionWrite {
  Added,  // the companion the contents were read from: only what is new is added to the log
  Whole,  // another companion (a new name, a copy): the log and statements as they stand
};

/// Writes contents inside a transaction of store's: the rules and receipts as they are, the
/// statements and log lines not saved yet added and given their ids, and with Whole the details
/// (with Added they are the features' own, who write them as they change). The ids are given
/// before the commit: a caller whose transaction fails goes on with its copy from before. With
/// Added, stored (when given) are the receipts the file holds, and only the ones that differ
/// are written: a save after one edit writes one receipt, not the book's thousands.
bool writeCompanionContents(CompanionStore& store, CompanionContents& contents, CompanionWrite how,
                            const std::vector<SavedReceipt>* stored = nullptr);

/// True when the receipts agree in every field the book's file keeps.
bool sameStoredFields(const Kirjaus& a, const Kirjaus& b);

/// What the next period's companion starts with: the rules and the details, never the log,
/// the statements or the receipts.
CompanionContents nextPeriodContents(const CompanionContents& contents);

/// The persistent fields of a receipt (not the ledger's working counter) as bytes, and back;
/// false for bytes that are not such a receipt.
std::string encodeReceipt(const Kirjaus& receipt);
bool decodeReceipt(std::string_view bytes, Kirjaus& receipt);

}  // namespace tilivakka
