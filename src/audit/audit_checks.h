#pragma once

// The routine checks an auditor makes of a book before reading it: each finding with the
// receipt, account, statement or log line it was found in. Nothing here reads a file; the
// caller gives the book, its companion's values and what became of the documents' files.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "companion/companion_contents.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "model/book.h"

namespace tilivakka {

/// Which check found something, in the order the table lists them.
enum class AuditCheck {
  Opening,          // an opening balance is not the previous period's closing balance
  Unbalanced,       // a receipt's debits and credits differ
  LineAccount,      // a line on an account the chart lacks, a sum or the result account
  Numbering,        // a number twice, a gap, or a number out of date order
  Period,           // a receipt outside the period, or period texts that are not dates
  BankStatement,    // a gap between statements, or the book's balance against one
  NegativeBalance,  // an asset account below zero on some day
  NoDocument,       // a receipt without a document
  DocumentMissing,  // a linked document's file is gone
  DocumentChanged,  // a linked document's file is not the one attached
  ChangedAfter,     // a line of the change log after the auditor's date
  RoundSum,         // a round amount at or over the limit
  PossibleDouble,   // the same date, amount and accounts as an earlier receipt
};

/// The check's name in the table: "Alkusaldot" (Windows-1252).
std::string_view auditCheckName(AuditCheck check);

/// One finding: where ("Kuitti 12 15.01.2026 Jäsenmaksu", "Tili 1910 Pankkitili") and what.
/// Texts are Windows-1252.
struct AuditFinding {
  AuditCheck check = AuditCheck::Opening;
  std::string where;
  std::string text;

  friend bool operator==(const AuditFinding&, const AuditFinding&) = default;
};

/// A round sum is a whole multiple of this: 100,00.
inline constexpr std::int64_t kRoundSumStep = 10000;
/// The default limit of the round sums: 500,00.
inline constexpr std::int64_t kDefaultRoundLimit = 50000;

struct AuditInputs {
  const Book* book = nullptr;      // as read from its file, not necessarily calculated
  const Book* previous = nullptr;  // the previous period's book, calculated; none for none
  const CompanionContents* companion = nullptr;  // none when the book has no companion
  const DocumentRecords* documents = nullptr;
  /// The state of each linked document's file, by its SHA-256; one not given is Ok.
  std::map<std::string, DocumentFileState> documentFiles;
  /// The receipts' identities by slot (index 0 is slot 1); 0 for a receipt the companion does
  /// not know.
  std::vector<std::int64_t> identities;
  /// The log's lines made later than this (seconds since 1970) are listed.
  std::int64_t changesAfter = 0;
  std::int64_t roundLimit = kDefaultRoundLimit;
};

/// Every finding, check by check in the order of AuditCheck, each check's in the receipts' or
/// the accounts' order.
std::vector<AuditFinding> auditBook(const AuditInputs& inputs);

/// A receipt as the findings name it: "Kuitti 12 15.01.2026 Jäsenmaksu".
std::string receiptPlace(const Kirjaus& receipt);

/// A receipt's amount: the total of its debits, in cents.
std::int64_t receiptAmount(const Kirjaus& receipt);

}  // namespace tilivakka
