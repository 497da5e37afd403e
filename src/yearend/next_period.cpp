#include "yearend/next_period.h"

#include <cstdio>
#include <string>

#include "calc/balance_calculation.h"
#include "model/command_guard.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr const char* kCaption = "Uusi tilikausi";

Refusal refusal(std::string text) {
  return Refusal{std::move(text), kCaption, MessageIcon::Stop};
}

std::string withNumber(std::string_view format, int number) {
  char text[160];
  std::snprintf(text, sizeof text, std::string(format).c_str(), number);
  return text;
}

std::string chooseText() {
  return std::string("Valitse pääomatili, jolle\ntilikauden tulos siirretään."_w);
}

// A balance of D - C cents as an opening on its own side, when Money holds it.
bool openWith(Tili& account, std::int64_t net) {
  const std::int64_t magnitude = net < 0 ? -net : net;
  if (!fitsMoney(magnitude)) return false;
  account.openingDebit = net > 0 ? static_cast<Money>(magnitude) : 0;
  account.openingCredit = net < 0 ? static_cast<Money>(magnitude) : 0;
  return true;
}

}  // namespace

std::vector<int> capitalAccountSlots(const Book& book) {
  std::vector<int> slots;
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (book.accounts[i].hasType(AccountType::Capital)) slots.push_back(i);
  }
  return slots;
}

Result<Book> nextPeriodBook(const Book& calculated, const NextPeriodChoice& choice) {
  if (Result<void> guard = commandGuard(calculated, kNeedBalances); !guard) {
    return guard.refusal();
  }
  if (Result<void> checked = checkOpeningBalances(calculated); !checked) {
    return checked.refusal();
  }
  if (choice.resultAccount == 0) return refusal(chooseText());
  const Tili* chosen = findAccount(calculated, choice.resultAccount);
  if (chosen == nullptr) {
    return refusal(withNumber("Tiliä %d ei ole tilikartassa.\n"_w, choice.resultAccount) +
                   chooseText());
  }
  if (!chosen->hasType(AccountType::Capital)) {
    return refusal(withNumber("Tili %d ei ole pääomatili.\n"_w, choice.resultAccount) +
                   chooseText());
  }

  // The calculation left the period's result on the result account: a surplus on its debit
  // side, which the chosen capital account takes on its credit side.
  std::int64_t result = 0;
  for (const Tili& account : calculated.accounts.all()) {
    if (account.hasType(AccountType::Result)) {
      result = std::int64_t{account.balanceDebit} - account.balanceCredit;
      break;
    }
  }

  Book next;
  next.info.associationName = calculated.info.associationName;
  next.info.periodStart = choice.periodStart;
  next.info.periodEnd = choice.periodEnd;
  next.accounts.reserve(static_cast<std::size_t>(calculated.accountCount()));
  std::int64_t openingTotal = 0;
  for (const Tili& old : calculated.accounts.all()) {
    Tili& account = next.accounts.append();
    account.number = old.number;
    account.name = old.name;
    account.type = old.type;
    account.rangeStart = old.rangeStart;
    account.rangeEnd = old.rangeEnd;
    if (!old.hasType(AccountType::Asset) && !old.hasType(AccountType::Capital)) continue;
    std::int64_t net = std::int64_t{old.balanceDebit} - old.balanceCredit;
    if (&old == chosen) net -= result;
    if (!openWith(account, net)) {
      return refusal(withNumber("Tilin %d alkusaldo uudella tilikaudella\n"_w, old.number) +
                     "olisi " + formatMoney(net < 0 ? -net : net) +
                     std::string(" mk, enemmän kuin ohjelma voi pitää."_w));
    }
    openingTotal += net;
  }
  // Even by construction when every receipt balances and every balance lies on a typed
  // account; a book file may break either, and the next period must not start uneven.
  if (openingTotal != 0) {
    return refusal(std::string("Uuden tilikauden alkusaldot eivät menisi tasan:\nvirhe on "_w) +
                   formatMoney(openingTotal) +
                   std::string(" mk. Tarkista, että jokainen kuitti täsmää\n"_w) +
                   std::string("ja että jokaisella tilillä on tyyppi."_w));
  }
  next.modified = true;
  next.storedChanges = calculated.storedChanges + 1;
  return next;
}

}  // namespace tilivakka
