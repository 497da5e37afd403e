#include "model/account_slots.h"

#include <gtest/gtest.h>

#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;

// A chart read from a file may repeat a number or hold a 0; findAccount takes the first slot of a
// number and never a 0, and so must the index, however it is built.
TEST(AccountSlots, GiveTheFirstSlotOfANumberBuiltAtOnceOrAccountByAccount) {
  Book book;
  for (const std::int16_t number : {1000, 0, 3000, 1000, -5, 3000, 32767}) {
    addAccount(book, number, AccountType::Asset);
  }
  const AccountSlots whole(book);
  AccountSlots added;
  for (int i = 1; i <= book.accountCount(); ++i) added.add(book.accounts[i].number, i);
  for (const std::int16_t number : {1000, 3000, -5, 32767, 0, 2000}) {
    SCOPED_TRACE(number);
    const Tili* found = findAccount(book, number);
    const int expected = found == nullptr ? 0 : static_cast<int>(found - &book.accounts[1]) + 1;
    EXPECT_EQ(whole.find(number), expected);
    EXPECT_EQ(added.find(number), expected);
  }
  EXPECT_EQ(whole.find(1000), 1);
  EXPECT_EQ(whole.find(3000), 3);
  EXPECT_EQ(whole.find(0), 0);
}

}  // namespace
}  // namespace tilivakka
