/*
 * Turns the values typed for an account into a record, or into a refusal with a message for the
 * user. The checks run in a fixed order and the first failure is the one reported. The book is
 * only consulted for numbers already in use and is never changed, so storing the result is up to
 * the caller.
 */
#include "accounts/account_fields.h"

#include "model/windows1252.h"

namespace tilivakka {

namespace {

Refusal refused(std::string_view reason) {
  return {std::string("Tilin tiedoissa on virhe:\n\n") + std::string(reason), "Tilin tiedot",
          MessageIcon::Stop};
}

}  // namespace

Result<Tili> accountFromFields(const AccountFields& fields, const Book& book, TakenNumber taken) {
  Tili account;
  account.number = fields.number;
  if (account.number < 1000 || account.number > 9999) {
    return refused("Tilin numeron on oltava\nvälillä 1000 - 9999."_w);
  }
  if (taken == TakenNumber::Refused && findAccount(book, account.number) != nullptr) {
    return refused("Tilin numero on jo käytössä."_w);
  }
  account.name = fields.name;
  if (account.name.empty()) return refused("Tilin nimi on väärin."_w);
  account.type = static_cast<std::int16_t>(fields.type);
  // No selection arrives as a negative value, which stays negative through the cast above.
  if (account.type < 0) return refused("Tilityyppiä ei ole valittu."_w);

  account.rangeStart = fields.rangeStart;
  account.rangeEnd = fields.rangeEnd;
  if (fields.openingDebit < 0 || fields.openingCredit < 0) {
    return refused("Tilin alkusaldo ei saa\nolla negatiivinen.");
  }
  // Beyond the range of amounts a balance could not even be held, let alone added up.
  if (!fitsMoney(fields.openingDebit) || !fitsMoney(fields.openingCredit)) {
    return refused("Tilin alkusaldo on liian suuri.");
  }
  // The narrowing casts rely on the range check just before them; a larger amount would not keep
  // its value.
  account.openingDebit = static_cast<Money>(fields.openingDebit);
  account.openingCredit = static_cast<Money>(fields.openingCredit);
  // Zero amounts pass for every type, so an income account with 0 and 0 is accepted while one with
  // an opening credit of 500 is refused.
  const bool mayHaveOpening =
      account.hasType(AccountType::Asset) || account.hasType(AccountType::Capital);
  if (!mayHaveOpening && (account.openingDebit != 0 || account.openingCredit != 0)) {
    return refused("Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."_w);
  }
  return account;
}

}  // namespace tilivakka
