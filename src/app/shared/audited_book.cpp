/*
 * Gathers what an audit looks at into one AuditedBook, then runs the checks on it without going
 * back to the files. The book comes first, because its SHA-256 is what the companion is compared
 * with. The previous period's book, the companion and the documents' records follow, and the first
 * refusal ends the reading. auditOf gives the checks pointers into the AuditedBook, so that must
 * outlive the call.
 */
#include "app/shared/audited_book.h"

#include <ctime>
#include <limits>

#include "app/shared/book_companion.h"
#include "app/shared/calculated_book.h"
#include "companion/document_store.h"
#include "file/book_file.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {

namespace {

// The last second of the day in local time: a change made on the day itself is not after it.
std::int64_t endOfDay(PackedDate day) {
  std::tm local{};
  // mktime carries a day past the month's end over: 31 December becomes day 32, which is 1 January
  // 00:00, and one second less is 31 December 23:59:59. Counting back from the next midnight also
  // holds on days of 23 or 25 hours.
  local.tm_mday = dateDay(day) + 1;
  local.tm_mon = dateMonth(day) - 1;
  local.tm_year = dateYear(day) - 1900;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) - 1;
}

}  // namespace

AuditedBook readAuditedBook(const std::string& bookPath, const std::string& previousPath) {
  AuditedBook audited;
  if (const BookFileRead read =
          readBookFile(audited.book, bookPath, FileReading::Mapped, &audited.sha256);
      !read) {
    audited.refusal = read.refusal();
    return audited;
  }
  if (!previousPath.empty()) {
    CalculatedBook previous = readCalculatedBook(previousPath, FileReading::Mapped);
    if (!previous.book) {
      audited.refusal = batchRefusal(previous);
      return audited;
    }
    audited.previous = std::move(previous.book.value());
  }
  if (!companionIsThere(bookPath)) {
    // Without a companion no receipt has an identity, but the list still has one place for each
    // receipt.
    audited.identities.assign(static_cast<std::size_t>(audited.book.receiptCount()), 0);
    return audited;
  }
  CompanionSession session;
  const std::optional<Message> message = readCompanion(
      session, audited.book, bookPath, audited.sha256, changeStampNow(), CompanionAccess::ReadOnly);
  if (session.keepAsItIs) {
    audited.refusal =
        companionRefusal(message, "Liitetiedostoa ei voi lukea.", companionPathOf(bookPath));
    return audited;
  }
  // readCompanion keeps its store to itself, so the companion is opened again for the documents'
  // records.
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, std::time(nullptr));
  if (!opening.store) {
    audited.refusal = companionRefusal(opening.message, "Liitetiedostoa ei voi lukea.",
                                       companionPathOf(bookPath));
    return audited;
  }
  Result<DocumentRecords> records = readDocumentRecords(*opening.store);
  if (!records) {
    audited.refusal = records.refusal();
    return audited;
  }
  // Set only once contents and records are both read, so auditOf passes both or neither.
  audited.hasCompanion = true;
  audited.companion = std::move(session.contents);
  audited.identities = std::move(session.identities);
  audited.documents = std::move(records.value());
  const std::string folder = documentFolderOf(bookPath);
  for (const DocumentRecord& record : audited.documents.documents) {
    audited.documentFiles[record.sha256] = documentFileState(folder, record.sha256);
  }
  return audited;
}

AuditOutcome auditOf(const AuditedBook& audited, const AuditOptions& options) {
  AuditInputs inputs;
  inputs.book = &audited.book;
  inputs.previous = audited.previous ? &*audited.previous : nullptr;
  inputs.companion = audited.hasCompanion ? &audited.companion : nullptr;
  inputs.documents = audited.hasCompanion ? &audited.documents : nullptr;
  inputs.documentFiles = audited.documentFiles;
  inputs.identities = audited.identities;
  inputs.roundLimit = options.roundLimit;
  PackedDate after = options.after;
  // A period that cannot be told leaves after at 0.
  if (after == 0) {
    const Result<PeriodDates> period = tasekirjaPeriod(audited.book.info);
    if (period) after = period.value().end;
  }
  // Without a day to count from the period's texts are the finding, not every change.
  inputs.changesAfter = after == 0 ? std::numeric_limits<std::int64_t>::max() : endOfDay(after);
  return {auditBook(inputs), auditSample(audited.book, audited.sha256, options.sampleSize)};
}

}  // namespace tilivakka
