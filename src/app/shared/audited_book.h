#pragma once

// A book read for the auditor: the book file as it is, its SHA-256, its companion's log,
// statements and documents, what became of the documents' files, and the previous period's
// book. Nothing of the treasurer's is written.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audit/audit_checks.h"
#include "audit/audit_sample.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// What the auditor chose.
struct AuditOptions {
  PackedDate after = 0;  // the changes after this day are listed; 0 for the period's end
  std::int64_t roundLimit = kDefaultRoundLimit;
  int sampleSize = kDefaultSampleSize;
};

struct AuditedBook {
  Book book;  // as read, not calculated
  std::string sha256;
  std::optional<Book> previous;  // calculated
  bool hasCompanion = false;
  CompanionContents companion;
  DocumentRecords documents;
  std::map<std::string, DocumentFileState> documentFiles;
  std::vector<std::int64_t> identities;
  /// Why the book, its companion or the previous book could not be read; the rest is then
  /// empty.
  std::optional<Refusal> refusal;
};

/// Reads the book at bookPath and, when previousPath is given, the previous period's book
/// (checked and calculated as --compare reads it). The companion is only looked at.
AuditedBook readAuditedBook(const std::string& bookPath, const std::string& previousPath);

struct AuditOutcome {
  std::vector<AuditFinding> findings;
  std::vector<int> sample;  // slots, ascending
};

/// The checks and the sample of a book read.
AuditOutcome auditOf(const AuditedBook& audited, const AuditOptions& options);

}  // namespace tilivakka
