/*
 * Tests the needed bits against the book in a fixed order and stops at the first unmet one, so a
 * book that lacks several things gets one message, with outdated balances named before empty
 * tables.
 */
#include "model/command_guard.h"

#include "model/windows1252.h"

namespace tilivakka {

Result<void> commandGuard(const Book& book, unsigned needs) {
  std::string_view missing;
  if ((needs & kNeedBalances) != 0 && !book.balancesCalculated) {
    missing = "Saldoja ei ole laskettu\nmuutosten jälkeen!!!"_w;
  } else if ((needs & kNeedAccounts) != 0 && book.accountCount() < 1) {
    missing = "Järjestelmään ei ole syötetty tilejä!!!"_w;
  } else if ((needs & kNeedReceipts) != 0 && book.receiptCount() < 1) {
    missing = "Järjestelmään ei ole syötetty kuitteja!!!"_w;
  } else {
    return {};
  }
  return Refusal{std::string(missing), "Toiminto keskeytetty", MessageIcon::Stop};
}

}  // namespace tilivakka
