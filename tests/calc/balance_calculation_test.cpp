/*
 * Checks the opening-balance check, the calculation that posts receipts, totals sum accounts,
 * works out the period's result and nets the balances, and the separate totals of the period's
 * movements. The tests build a book in memory, run one of these on it and read the figures back.
 * The fixture keeps the latest refusal or note of success, so its text, caption and icon can be
 * compared. Accounts and receipts are indexed from 1 but a receipt's lines from 0, and money is in
 * cents; the indices and figures in the tests rely on both.
 */
#include "calc/balance_calculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "model/windows1252.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/book_generator.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;
using testing::calculationWorkedExample;
using testing::DecimalSeparatorScope;

constexpr const char* kSuccess = "Kuittien kirjaukset on laskettu onnistuneesti tileille.";

// The stream operator makes a failed comparison show the numbers, openings before the slash and
// balances after it.
struct Figures {
  Money openingDebit, openingCredit, balanceDebit, balanceCredit;
  friend bool operator==(const Figures&, const Figures&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << f.openingDebit << " " << f.openingCredit << " / " << f.balanceDebit << " "
               << f.balanceCredit;
  }
};

Figures figuresOf(const Book& book, std::int16_t number) {
  const Tili* account = findAccount(book, number);
  // A missing account gives -1 in all four places, which no test expects, so the comparison fails
  // visibly instead of reading through a null pointer.
  if (account == nullptr) return {-1, -1, -1, -1};
  return {account->openingDebit, account->openingCredit, account->balanceDebit,
          account->balanceCredit};
}

// GoogleTest makes a new fixture for each test, so shown starts empty. The calculation does not
// depend on a passed check: some tests calculate books that have uneven openings or no result
// account.
class Calculation : public ::testing::Test {
 protected:
  // What the "Laske" command would show: the check's refusal, or the calculation's.
  bool check(const Book& book) {
    const Result<void> checked = checkOpeningBalances(book);
    // A check that passes leaves shown as it was, so there is a message to read only after a
    // refused check or a calculation.
    if (!checked) shown = checked.refusal();
    return checked.ok();
  }
  bool calculate(Book& book) {
    const Result<void> calculated = calculateBalances(book);
    shown = calculated ? calculationDoneMessage() : calculated.refusal();
    return calculated.ok();
  }
  const Message& lastMessage() const { return shown.value(); }
  std::string lastText() const { return windows1252ToUtf8(lastMessage().text); }

  std::optional<Message> shown;
  // The refusals are expected to write amounts as 50,00, so the comma has to be in force while the
  // fixture lives.
  DecimalSeparatorScope comma{','};
};

// The first receipt moves 20000 from 3000 to 1000 and the second 3000 from 1000 to 4000, so 1000
// closes at 50000 + 20000 - 3000 = 67000. The profit of 20000 - 3000 = 17000 goes to the debit
// side of 2900, while sum account 9000 nets the same two accounts to 17000 on the credit side.
TEST_F(Calculation, WorkedExamplePostsTotalsNetsAndStoresTheProfitOnTheDebitSide) {
  Book book = calculationWorkedExample();
  EXPECT_TRUE(check(book));
  ASSERT_TRUE(calculate(book));

  EXPECT_EQ(figuresOf(book, 1000), (Figures{50000, 0, 67000, 0}));
  EXPECT_EQ(figuresOf(book, 2000), (Figures{0, 50000, 0, 50000}));
  EXPECT_EQ(figuresOf(book, 2900), (Figures{0, 0, 17000, 0}));
  EXPECT_EQ(figuresOf(book, 3000), (Figures{0, 0, 0, 20000}));
  EXPECT_EQ(figuresOf(book, 4000), (Figures{0, 0, 3000, 0}));
  EXPECT_EQ(figuresOf(book, 9000), (Figures{0, 0, 0, 17000}));
  EXPECT_TRUE(book.balancesCalculated);
  EXPECT_EQ(lastText(), kSuccess);
  EXPECT_EQ(lastMessage().caption, "Kuittitiedot");
  EXPECT_EQ(lastMessage().icon, MessageIcon::Information);

  // Every run starts again from the opening figures.
  ASSERT_TRUE(calculate(book));
  // Posting on top of the first run's closing figure would give 67000 + 17000 = 84000.
  EXPECT_EQ(figuresOf(book, 1000), (Figures{50000, 0, 67000, 0}));
  EXPECT_EQ(figuresOf(book, 9000), (Figures{0, 0, 0, 17000}));
}

TEST(CalculationResult, RefusalsAndTheNoteOfSuccessAreValuesTheCallerShows) {
  const DecimalSeparatorScope comma{','};
  Book noResult = calculationWorkedExample();
  // Account 3 is 2900, the only result account, so changing its type leaves the book with none.
  noResult.accounts[3].type = static_cast<std::int16_t>(AccountType::Capital);
  Book unbalanced = calculationWorkedExample();
  unbalanced.accounts[1].openingDebit += 1;
  const Result<void> checks[] = {checkOpeningBalances(noResult), checkOpeningBalances(unbalanced)};
  ASSERT_FALSE(checks[0].ok());
  EXPECT_EQ(
      checks[0].refusal(),
      (Refusal{ansi("Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten."),
               "Tulostili", MessageIcon::Stop}));
  ASSERT_FALSE(checks[1].ok());
  EXPECT_EQ(checks[1].refusal(),
            (Refusal{ansi("Tilien alkusaldot eivät ole tasan!\nVirhe on 0,01 mk."), "Alkusaldot",
                     MessageIcon::Stop}));

  Book unknownAccount = calculationWorkedExample();
  unknownAccount.receipts[1].account[0] = 5555;
  const Result<void> refused = calculateBalances(unknownAccount);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.refusal(),
            (Refusal{ansi("Kuitissa 1/1: Myynti\non käytetty tuntematonta tiliä!"), "Kuittitiedot",
                     MessageIcon::Stop}));
  // The flag must stay down after a refusal, because the balances may already hold part of the
  // postings.
  EXPECT_FALSE(unknownAccount.balancesCalculated);

  Book book = calculationWorkedExample();
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  EXPECT_TRUE(book.balancesCalculated);
  EXPECT_EQ(calculationDoneMessage(),
            (Message{kSuccess, "Kuittitiedot", MessageIcon::Information}));
}

// Receipt 1 is posted whole, and so is the 3000 on account 4000 from receipt 2, before the line
// moved to 2900 stops the run; 1000 therefore stands at 50000 + 20000 = 70000. Posting works
// straight on the book and is not rolled back. Totalling comes after the last line, which is why
// 9000 still holds its 77.
TEST_F(Calculation, ALineOnTheResultAccountStopsWithEarlierLinesPostedNotNetted) {
  Book book = calculationWorkedExample();
  book.receipts[2].account[1] = 2900;
  Tili& sum = book.accounts[6];
  sum.balanceDebit = 77;  // a sum account keeps what it held before
  EXPECT_FALSE(calculate(book));

  EXPECT_EQ(lastText(),
            "Kuitissa 2/2: Tarvikkeet\non kirjattu tapahtuma\n"
            "summatilille tai tulostilille!");
  EXPECT_EQ(lastMessage().caption, "Kuittitiedot");
  EXPECT_EQ(lastMessage().icon, MessageIcon::Stop);
  EXPECT_EQ(figuresOf(book, 1000), (Figures{50000, 0, 70000, 0}));
  EXPECT_EQ(figuresOf(book, 2000), (Figures{0, 50000, 0, 50000}));
  EXPECT_EQ(figuresOf(book, 2900), (Figures{0, 0, 0, 0}));
  EXPECT_EQ(figuresOf(book, 3000), (Figures{0, 0, 0, 20000}));
  EXPECT_EQ(figuresOf(book, 4000), (Figures{0, 0, 3000, 0}));
  EXPECT_EQ(figuresOf(book, 9000), (Figures{0, 0, 77, 0}));
  EXPECT_FALSE(book.balancesCalculated);
}

TEST_F(Calculation, PostingRefusesUnknownAndSumAccountsAndTakesUnsetOnes) {
  struct Case {
    const char* name;
    std::int16_t account;
    const char* message;  // none when the calculation succeeds
  } cases[] = {
      {"unknown account", 5555, "Kuitissa 3/3: Väärä\non käytetty tuntematonta tiliä!"},
      {"sum account", 9000,
       "Kuitissa 3/3: Väärä\non kirjattu tapahtuma\nsummatilille tai tulostilille!"},
      {"unset account", 5000, nullptr},
  };
  // The worked example has two receipts, so the added one is 3/3. Account 5000 is in the chart in
  // each case but is posted to only in the last: an account without a type can be posted to, a
  // number outside the chart cannot.
  for (const auto& c : cases) {
    Book book = calculationWorkedExample();
    addAccount(book, 5000, AccountType::Unset, "Tyypitön");
    addReceipt(book, {{c.account, 100, 0}, {1000, 0, 100}}, "Väärä");
    EXPECT_EQ(calculate(book), c.message == nullptr) << c.name;
    if (c.message != nullptr) {
      EXPECT_EQ(lastText(), c.message) << c.name;
    }
    EXPECT_EQ(book.balancesCalculated, c.message == nullptr) << c.name;
  }
}

TEST_F(Calculation, EmptyLinesAreSkippedWhateverTheirAmounts) {
  Book book = calculationWorkedExample();
  // Account number 0 marks a line as empty, so 99999 and 5 are ignored, while the lines after an
  // empty one still count: 67000 + 1 = 67001.
  addReceipt(book, {{0, 99999, 0}, {1000, 1, 0}, {0, 0, 5}, {3000, 0, 1}});
  ASSERT_TRUE(calculate(book));
  EXPECT_EQ(figuresOf(book, 1000).balanceDebit, 67001);
}

// Sum account 8000 collects debits of 10000 + 5000 + 2000 + 1500 = 18500 and credits of 12000 +
// 1500 + 5000 = 18500, which net to 0. The 2000 is the opening of 2900; its calculated 3500 would
// leave 1500 over. Other sum accounts in the range add nothing, and neither a backward range nor
// one without accounts is an error.
TEST_F(Calculation, SumAccountsTotalTheirRangesOnly) {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 10000);
  addAccount(book, 2000, AccountType::Capital, "Pääoma", 0, 12000);
  addAccount(book, 2900, AccountType::Result, "Tulos", 2000);
  addAccount(book, 3000, AccountType::Income, "Tuotot");
  addAccount(book, 3500, AccountType::Sum, "Tuotot yhteensä", 0, 0, 3000, 3999);
  addAccount(book, 4000, AccountType::Expense, "Kulut");
  addAccount(book, 8000, AccountType::Sum, "Kaikki", 0, 0, 1000, 9999);
  addAccount(book, 8500, AccountType::Sum, "Takaperin", 0, 0, 4000, 3000);
  addAccount(book, 8600, AccountType::Sum, "Ohi lopun", 0, 0, 4000, 32767);
  addAccount(book, 8700, AccountType::Sum, "Ei mitään", 0, 0, 9990, 9999);
  addReceipt(book, {{1000, 5000, 0}, {3000, 0, 5000}});
  addReceipt(book, {{4000, 1500, 0}, {1000, 0, 1500}});
  // Account 10 is 8700, whose range holds no account, so the 123 would survive if sum accounts
  // were not cleared before totalling.
  book.accounts[10].openingDebit = 123;  // recomputed, not kept
  ASSERT_TRUE(calculate(book));

  EXPECT_EQ(figuresOf(book, 3500), (Figures{0, 0, 0, 5000}));
  // The result account inside the range adds its opening figures, not the period's result.
  EXPECT_EQ(figuresOf(book, 8000), (Figures{12000, 12000, 0, 0}));
  EXPECT_EQ(figuresOf(book, 8500), (Figures{0, 0, 0, 0}));
  EXPECT_EQ(figuresOf(book, 8600), (Figures{0, 0, 1500, 0}));
  EXPECT_EQ(figuresOf(book, 8700), (Figures{0, 0, 0, 0}));
  // The balance is the period's 5000 - 1500 = 3500 alone; the opening 2000 is not added to it.
  EXPECT_EQ(figuresOf(book, 2900), (Figures{2000, 0, 3500, 0}));
}

// The walk follows the chart's stored order. For 9000 it takes the 100 of account 1000 and ends at
// 5000, which is above 2999. For 9100 the number 5000 is still in range, so it goes on to 100 + 10
// + 1 = 111. Full totals therefore need a chart in number order.
TEST_F(Calculation, AnOutOfOrderChartStopsTheSumWalkAtTheFirstNumberAboveTheRange) {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "", 100);
  addAccount(book, 5000, AccountType::Asset, "", 10);
  addAccount(book, 2000, AccountType::Asset, "", 1);
  addAccount(book, 9000, AccountType::Sum, "", 0, 0, 1000, 2999);
  addAccount(book, 9100, AccountType::Sum, "", 0, 0, 1000, 5000);
  ASSERT_TRUE(calculate(book));
  EXPECT_EQ(figuresOf(book, 9000).openingDebit, 100);  // 2000 lies behind 5000
  EXPECT_EQ(figuresOf(book, 9100).openingDebit, 111);
}

// Income of 1000 against expenses of 2500 is a loss of 1500 on the credit side, and the result
// account's own opening of 400 does not change it.
TEST_F(Calculation, ResultsAndNetting) {
  struct Case {
    const char* name;
    Money income, expense;  // posted against the cash account
    Figures result;
  } cases[] = {
      {"profit on the debit side", 5000, 2000, {0, 0, 3000, 0}},
      {"loss on the credit side", 1000, 2500, {0, 0, 0, 1500}},
      {"zero result", 700, 700, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Book book;
    addAccount(book, 1000, AccountType::Asset, "Kassa", 10000);
    addAccount(book, 2000, AccountType::Capital, "Pääoma", 0, 10000);
    addAccount(book, 2900, AccountType::Result, "Tulos", 400, 0);  // own opening is replaced
    addAccount(book, 3000, AccountType::Income, "Tuotot");
    addAccount(book, 4000, AccountType::Expense, "Kulut");
    addReceipt(book, {{1000, c.income, 0}, {3000, 0, c.income}});
    addReceipt(book, {{4000, c.expense, 0}, {1000, 0, c.expense}});
    addReceipt(book, {{4000, 10, 0}, {4000, 0, 10}});  // equal sides net to zero
    ASSERT_TRUE(calculate(book)) << c.name;
    EXPECT_EQ(figuresOf(book, 2900),
              (Figures{400, 0, c.result.balanceDebit, c.result.balanceCredit}))
        << c.name;
  }
}

TEST_F(Calculation, ABookWithoutReceiptsNetsItsOpeningFigures) {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "", 300, 500);
  addAccount(book, 2900, AccountType::Result, "");
  addAccount(book, 3000, AccountType::Income, "", 0, 800);
  addAccount(book, 4000, AccountType::Expense, "", 1000, 0);
  ASSERT_TRUE(calculate(book));
  // The 300 and 500 net to 200 on the credit side. Openings of income and expense accounts count
  // in the result too: 800 - 1000 is a loss of 200.
  EXPECT_EQ(figuresOf(book, 1000), (Figures{300, 500, 0, 200}));
  EXPECT_EQ(figuresOf(book, 2900), (Figures{0, 0, 0, 200}));
}

// Result accounts are counted before the openings are compared, so the uneven book with two of
// them is refused for the accounts. The error shown is debits minus credits: 50000 - 45000 gives
// 50,00 mk and 50000 - 55000 gives -50,00 mk. Counting the sum account's 777 would make even the
// last case fail.
TEST_F(Calculation, CheckNeedsOneResultAccountFirstAndThenEvenOpenings) {
  struct Case {
    const char* name;
    // A value of -1 leaves the chart empty; 0 or more adds that many result accounts beside the
    // three others.
    int resultAccounts;
    Money capitalCredit;
    const char* message;  // none when the check passes
  } cases[] = {
      {"no accounts at all", -1, 0,
       "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten."},
      {"no result account", 0, 50000,
       "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten."},
      {"two result accounts, uneven", 2, 1,
       "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten."},
      {"debits exceed credits", 1, 45000, "Tilien alkusaldot eivät ole tasan!\nVirhe on 50,00 mk."},
      {"credits exceed debits", 1, 55000,
       "Tilien alkusaldot eivät ole tasan!\nVirhe on -50,00 mk."},
      {"even", 1, 50000, nullptr},
  };
  for (const auto& c : cases) {
    Book book;
    if (c.resultAccounts >= 0) {
      addAccount(book, 1000, AccountType::Asset, "", 50000);
      addAccount(book, 2000, AccountType::Capital, "", 0, c.capitalCredit);
      addAccount(book, 9000, AccountType::Sum, "", 777, 0, 1000, 2000);  // sums are left out
      for (int i = 0; i < c.resultAccounts; ++i) {
        addAccount(book, static_cast<std::int16_t>(2900 + i), AccountType::Result, "");
      }
    }
    EXPECT_EQ(check(book), c.message == nullptr) << c.name;
    if (c.message == nullptr) continue;
    EXPECT_EQ(lastText(), c.message) << c.name;
    EXPECT_EQ(lastMessage().caption, c.resultAccounts == 1 ? "Alkusaldot" : "Tulostili") << c.name;
    EXPECT_EQ(lastMessage().icon, MessageIcon::Stop) << c.name;
  }
}

TEST_F(Calculation, ACheckTotalThatWouldWrapToZeroIsRefusedWithItsExactAmount) {
  Book book;
  // The debits come to 2 * 2147483647 + 2 = 4294967296 cents, 2 to the 32nd, which a 32-bit total
  // would hold as 0 and so take for even. The total needs a wider type, which also gives the exact
  // amount for the message.
  addAccount(book, 1000, AccountType::Asset, "", kMoneyMax);
  addAccount(book, 1001, AccountType::Asset, "", kMoneyMax);
  addAccount(book, 1002, AccountType::Asset, "", 2);
  addAccount(book, 2900, AccountType::Result, "");
  EXPECT_FALSE(check(book));
  EXPECT_EQ(lastText(), "Tilien alkusaldot eivät ole tasan!\nVirhe on 42949672,96 mk.");
}

TEST_F(Calculation, FiguresBeyondMoneyStopTheCalculationNamingTheAccount) {
  // This is ten below the largest amount. A debit of 11 goes one over it, netting against a credit
  // of -20 adds 20 and ends ten over, and two such amounts are too much for a range total or the
  // result.
  const Money big = static_cast<Money>(kMoneyMax - 10);
  struct Case {
    const char* name;
    void (*build)(Book&, Money);
    const char* message;
  } cases[] = {
      {"a posted balance",
       [](Book& book, Money m) {
         addAccount(book, 1000, AccountType::Asset, "Kassa", m);
         addReceipt(book, {{1000, 11, 0}, {3000, 0, 11}}, "Iso");
       },
       "Kuitissa 1/1: Iso\ntilin 1000 Kassa saldo kasvaa liian suureksi!"},
      {"a range total",
       [](Book& book, Money m) {
         addAccount(book, 1000, AccountType::Asset, "", m);
         addAccount(book, 1100, AccountType::Asset, "", m);
         addAccount(book, 1900, AccountType::Sum, "Vastaavaa", 0, 0, 1000, 1899);
       },
       "Summatilin 1900 Vastaavaa\nsummat kasvavat liian suuriksi!"},
      {"a netted balance",
       [](Book& book, Money m) { addAccount(book, 1000, AccountType::Asset, "Kassa", m, -20); },
       "Tilin 1000 Kassa\nsaldo on liian suuri!"},
      // Of the balances that do not net, the first in the chart's order is named.
      {"a sum account's net before an account's",
       [](Book& book, Money m) {
         // The range holds one account, so its total fits and only the net fails. The sum account
         // is named because it comes first in the chart, so range totals must be complete before
         // netting starts.
         addAccount(book, 500, AccountType::Sum, "Alku", 0, 0, 1000, 1899);
         addAccount(book, 1000, AccountType::Asset, "Kassa", m, -20);
       },
       "Tilin 500 Alku\nsaldo on liian suuri!"},
      {"an account's net before a sum account's",
       [](Book& book, Money m) {
         addAccount(book, 1000, AccountType::Asset, "Kassa", m, -20);
         addAccount(book, 1900, AccountType::Sum, "Vastaavaa", 0, 0, 1000, 1899);
       },
       "Tilin 1000 Kassa\nsaldo on liian suuri!"},
      {"the period's result",
       [](Book& book, Money m) {
         addAccount(book, 3100, AccountType::Income, "", 0, m);
         addAccount(book, 3200, AccountType::Income, "", 0, m);
       },
       "Tilikauden tulos on liian suuri\ntulostilille 2900 Tulos!"},
  };
  for (const auto& c : cases) {
    Book book;
    addAccount(book, 2900, AccountType::Result, "Tulos");
    addAccount(book, 3000, AccountType::Income, "Tuotot");
    c.build(book, big);
    // The accounts from build are added after 2900 and 3000. Left in that order, the walk for 1900
    // would end at 2900, above its range, before reaching 1000 and 1100, and no total would
    // overflow.
    std::ranges::sort(book.accounts.all(),
                      [](const Tili& a, const Tili& b) { return a.number < b.number; });
    EXPECT_FALSE(calculate(book)) << c.name;
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(lastText(), c.message) << c.name;
    EXPECT_EQ(lastMessage().caption, "Kuittitiedot") << c.name;
    EXPECT_EQ(lastMessage().icon, MessageIcon::Stop) << c.name;
    EXPECT_FALSE(book.balancesCalculated) << c.name;
  }
}

TEST_F(Calculation, ALossOfTheMostNegativeSizeStillFits) {
  Book book;
  addAccount(book, 2900, AccountType::Result, "");
  addAccount(book, 4000, AccountType::Expense, "", static_cast<Money>(kMoneyMax), 0);
  ASSERT_TRUE(calculate(book));
  // The loss equals the largest amount one side can hold, so it must be stored and not refused.
  EXPECT_EQ(figuresOf(book, 2900).balanceCredit, kMoneyMax);
}

// Movements keep debits and credits apart: 1000 has 20000 in debits and 3000 + 700 = 3700 in
// credits. Account 9100 adds the accounts from 1000 to 4000 to 23700 on each side; taking in 9000
// as well would count 3700 and 20000 twice.
TEST(PeriodMovements, LinesByAccountAndSumAccountsOverTheirRanges) {
  Book book = calculationWorkedExample();
  addAccount(book, 9100, AccountType::Sum, "Kaikki", 0, 0, 1000, 9999);
  addAccount(book, 9200, AccountType::Sum, "Takaperin", 0, 0, 4000, 3000);
  addReceipt(book, {{4000, 700, 0}, {1000, 0, 700}, {0, 999, 999}, {1234, 55, 0}});
  book.accounts[1].balanceDebit = 777;  // whatever a calculation left is not read

  const std::vector<PeriodMovement> movements = periodMovements(book);
  const struct Case {
    std::int16_t number;
    PeriodMovement expected;
  } cases[] = {
      {1000, {20000, 3700}},  // the empty line and the unknown account count nowhere
      {2000, {0, 0}},        {2900, {0, 0}},         {3000, {0, 20000}}, {4000, {3700, 0}},
      {9000, {3700, 20000}}, {9100, {23700, 23700}},  // a sum account totals no other sum account
      {9200, {0, 0}},
  };
  // The vector has one slot more than the chart has accounts, so that slot i belongs to
  // accounts[i].
  ASSERT_EQ(movements.size(), static_cast<std::size_t>(book.accountCount()) + 1);
  for (const Case& c : cases) {
    const Tili* account = findAccount(book, c.number);
    ASSERT_NE(account, nullptr) << c.number;
    // The distance from account 1 gives the index, which works because the accounts lie side by
    // side in memory.
    const auto slot = static_cast<std::size_t>(account - &book.accounts[1] + 1);
    EXPECT_EQ(movements[slot], c.expected) << c.number;
  }
  EXPECT_EQ(book.accounts[1].balanceDebit, 777);
  EXPECT_FALSE(book.balancesCalculated);
}

// With no opening figures, a sum account's calculated balance is the net of its range's
// movements, so the two range rules must agree wherever the chart stands, in order or not.
TEST(PeriodMovements, SumAccountsTakeTheirRangesAsTheCalculationDoes) {
  for (const bool shuffled : {false, true}) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      Book book =
          testing::generateBook({.seed = seed, .accounts = 60, .sumAccounts = 8, .receipts = 300});
      // An opening figure would be part of the calculated balance but not of the movements, so the
      // two could not be compared. Clearing them also makes the result account add 0 to both.
      for (Tili& account : book.accounts.all()) account.openingDebit = account.openingCredit = 0;
      if (shuffled) {
        std::mt19937 random(seed);
        std::shuffle(book.accounts.all().begin(), book.accounts.all().end(), random);
      }
      const std::vector<PeriodMovement> movements = periodMovements(book);
      ASSERT_TRUE(calculateBalances(book)) << seed;
      for (int i = 1; i <= book.accountCount(); ++i) {
        const Tili& account = book.accounts[i];
        if (!account.hasType(AccountType::Sum)) continue;
        // Movements keep both sides but a balance only their net, so differences are compared, in
        // 64 bits.
        EXPECT_EQ(movements[static_cast<std::size_t>(i)].debit -
                      movements[static_cast<std::size_t>(i)].credit,
                  std::int64_t{account.balanceDebit} - account.balanceCredit)
            << "seed " << seed << (shuffled ? " shuffled" : "") << " sum " << account.number;
      }
    }
  }
}

TEST(PeriodMovements, AnOutOfOrderChartStopsTheSumWalkAtTheFirstNumberAboveTheRange) {
  Book book;
  addAccount(book, 1000, AccountType::Asset);
  addAccount(book, 5000, AccountType::Asset);
  addAccount(book, 2000, AccountType::Asset);
  addAccount(book, 9000, AccountType::Sum, "", 0, 0, 1000, 2999);
  addAccount(book, 9100, AccountType::Sum, "", 0, 0, 1000, 5000);
  // The three amounts differ by a digit's place, so each total tells which accounts the walk
  // reached.
  addReceipt(book, {{1000, 100, 0}, {5000, 10, 0}, {2000, 1, 0}});
  const std::vector<PeriodMovement> movements = periodMovements(book);
  EXPECT_EQ(movements[4].debit, 100);  // 2000 lies behind 5000
  EXPECT_EQ(movements[5].debit, 111);
}

}  // namespace
}  // namespace tilivakka
