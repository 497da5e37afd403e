#pragma once

// The account dialog's fields as read, and the checks that turn them into an account.

#include <cstdint>
#include <string>

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// What the account dialog's fields hold, read but not yet checked.
struct AccountFields {
  std::int16_t number = 0;
  std::string name;               // Windows-1252, as typed
  int type = -1;                  // the list position, which is the type; -1 when none is chosen
  std::int64_t openingDebit = 0;  // cents, as parsed: may be negative or beyond Money
  std::int64_t openingCredit = 0;
  std::int16_t rangeStart = 0;
  std::int16_t rangeEnd = 0;
};

/// Whether a number another account of the chart has already is refused: a new account must
/// take a free one, a changed one may share it.
enum class TakenNumber { Refused, Allowed };

/// The account the fields describe, its working figures zero; or the refusal of the first
/// check that fails, in this order: the number (1000 to 9999, then free when so asked), the name,
/// the type, the opening amounts (not negative, within Money, only on asset and capital
/// accounts). The refusal reads "Tilin tiedoissa on virhe:" and the reason, under "Tilin tiedot".
Result<Tili> accountFromFields(const AccountFields& fields, const Book& book, TakenNumber taken);

}  // namespace tilivakka
