/*
 * Checks the account chart, the reset of a whole book and the values new records start with. The
 * tests build a small chart from a list of numbers, change it in place and read the numbers back.
 * Account slots count from 1, so slot and list position differ by one from ordinary vector
 * indexes.
 */
#include "model/book.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ansi.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::ansi;

// Slots follow the order of the list; nothing is sorted or dropped. The reorder cases need this,
// as they start from charts with one number out of place.
Book bookWithNumbers(std::initializer_list<std::int16_t> numbers) {
  Book book;
  for (const auto number : numbers) addAccount(book, number, AccountType::Asset);
  return book;
}

std::vector<std::int16_t> numbersOf(const Book& book) {
  std::vector<std::int16_t> numbers;
  for (int i = 1; i <= book.accountCount(); ++i) numbers.push_back(book.accounts[i].number);
  return numbers;
}

TEST(FindAccount, FindsTheFirstSlotWithTheNumberAndNeverNumberZero) {
  // The 0 sits in slot 1 and 2000 in slots 2 and 3, so a stored 0 still gives nullptr and the
  // repeated number gives slot 2.
  Book book = bookWithNumbers({0, 2000, 2000, 3000});
  book.accounts[2].name = "first";
  EXPECT_EQ(findAccount(book, 0), nullptr);
  EXPECT_EQ(findAccount(book, 2000), &book.accounts[2]);
  EXPECT_EQ(findAccount(book, 3000), &book.accounts[4]);
  EXPECT_EQ(findAccount(book, 2500), nullptr);
}

// Each case overwrites the number in one slot and then has that entry moved. In the first, 2000 in
// slot 3 passes 3000, stops behind 1000 and ends in slot 2.
TEST(ReorderAccount, MovesOneEntryToItsPlaceWithoutPassingEqualNumbers) {
  struct Case {
    const char* name;
    std::initializer_list<std::int16_t> before;
    int slot;
    std::int16_t changedTo;
    int newSlot;
    std::vector<std::int16_t> after;
  } cases[] = {
      {"new entry moves to the front", {1000, 3000, 2000}, 3, 2000, 2, {1000, 2000, 3000}},
      {"changed first moves to the end", {1000, 2000, 3000}, 1, 9999, 3, {2000, 3000, 9999}},
      {"in place stays", {1000, 2000, 3000}, 2, 2500, 2, {1000, 2500, 3000}},
      {"equal numbers keep their order", {1000, 2000, 2000}, 1, 2000, 1, {2000, 2000, 2000}},
      {"one account", {5000}, 1, 1234, 1, {1234}},
      {"negative numbers sort as signed", {-5, 10, 20}, 3, -32768, 1, {-32768, -5, 10}},
      {"last moves past several", {1000, 2000, 3000, 4000}, 4, 1500, 2, {1000, 1500, 2000, 3000}},
  };
  for (const auto& c : cases) {
    Book book = bookWithNumbers(c.before);
    book.accounts[c.slot].number = c.changedTo;
    // The name marks the moved entry. With {2000, 2000, 2000} the numbers alone could not show
    // that it stayed in slot 1.
    book.accounts[c.slot].name = "moved";
    const int result = reorderAccount(book, c.slot);
    EXPECT_EQ(result, c.newSlot) << c.name;
    EXPECT_EQ(numbersOf(book), c.after) << c.name;
    EXPECT_EQ(book.accounts[result].name, "moved") << c.name;
  }
}

TEST(ClearBook, LeavesANewBookAndKeepsTheFilePath) {
  Book book = bookWithNumbers({1000, 2000});
  book.receipts.append(std::int16_t{1});
  book.info.associationName = "Toinen";
  // Each flag is set to the opposite of what a cleared book must hold, so a flag left untouched
  // fails below.
  book.modified = book.balancesCalculated = true;
  book.untitled = false;
  book.filePath = "/tmp/kirja.tvk";
  book.fileTitle = "kirja.tvk";

  clearBook(book);

  EXPECT_EQ(book.accountCount(), 0);
  EXPECT_EQ(book.receiptCount(), 0);
  EXPECT_EQ(book.info.associationName, "Malliyhdistys ry.");
  EXPECT_EQ(book.info.periodStart, "1.1.1996");
  EXPECT_EQ(book.info.periodEnd, "31.12.1996");
  EXPECT_EQ(book.fileTitle, "UUSI");
  // The path outlives the reset although the title goes back to UUSI.
  EXPECT_EQ(book.filePath, "/tmp/kirja.tvk");
  EXPECT_FALSE(book.modified);
  EXPECT_FALSE(book.balancesCalculated);
  EXPECT_TRUE(book.untitled);
}

TEST(AccountTypeName, NamesTheFiveChoosableTypesOnly) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {0, "Tulotili"},   {1, "Menotili"},  {2, "Omaisuustili"},
      {3, "Pääomatili"}, {4, "Tulostili"}, {5, ""},
      {6, ""},           {-1, ""},         {7, ""},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(accountTypeName(type), ansi(name)) << type;

  const std::vector<std::string_view> choices = accountTypeChoices();
  ASSERT_EQ(choices.size(), 5u);
  // The position in the choice list equals the type number, so the order of the choices must
  // follow the numbers 0 to 4.
  for (std::int16_t type = 0; type < 5; ++type) EXPECT_EQ(choices[type], accountTypeName(type));
}

TEST(NewRecords, StartAsTheDialogsExpect) {
  const Tili account;
  EXPECT_EQ(account.number, 0);
  EXPECT_TRUE(account.hasType(AccountType::Unset));
  // The one constructor argument fills both the entry number and the receipt number.
  const Kirjaus receipt(7);
  EXPECT_EQ(receipt.entryNumber, 7);
  EXPECT_EQ(receipt.receiptNumber, 7);
  EXPECT_EQ(receipt.date, 0);
  EXPECT_EQ(receipt.kind, 1);
  for (int k = 0; k < kPostingLines; ++k) EXPECT_TRUE(postingLine(receipt, k).empty());
}

}  // namespace
}  // namespace tilivakka
