#include "app/shared/tasekirja_companion.h"

#include <charconv>

#include "companion/companion_store.h"
#include "companion/statement_balances.h"
#include "model/windows1252.h"
#include "yearend/tasekirja_detail_keys.h"

namespace tilivakka {

namespace {

// A statement's day as the import writes it, "2026-12-31", or as the receipt dialog reads one.
std::optional<PackedDate> statementDate(const std::string& text) {
  int parts[3] = {0, 0, 0};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(at, end, parts[i]);
    if (error != std::errc()) return parseDate(text);
    at = next;
    if (i < 2) {
      if (at == end || *at != '-') return parseDate(text);
      ++at;
    }
  }
  const int year = parts[0];
  const int month = parts[1];
  const int day = parts[2];
  if (at != end || year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  return packDate(day, month, year);
}

}  // namespace

StoredTasekirja readStoredTasekirja(const std::string& bookPath, const PeriodDates& period,
                                    std::time_t now) {
  StoredTasekirja stored;
  stored.details = newTasekirjaDetails();
  if (bookPath.empty()) return stored;
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, now);
  stored.message = opening.message;
  if (!opening.store) return stored;
  CompanionStore& store = *opening.store;
  std::map<std::string, std::string> keys;
  for (auto& [key, value] : store.details()) {
    if (key.starts_with(kTasekirjaKeyPrefix)) keys.emplace(key, value);
  }
  stored.details = tasekirjaDetailsFromKeys(keys, period);
  for (const StatementClosing& closing : statementClosings(store)) {
    if (const std::optional<PackedDate> date = statementDate(closing.lastDate)) {
      stored.statements.push_back({closing.account, *date, closing.closing});
    }
  }
  stored.importedReceipts = importedReceiptCount(store);
  return stored;
}

Result<void> storeTasekirjaDetails(const std::string& bookPath, const TasekirjaDetails& details,
                                   const PeriodDates& period, std::time_t now) {
  if (bookPath.empty()) {
    return Refusal{"Talleta kirjanpito ensin, niin tasekirjan tiedot tallettuvat sen rinnalle.",
                   "Tasekirja", MessageIcon::Information};
  }
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::ReadWrite, now);
  if (!opening.store || opening.store->readOnly()) {
    if (opening.message) return *opening.message;
    return Refusal{"Tasekirjan tietoja ei voi tallettaa.",
                   utf8ToWindows1252Lossy(companionPathOf(bookPath)), MessageIcon::Stop};
  }
  const std::map<std::string, std::string> keys = tasekirjaDetailKeys(details, period);
  // This period's own itemisations are replaced whole; the other periods' stay theirs.
  const std::string own = tasekirjaItemisationPrefix(period);
  return opening.store->transaction([&](CompanionStore& store) {
    for (const auto& [key, value] : store.details()) {
      (void)value;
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
