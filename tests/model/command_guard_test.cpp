/*
 * Checks which refusal a command gets when the book lacks something it needs. Each case sets up a
 * book in a given state, passes a mask of needs and compares the whole refusal, or expects none.
 */
#include "model/command_guard.h"

#include <gtest/gtest.h>

#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

// Only needs named in the mask count. With balances not calculated and no receipts, a mask of
// kNeedReceipts alone reports the receipts, while the full mask reports the balances.
TEST(CommandGuard, TheFirstMissingThingWinsInTheOrderBalancesAccountsReceipts) {
  struct Case {
    const char* name;
    bool accounts, receipts, calculated;
    unsigned needs;
    const char* message;  // none when the command may run
  } cases[] = {
      {"nothing needed", false, false, false, kNeedsNothing, nullptr},
      {"balances first", false, false, false, kNeedAccounts | kNeedReceipts | kNeedBalances,
       "Saldoja ei ole laskettu\nmuutosten jälkeen!!!"},
      {"then accounts", false, false, true, kNeedAccounts | kNeedReceipts | kNeedBalances,
       "Järjestelmään ei ole syötetty tilejä!!!"},
      {"then receipts", true, false, true, kNeedAccounts | kNeedReceipts | kNeedBalances,
       "Järjestelmään ei ole syötetty kuitteja!!!"},
      {"receipts alone", true, false, false, kNeedReceipts,
       "Järjestelmään ei ole syötetty kuitteja!!!"},
      {"opening balance sheet without receipts", true, false, true, kNeedBalances | kNeedAccounts,
       nullptr},
      {"everything there", true, true, true, kNeedAccounts | kNeedReceipts | kNeedBalances,
       nullptr},
  };
  for (const auto& c : cases) {
    Book book;
    if (c.accounts) addAccount(book, 1000, AccountType::Asset);
    // The receipt posts to account 1000, which the line above has added in the one case that has
    // receipts.
    if (c.receipts) addReceipt(book, {{1000, 1, 0}});
    book.balancesCalculated = c.calculated;
    const Result<void> guard = commandGuard(book, c.needs);
    ASSERT_EQ(guard.ok(), c.message == nullptr) << c.name;
    // A guard that passed holds no refusal to compare.
    if (c.message == nullptr) continue;
    EXPECT_EQ(guard.refusal(), (Refusal{utf8ToWindows1252Lossy(c.message), "Toiminto keskeytetty",
                                        MessageIcon::Stop}))
        << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
