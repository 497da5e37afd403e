/*
 * Builds a book for each row of a table, asks commandGuard whether a command with the given needs
 * may run, and checks both the answer and what the user was told. A refusal shows exactly one
 * message, for the first missing thing only, and a permitted command shows none.
 */
#include "app/command_guard.h"

#include <gtest/gtest.h>

#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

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
    // A new script for each case keeps the messages of earlier cases out of the count.
    testing::ScriptedUi ui;
    Book book;
    if (c.accounts) addAccount(book, 1000, AccountType::Asset);
    if (c.receipts) addReceipt(book, {{1000, 1, 0}});
    // Set by hand, as nothing is calculated here: the guard is tested on the flag alone, and a
    // one-line receipt is enough for it.
    book.balancesCalculated = c.calculated;
    EXPECT_EQ(commandGuard(book, ui.mainWindow, c.needs), c.message == nullptr) << c.name;
    if (c.message == nullptr) {
      EXPECT_TRUE(ui.script.messages().empty()) << c.name;
      continue;
    }
    // Fatal on a mismatch, so that index 0 below is there to read.
    ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(ui.script.messages()[0].caption, "Toiminto keskeytetty") << c.name;
    EXPECT_EQ(ui.script.messages()[0].icon, platform::MessageIcon::Stop) << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
