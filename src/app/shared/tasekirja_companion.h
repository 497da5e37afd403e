#pragma once

// The tasekirja's details and the statements' balances, kept in the companion beside the book.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "model/refusal.h"
#include "yearend/itemisations.h"
#include "yearend/tasekirja_details.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {

/// What the companion holds for the tasekirja of a period.
struct StoredTasekirja {
  TasekirjaDetails details;                  // newTasekirjaDetails() when none are stored
  std::vector<StatementBalance> statements;  // the imported statements' closing balances
  int importedReceipts = 0;
  std::optional<Message> message;  // why the companion could not be read, for the user
};

/// Reads the companion of the book at bookPath without changing it; an untitled book (an empty
/// path) or a book without a companion has nothing stored. now dates nothing here (a read never
/// sets a file aside) but is the companion's to be given.
StoredTasekirja readStoredTasekirja(const std::string& bookPath, const PeriodDates& period,
                                    std::time_t now);

/// Stores the details of the period into the companion of the book at bookPath (made when
/// there is none), all of them or none: the period's own itemisations replace those stored
/// before. The refusal names the file; an untitled book is refused with "Talleta kirjanpito
/// ensin, niin tasekirjan tiedot tallettuvat sen rinnalle.".
Result<void> storeTasekirjaDetails(const std::string& bookPath, const TasekirjaDetails& details,
                                   const PeriodDates& period, std::time_t now);

}  // namespace tilivakka
