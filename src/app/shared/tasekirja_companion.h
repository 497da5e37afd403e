#pragma once

// The tasekirja's details and the statements' balances, kept in the companion beside the book.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_contents.h"
#include "model/refusal.h"
#include "session/companion_session.h"
#include "yearend/itemisations.h"
#include "yearend/tasekirja_details.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {

/// What the companion holds for the tasekirja of a period.
struct StoredTasekirja {
  TasekirjaDetails details;                  // newTasekirjaDetails() when none are stored
  std::vector<StatementBalance> statements;  // the imported statements' closing balances
  int importedReceipts = 0;                  // receipts made from imported statements
  std::optional<Message> message;            // why the companion could not be read, for the user
};

/// The tasekirja's part of a companion's contents, with the imports not yet saved
/// (pendingImports, none for none): the details under "tasekirja.", and the closing balance of
/// every statement that has one on its last day ("d.m.yyyy"; one that reads as no date is left
/// out).
StoredTasekirja storedTasekirjaOf(const CompanionContents& contents,
                                  const std::vector<PendingImport>& pendingImports,
                                  const PeriodDates& period);

/// The same, read from the companion of the book at bookPath without changing it (as a batch
/// command reads); an untitled book (an empty path) or a book without a companion has nothing
/// stored, and an unreadable companion gives its message beside nothing.
StoredTasekirja readStoredTasekirja(const std::string& bookPath, const PeriodDates& period,
                                    std::time_t now);

/// Puts the details of the period into the session's contents, as storeTasekirjaDetails puts
/// them into the file: what the program holds stays the file's, and a new companion (an untitled
/// book's first save) takes them from there. The period's own itemisations replace those kept
/// before.
void keepTasekirjaDetails(CompanionSession& session, const TasekirjaDetails& details,
                          const PeriodDates& period);

/// Stores the details of the period into the companion of the book at bookPath at once (made
/// when there is none), all of them or none, as keepTasekirjaDetails puts them. The refusal
/// names the file; an untitled book is refused with "Talleta kirjanpito ensin, niin
/// tasekirjan tiedot tallettuvat sen rinnalle.".
Result<void> storeTasekirjaDetails(const std::string& bookPath, const TasekirjaDetails& details,
                                   const PeriodDates& period, std::time_t now);

}  // namespace tilivakka
