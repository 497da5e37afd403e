/*
 * Carries the tasekirja's details and bank statement balances between the companion's key-value
 * contents and typed structures. Reading opens the companion read-only and hands its contents to
 * storedTasekirjaOf, which also takes in imports not yet saved. Writing has two forms that must
 * agree: keepTasekirjaDetails changes the session's map, storeTasekirjaDetails the file. Both turn
 * the details into keys with tasekirjaDetailKeys and drop the period's itemisations that are no
 * longer among them.
 */
#include "app/shared/tasekirja_companion.h"

#include "companion/companion_store.h"
#include "yearend/tasekirja_detail_keys.h"

namespace tilivakka {

namespace {

// Receipts are counted before the balance is looked at, so a statement without a closing balance
// still adds to the count. The cap of 1000000 for a statement keeps its size within int before the
// cast.
void addStatement(StoredTasekirja& stored, const ImportedStatement& statement) {
  stored.importedReceipts +=
      static_cast<int>(std::min<std::size_t>(statement.receipts.size(), 1000000));
  if (!statement.closingBalance) return;
  if (const std::optional<PackedDate> date = parseDate(statement.lastDate)) {
    stored.statements.push_back({statement.account, *date, *statement.closingBalance});
  }
}

// The contents keep the details as the store does, in UTF-8.
std::map<std::string, std::string> tasekirjaKeysOf(
    const std::map<std::string, std::string>& details) {
  std::map<std::string, std::string> keys;
  for (const auto& [key, value] : details) {
    if (key.starts_with(kTasekirjaKeyPrefix)) keys.emplace(key, value);
  }
  return keys;
}

}  // namespace

StoredTasekirja storedTasekirjaOf(const CompanionContents& contents,
                                  const std::vector<PendingImport>& pendingImports,
                                  const PeriodDates& period) {
  StoredTasekirja stored;
  stored.details = tasekirjaDetailsFromKeys(tasekirjaKeysOf(contents.details), period);
  for (const ImportedStatement& statement : contents.statements) addStatement(stored, statement);
  for (const PendingImport& pending : pendingImports) {
    ImportedStatement statement = pending.statement;
    // addStatement looks only at how many receipts there are, so zeros stand in for the pending
    // ones: three pending receipts become three zeros and count as 3.
    statement.receipts.assign(pending.receipts.size(), 0);
    addStatement(stored, statement);
  }
  return stored;
}

StoredTasekirja readStoredTasekirja(const std::string& bookPath, const PeriodDates& period,
                                    std::time_t now) {
  StoredTasekirja stored;
  // Set before the first return, so that an untitled book or a failed opening still gives usable
  // details.
  stored.details = newTasekirjaDetails();
  if (bookPath.empty()) return stored;
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, now);
  if (!opening.store) {
    stored.message = opening.message;
    return stored;
  }
  const Result<CompanionContents> contents = readCompanionContents(*opening.store);
  if (!contents) {
    stored.message = contents.refusal();
    return stored;
  }
  stored = storedTasekirjaOf(contents.value(), {}, period);
  // The assignment above replaces the whole structure, so the message of the opening has to be put
  // in after it.
  stored.message = opening.message;
  return stored;
}

void keepTasekirjaDetails(CompanionSession& session, const TasekirjaDetails& details,
                          const PeriodDates& period) {
  std::map<std::string, std::string>& kept = session.contents.details;
  // This period's own itemisations are replaced whole; the other periods' stay theirs.
  const std::string own = tasekirjaItemisationPrefix(period);
  // Erasing comes before adding: done the other way round, it would take the new itemisations too,
  // as they share the prefix.
  std::erase_if(kept, [&own](const auto& entry) { return entry.first.starts_with(own); });
  for (const auto& [key, value] : tasekirjaDetailKeys(details, period)) {
    kept[key] = value;
  }
}

Result<void> storeTasekirjaDetails(const std::string& bookPath, const TasekirjaDetails& details,
                                   const PeriodDates& period, std::time_t now) {
  if (bookPath.empty()) {
    return Refusal{"Talleta kirjanpito ensin, niin tasekirjan tiedot tallettuvat sen rinnalle.",
                   "Tasekirja", MessageIcon::Information};
  }
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadWrite, now);
  // A store can open and still be read-only; that is refused here, before the transaction starts.
  if (!opening.store || opening.store->readOnly()) {
    return companionRefusal(opening.message, "Tasekirjan tietoja ei voi tallettaa.",
                            companionPathOf(bookPath));
  }
  const std::map<std::string, std::string> keys = tasekirjaDetailKeys(details, period);
  const std::string own = tasekirjaItemisationPrefix(period);
  return opening.store->transaction([&](CompanionStore& store) {
    for (const auto& [key, value] : store.details()) {
      (void)value;
      // Only keys the new details lack are removed, the rest being overwritten below. If the
      // period had a, b and c and now has a and b, c goes. A false from any step fails the
      // transaction, so nothing is half stored.
      if (key.starts_with(own) && keys.find(key) == keys.end() && !store.removeDetail(key)) {
        return false;
      }
    }
    for (const auto& [key, value] : keys) {
      if (!store.setDetail(key, value)) return false;
    }
    return true;
  });
}

}  // namespace tilivakka
