/*
 * Checks how a calculated book becomes the opening book of the following period. A generated or
 * hand-built Book has its balances calculated, then nextPeriodBook returns a Result holding either
 * the new Book or a refusal with text, caption and icon. Generated books are compared with their
 * successors account by account, small fixed books pin exact amounts, and a table of bad inputs
 * pins the messages. Balances are compared as debit minus credit, so a surplus on the result
 * account is positive and a capital balance is normally negative.
 */
#include "yearend/next_period.h"

#include <gtest/gtest.h>

#include "calc/balance_calculation.h"
#include "model/windows1252.h"
#include "support/book_builder.h"
#include "support/book_generator.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

// Widened to 64 bits before subtracting, so the difference of two large amounts cannot overflow.
// An opening credit of 40000 gives -40000.
std::int64_t openingNet(const Tili& account) {
  return std::int64_t{account.openingDebit} - account.openingCredit;
}
std::int64_t closingNet(const Tili& account) {
  return std::int64_t{account.balanceDebit} - account.balanceCredit;
}

// Has to run before nextPeriodBook, which refuses a book without calculated balances. The return
// type is void because ASSERT_ macros cannot be used in a function that returns a value.
void calculate(Book& book) {
  ASSERT_TRUE(checkOpeningBalances(book));
  ASSERT_TRUE(calculateBalances(book));
}

// The reference points into the book, so the book must outlive it. A chart without a result
// account throws, which gtest reports as a failure of the running test.
const Tili& resultAccountOf(const Book& book) {
  for (const Tili& account : book.accounts.all()) {
    if (account.hasType(AccountType::Result)) return account;
  }
  throw std::logic_error("no result account");
}

TEST(NextPeriod, GeneratedBooksOpenEvenWithTheClosingBalancesAndTheResultMoved) {
  const testing::BookGeneratorSettings settings[] = {
      {.seed = 1},
      {.seed = 2, .accounts = 12, .sumAccounts = 2, .receipts = 0},
      {.seed = 3, .accounts = 120, .sumAccounts = 20, .receipts = 3000},
      {.seed = 4, .accounts = 30, .sumAccounts = 6, .receipts = 40, .year = 2030},
      {.seed = 5,
       .accounts = 400,
       .sumAccounts = 40,
       .receipts = 800,
       .numbering = testing::AccountNumbering::Consecutive},
  };
  for (const auto& setting : settings) {
    SCOPED_TRACE("seed " + std::to_string(setting.seed));
    Book old = testing::generateBook(setting);
    calculate(old);
    const std::vector<int> capitals = capitalAccountSlots(old);
    // Calling back() on an empty vector is undefined, so the test must stop here if there is no
    // capital account.
    ASSERT_FALSE(capitals.empty());
    // The last capital account, so that the chosen one is not always the first.
    const Tili& chosen = old.accounts[capitals.back()];
    const std::int64_t result = closingNet(resultAccountOf(old));

    const Result<Book> made = nextPeriodBook(old, {"1.1.2025", "31.12.2025", chosen.number});
    ASSERT_TRUE(made) << windows1252ToUtf8(made.refusal().text);
    const Book& next = made.value();
    // This holds because the asset and capital closings together differ from zero by exactly the
    // result, and the chosen account absorbs that difference.
    EXPECT_TRUE(checkOpeningBalances(next));
    EXPECT_EQ(next.receiptCount(), 0);
    EXPECT_TRUE(next.untitled);
    EXPECT_TRUE(next.modified);
    EXPECT_FALSE(next.balancesCalculated);
    EXPECT_EQ(next.info.associationName, old.info.associationName);
    // The period texts come from the request, whatever year the old book has, as with seed 4 and
    // its year 2030.
    EXPECT_EQ(next.info.periodStart, "1.1.2025");
    EXPECT_EQ(next.info.periodEnd, "31.12.2025");
    ASSERT_EQ(next.accountCount(), old.accountCount());
    for (int i = 1; i <= old.accountCount(); ++i) {
      const Tili& was = old.accounts[i];
      const Tili& now = next.accounts[i];
      SCOPED_TRACE("account " + std::to_string(was.number));
      EXPECT_EQ(now.number, was.number);
      EXPECT_EQ(now.name, was.name);
      EXPECT_EQ(now.type, was.type);
      EXPECT_EQ(now.rangeStart, was.rangeStart);
      EXPECT_EQ(now.rangeEnd, was.rangeEnd);
      EXPECT_TRUE(now.openingDebit == 0 || now.openingCredit == 0);
      // Compared by address: chosen refers to an element of old.accounts, so old must not change
      // during the loop.
      if (&was == &chosen) {
        // A surplus is positive here, so subtracting it moves the account towards credit: -40000 -
        // 17000 = -57000.
        EXPECT_EQ(openingNet(now), closingNet(was) - result);
      } else if (was.hasType(AccountType::Asset) || was.hasType(AccountType::Capital)) {
        EXPECT_EQ(openingNet(now), closingNet(was));
      } else {
        // Income, expense, sum and result accounts start the new period from zero; their effect
        // lives on in the chosen capital account.
        EXPECT_EQ(now.openingDebit, 0);
        EXPECT_EQ(now.openingCredit, 0);
      }
    }
    // With no receipts the next period's own calculation ends where it opened, at no result.
    Book again = next;
    ASSERT_TRUE(calculateBalances(again));
    EXPECT_EQ(closingNet(resultAccountOf(again)), 0);
  }
}

// 1000 Kassa 500,00 against 2000 Oma pääoma and 2100 Rahasto, income 3000 and expense 4000 with
// one receipt each; the period's result is income - expense.
Book smallBook(Money income, Money expense) {
  // The openings balance: 50000 debit against 40000 + 10000 credit. Accounts are added in slot
  // order starting from 1, which other tests here rely on.
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 50000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 40000);
  addAccount(book, 2100, AccountType::Capital, "Rahasto", 0, 10000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Kulut");
  addAccount(book, 9000, AccountType::Sum, "Tulos", 0, 0, 3000, 4999);
  // A zero amount adds no receipt, so smallBook(0, 0) is a book with openings alone.
  if (income != 0) addReceipt(book, {{1000, income, 0}, {3000, 0, income}});
  if (expense != 0) addReceipt(book, {{4000, expense, 0}, {1000, 0, expense}});
  return book;
}

TEST(NextPeriod, TheChosenCapitalAccountTakesTheResultOnItsSide) {
  // With income 20000 and expense 3000 the result is 17000: credit 40000 + 17000 = 57000 and cash
  // 50000 + 17000 = 67000. In the last case a deficit of 15000 exceeds the 10000 credit of account
  // 2100, leaving 5000 on the debit side.
  const struct Case {
    const char* name;
    Money income, expense;
    std::int16_t chosen;
    Money chosenDebit, chosenCredit;  // the chosen account's opening in the next period
    Money cash;
  } cases[] = {
      {"no result", 0, 0, 2000, 0, 40000, 50000},
      {"a surplus raises the capital", 20000, 3000, 2000, 0, 57000, 67000},
      {"a deficit lowers it", 3000, 20000, 2000, 0, 23000, 33000},
      {"a deficit larger than the capital puts it on the debit side", 0, 15000, 2100, 5000, 0,
       35000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book old = smallBook(c.income, c.expense);
    calculate(old);
    const Result<Book> next = nextPeriodBook(old, {"", "", c.chosen});
    ASSERT_TRUE(next) << windows1252ToUtf8(next.refusal().text);
    const Tili& chosen = *findAccount(next.value(), c.chosen);
    EXPECT_EQ(chosen.openingDebit, c.chosenDebit);
    EXPECT_EQ(chosen.openingCredit, c.chosenCredit);
    EXPECT_EQ(findAccount(next.value(), 1000)->openingDebit, c.cash);
    EXPECT_TRUE(checkOpeningBalances(next.value()));
  }
}

TEST(NextPeriod, RefusalsSayWhyAndMakeNoBook) {
  // Takes the book by value and returns the calculated copy, so the caller's book changes only if
  // the result is assigned back. EXPECT_ is used because the lambda returns a value.
  const auto calculated = [](Book book) {
    EXPECT_TRUE(calculateBalances(book));
    return book;
  };
  Book uncalculated = smallBook(100, 0);
  Book noResultAccount = smallBook(100, 0);
  // Slot 4 is account 2900, the fourth one smallBook adds. The calculation follows the removal and
  // must still succeed, so the missing result account is what gets refused.
  noResultAccount.accounts.remove(4);
  noResultAccount = calculated(noResultAccount);

  Book tooLarge;
  addAccount(tooLarge, 1000, AccountType::Asset, "Pankki", 2147483000);
  addAccount(tooLarge, 1010, AccountType::Asset, "Kassa");
  addAccount(tooLarge, 2000, AccountType::Capital, "Oma pääoma", 0, 2147483000);
  addAccount(tooLarge, 2900, AccountType::Result, "Tulos");
  addAccount(tooLarge, 3000, AccountType::Income, "Tuotot");
  // The receipt debits 1010 because account 1000 is already near the 32-bit limit of 2147483647.
  // Every closing balance fits, but moving the result to account 2000 would need 2147483000 +
  // 100000 = 2147583000.
  addReceipt(tooLarge, {{1010, 100000, 0}, {3000, 0, 100000}});

  Book unbalanced = smallBook(0, 0);
  // Debit 500 against credit 300 leaves 200 over, the 2,00 mk in the expected message.
  // calculateBalances accepts such a receipt, so the mismatch surfaces when the new openings are
  // added up.
  addReceipt(unbalanced, {{1000, 500, 0}, {3000, 0, 300}});

  const struct Case {
    const char* name;
    Book book;
    std::int16_t chosen;
    const char* text;  // UTF-8
    const char* caption;
  } cases[] = {
      {"not calculated", uncalculated, 2000, "Saldoja ei ole laskettu\nmuutosten jälkeen!!!",
       "Toiminto keskeytetty"},
      {"no result account", noResultAccount, 2000,
       "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten.", "Tulostili"},
      {"nothing chosen", calculated(smallBook(100, 0)), 0,
       "Valitse pääomatili, jolle\ntilikauden tulos siirretään.", "Uusi tilikausi"},
      {"an asset account", calculated(smallBook(100, 0)), 1000,
       "Tili 1000 ei ole pääomatili.\nValitse pääomatili, jolle\ntilikauden tulos siirretään.",
       "Uusi tilikausi"},
      {"an unknown account", calculated(smallBook(100, 0)), 2500,
       "Tiliä 2500 ei ole tilikartassa.\nValitse pääomatili, jolle\ntilikauden tulos siirretään.",
       "Uusi tilikausi"},
      {"an opening beyond Money", calculated(tooLarge), 2000,
       "Tilin 2000 alkusaldo uudella tilikaudella\nolisi 21475830,00 mk, enemmän kuin ohjelma "
       "voi pitää.",
       "Uusi tilikausi"},
      {"a receipt that does not balance", calculated(unbalanced), 2000,
       "Uuden tilikauden alkusaldot eivät menisi tasan:\nvirhe on 2,00 mk. Tarkista, että "
       "jokainen kuitti täsmää\nja että jokaisella tilillä on tyyppi.",
       "Uusi tilikausi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<Book> next = nextPeriodBook(c.book, {"1.1.2027", "31.12.2027", c.chosen});
    // Stops the test on an unexpected success, before refusal() is read.
    ASSERT_FALSE(next);
    // The text is held in Windows-1252 and converted for comparison with the UTF-8 literals. The
    // captions are plain ASCII, the same in both encodings, and need no conversion.
    EXPECT_EQ(windows1252ToUtf8(next.refusal().text), c.text);
    EXPECT_EQ(next.refusal().caption, c.caption);
    EXPECT_EQ(next.refusal().icon, MessageIcon::Stop);
  }
}

TEST(NextPeriod, CapitalAccountsAreListedInChartOrder) {
  const Book book = smallBook(0, 0);
  // These are slots, not account numbers: accounts 2000 and 2100 sit in slots 2 and 3. The extra
  // parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(capitalAccountSlots(book), (std::vector<int>{2, 3}));
  EXPECT_TRUE(capitalAccountSlots(Book()).empty());
}

}  // namespace
}  // namespace tilivakka
