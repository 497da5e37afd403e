/*
 * Tests the needs of a command against the book and shows a message for the first one lacking. The
 * tests form a single else-if chain, so one message appears even when several needs fail.
 */
#include "app/command_guard.h"

#include "model/windows1252.h"

namespace tilivakka {

bool commandGuard(const Book& book, platform::Window& owner, unsigned needs) {
  std::string_view refusal;
  if ((needs & kNeedBalances) != 0 && !book.balancesCalculated) {
    refusal = "Saldoja ei ole laskettu\nmuutosten jälkeen!!!"_w;
  } else if ((needs & kNeedAccounts) != 0 && book.accountCount() < 1) {
    refusal = "Järjestelmään ei ole syötetty tilejä!!!"_w;
  } else if ((needs & kNeedReceipts) != 0 && book.receiptCount() < 1) {
    refusal = "Järjestelmään ei ole syötetty kuitteja!!!"_w;
  } else {
    return true;
  }
  owner.messageBox(refusal, "Toiminto keskeytetty", platform::MessageIcon::Stop,
                   platform::MessageButtons::Ok);
  return false;
}

}  // namespace tilivakka
