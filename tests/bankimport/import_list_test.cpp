/*
 * Runs a bank statement through the list a user sees before import. Building an ImportList
 * compares the statement's rows with the book's receipts, proposes a counter-account from known
 * payments, rules or a default, and marks the rows that may come in. The tests then edit accounts,
 * choices, bank account and documents, and read back cells, notes and the summary. Import comes
 * last and writes to both the book and the rules. Row indexes in the calls start at 0, while the
 * messages count transactions from 1, so index 2 is "Tapahtuma 3".
 */
#include "bankimport/import_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "bankimport/statement_printing.h"
#include "model/windows1252.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

// Both are asset accounts of the fixture's chart, so either can be the statement's bank account.
// While one is, the other is accepted as a counter-account, which the bank account tests rely on.
constexpr std::int16_t kBank = 1910;
constexpr std::int16_t kSavings = 1920;

// Builds a row dated in March 2026 with its line set to number + 1, so transaction 3 is reported
// as "Tapahtuma 3 (rivi 4)". Amounts are in cents, negative for money out: -12000 shows as 120,00.
// The reference is not converted to the ANSI code page, so keep it ASCII.
BankTransaction transaction(int number, int day, std::int64_t amount, std::string counterparty,
                            std::string message, std::string reference = {}) {
  return {number, number + 1,         {2026, 3, day}, amount,
          "EUR",  ansi(counterparty), ansi(message),  reference};
}

// A month of the association's bank: a member fee the book has already, two fees the rules
// know, an invoice they do not, a row dated outside what a receipt takes, and a transaction in
// another currency that the statement itself refused.
Statement march() {
  Statement statement;
  statement.account = "FI2112345600000785";
  statement.rows = {
      transaction(1, 2, 2500, "Matti Virtanen", "Jäsenmaksu"),
      transaction(2, 5, 2500, "Liisa Laine", "", "RF18539007547034"),
      transaction(3, 9, -12000, "Sähkö Oy", "Lasku 4411"),
      transaction(4, 30, -390, "", "PALVELUMAKSU"),
  };
  // transaction() can date a row in March 2026 alone, so the row goes in first and its date is
  // overwritten on the next line.
  statement.rows.push_back(transaction(5, 1, 1000, "Pekka", "Vanha"));
  statement.rows.back().bookingDate = {1979, 12, 31};
  // A refused transaction is a problem and not a row: the list still has five rows, but the
  // summary counts this one among those that cannot be imported.
  statement.problems.push_back({6, 30, "Tapahtuma 6 (rivi 30): valuutta on USD."});
  return statement;
}

// GoogleTest builds the fixture anew for each test, so a test may change the book and the rules
// without touching the next one.
class ImportListTest : public ::testing::Test {
 protected:
  ImportListTest() {
    book.info.periodStart = "1.1.2026";
    book.info.periodEnd = "31.12.2026";
    addAccount(book, 1000, AccountType::Asset, "Kassa");
    addAccount(book, kBank, AccountType::Asset, "Pankkitili");
    addAccount(book, kSavings, AccountType::Asset, "Säästötili");
    addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
    addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
    addAccount(book, 4100, AccountType::Expense, "Sähkö");
    addAccount(book, 4900, AccountType::Expense, "Pankkikulut");
    addAccount(book, 9000, AccountType::Sum, "Tulos yhteensä", 0, 0, 3000, 4999);
    // Same amount, date and bank account as the first row of march(), which makes that row a
    // duplicate. Each posting is account, debit, credit, so money coming in debits the bank
    // account.
    addReceipt(book, {{kBank, 2500}, {3000, 0, 2500}}, "Matti Virtanen Jäsenmaksu",
               packDate(2, 3, 2026));
    // Rows 1 and 3 are taught so that a list of the same statement gets suggestions for them. Row
    // 1 is later recognised by its reference; row 3 has no counterparty and is recognised by its
    // message. Row 2 stays unknown on purpose, and many tests use it as the row that lacks an
    // account.
    rules.learn(march().rows[1], 3000);
    rules.learn(march().rows[3], 4900);
  }

  Book book;
  ImportRules rules;
  // A member and not a local, so the comma holds through the whole test body; cells such as
  // "120,00" depend on it.
  testing::DecimalSeparatorScope comma{','};
};

TEST_F(ImportListTest, ChoosesWhatCanComeInAndSaysWhereEachAccountCameFrom) {
  const ImportList list(book, march(), rules, kBank);
  ASSERT_EQ(list.rowCount(), 5);
  struct Expected {
    bool included;
    bool canInclude;
    std::string account;
    std::string note;
  };
  // One entry a row, in the order of march(). Being left out and being impossible to import are
  // separate: the duplicate in row 0 is unticked but may still be ticked, while row 4 may not.
  const Expected expected[] = {
      {false, true, "3000", "Jo kirjanpidossa"},  // its receipt in the book gives the account
      {true, true, "3000", "Ehdotus: viite"},
      {true, true, "", "Tili puuttuu"},
      {true, true, "4900", "Ehdotus: 1 aiempi sama"},
      {false, false, "", ""},  // the problem's text, below
  };
  for (int i = 0; i < list.rowCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.included(i), expected[i].included);
    EXPECT_EQ(list.canInclude(i), expected[i].canInclude);
    EXPECT_EQ(list.cell(i, ImportColumn::Account), expected[i].account);
    if (i < 4) {
      EXPECT_EQ(list.cell(i, ImportColumn::Note), expected[i].note);
    }
  }
  EXPECT_NE(list.cell(4, ImportColumn::Note).find("Tapahtuma 5 (rivi 6)"), std::string::npos);
  EXPECT_EQ(list.cell(1, ImportColumn::AccountName), ansi("Jäsenmaksut"));
  // This row has no message, so its reference is shown in that column instead.
  EXPECT_EQ(list.cell(1, ImportColumn::Message), "RF18539007547034");
  // The sign decides the column: -12000 appears without a minus under Out, and In stays empty.
  EXPECT_EQ(list.cell(2, ImportColumn::Out), "120,00");
  EXPECT_EQ(list.cell(2, ImportColumn::In), "");
  EXPECT_EQ(list.cell(1, ImportColumn::In), "25,00");
  EXPECT_EQ(list.cell(1, ImportColumn::Date), "05.03.2026");
  EXPECT_EQ(list.cell(4, ImportColumn::Date), "31.12.1979");
  // Rows 1, 2 and 3 come in; 1 and 3 have suggested accounts and 2 has none. Row 0 is the one
  // already in the book. The two that cannot be imported are the row from 1979 and the refused
  // transaction in dollars.
  EXPECT_EQ(list.summary(),
            ansi("Tuodaan 3 kuittia, joista 2 tilillä ehdotuksesta. Tili puuttuu 1 riviltä. 1 rivi "
                 "on jo kirjanpidossa. 2 tapahtumaa ei voi tuoda."));
}

TEST_F(ImportListTest, TakesOnlyAnAccountOfTheChartThatIsNotTheBankItself) {
  struct Case {
    std::string typed;
    bool accepted;
    std::string account;  // the cell afterwards
    std::string refusalStart;
  };
  // Blanks around the number are dropped, and an empty text is accepted because it clears the
  // account. "41" and "41x0" fail as numbers, before the chart matters, while 5555 is well formed
  // but missing from the chart. Sum and result accounts exist but take no postings.
  const Case cases[] = {
      {"4100", true, "4100", ""},
      {" 4100 ", true, "4100", ""},
      {"", true, "", ""},
      {"41", false, "", "Tilinumero on väärin: 41."},
      {"41x0", false, "", "Tilinumero on väärin: 41x0."},
      {"5555", false, "", "Tiliä 5555 ei ole tilikartassa."},
      {"1910", false, "", "Tili 1910 on pankkitili"},
      {"9000", false, "", "Tili 9000 on summatili; vastatiliksi käy vain tili, jolle kirjataan."},
      {"2900", false, "", "Tili 2900 on tulostili; vastatiliksi käy vain tili, jolle kirjataan."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A fresh list for each case, so an account accepted in one cannot show up in the cell checked
    // after a later refusal.
    ImportList list(book, march(), rules, kBank);
    const Result<void> set = list.setAccountText(2, ansi(c.typed));
    EXPECT_EQ(set.ok(), c.accepted);
    if (!set) {
      // rfind with position 0 can match at the very start alone, so this is a prefix test; the
      // table gives just the beginning of the longer refusals.
      EXPECT_EQ(set.refusal().text.rfind(ansi(c.refusalStart), 0), 0u) << set.refusal().text;
    }
    EXPECT_EQ(list.cell(2, ImportColumn::Account), c.account);
    if (c.accepted && !c.account.empty()) {
      // An account typed by the user counts as chosen, and the "Tili puuttuu" note goes away with
      // it.
      EXPECT_EQ(list.row(2).source, AccountSource::Chosen);
      EXPECT_EQ(list.cell(2, ImportColumn::Note), "");
    }
  }
}

TEST_F(ImportListTest, RefusesToImportARowWithoutAnAccountOrNothingAtAll) {
  ImportList list(book, march(), rules, kBank);
  Result<void> checked = list.checkChosen();
  // Row 2 is ticked from the start although it has no account; the check refuses the whole choice
  // and names that row.
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.refusal().text,
            ansi("Tapahtuma 3 (rivi 4): vastatili puuttuu. Anna tili tai jätä rivi pois."));

  // Leaving the row out is the other way to satisfy the check, as the refusal itself says.
  list.setIncluded(2, false);
  EXPECT_TRUE(list.checkChosen());
  list.setIncluded(1, false);
  list.setIncluded(3, false);
  list.setIncluded(4, true);  // a row with a problem stays out
  EXPECT_FALSE(list.included(4));
  // Row 0 was unticked as a duplicate, 1 to 3 were unticked above and 4 cannot be ticked, so
  // nothing is left. An empty choice is refused and does not pass as an import of no receipts.
  checked = list.checkChosen();
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.refusal().text, ansi("Yhtään tiliotteen riviä ei ole valittu tuotavaksi."));
}

TEST_F(ImportListTest, AnotherBankAccountFindsTheDuplicatesAgainAndKeepsWhatTheUserGave) {
  ImportList list(book, march(), rules, kBank);
  ASSERT_TRUE(list.setAccount(2, 4100));
  // Allowed while kBank is the bank account, since savings is then an ordinary asset account. The
  // switch below turns it into the bank account itself.
  ASSERT_TRUE(list.setAccount(3, kSavings));
  list.setIncluded(1, false);

  list.setBankAccount(kSavings);
  EXPECT_EQ(list.bankAccount(), kSavings);
  EXPECT_FALSE(list.row(0).duplicate);  // the book's receipt is on the other account
  EXPECT_TRUE(list.included(0));
  EXPECT_FALSE(list.included(1));  // its mark is the same, so the user's choice stays
  EXPECT_EQ(list.row(2).account, 4100);
  EXPECT_EQ(list.row(2).source, AccountSource::Chosen);
  // The user's choice is dropped here because a receipt cannot have the bank account on both
  // sides. The 4900 that the rules know for this row does not take its place.
  EXPECT_EQ(list.row(3).account, 0);  // the bank account itself is no counter-account
  // The 3000 came from the matching receipt on kBank. With savings as the bank account there is no
  // match, and the rules know nothing of this payer.
  EXPECT_EQ(list.row(0).account, 0);

  // Going back finds the receipt again, and the row is unticked anew because its duplicate mark
  // changed.
  list.setBankAccount(kBank);
  EXPECT_TRUE(list.row(0).duplicate);
  EXPECT_FALSE(list.included(0));
}

TEST_F(ImportListTest, TuoAddsTheChosenRowsAndLearnsOnlyFromThem) {
  ImportList list(book, march(), rules, kBank);
  ASSERT_TRUE(list.setAccountText(2, "4100"));
  list.setIncluded(3, false);
  // The import learns into this copy, which leaves the fixture's rules as the yardstick for the
  // later comparison.
  ImportRules learnt = rules;

  const Result<int> added = importChosenRows(book, list, learnt);
  ASSERT_TRUE(added) << added.refusal().text;
  // Row 0 is a duplicate, row 3 was unticked and row 4 cannot come in, which leaves rows 1 and 2.
  EXPECT_EQ(added.value(), 2);
  ASSERT_EQ(book.receiptCount(), 3);
  // Receipts are indexed by their number, counting from 1: the fixture's receipt is 1 and the
  // import adds 2 and 3. The text is the counterparty followed by the message, or by the reference
  // when there is no message.
  EXPECT_EQ(book.receipts[2].text, "Liisa Laine RF18539007547034");
  EXPECT_EQ(book.receipts[3].text, ansi("Sähkö Oy Lasku 4411"));
  // The bank account comes first even when money goes out, and the unused places hold 0.
  EXPECT_EQ(book.receipts[3].account, (std::array<std::int16_t, 4>{kBank, 4100, 0, 0}));
  EXPECT_TRUE(book.modified);
  // New postings make the calculated balances stale, so the import has to clear this flag as well
  // as set the one for unsaved changes.
  EXPECT_FALSE(book.balancesCalculated);
  EXPECT_EQ(learnt.suggest(march().rows[2]), 4100);
  EXPECT_EQ(learnt.suggest(march().rows[0]), 0);  // the duplicate was not imported

  // A refusal adds and learns nothing.
  const Book before = book;
  ImportList unfinished(book, march(), rules, kBank);
  // Account 0 means no account. It removes the suggested 4900 while the row stays ticked, which is
  // enough to refuse the whole import before anything is added.
  ASSERT_TRUE(unfinished.setAccount(3, 0));
  ImportRules untouched = rules;
  EXPECT_FALSE(importChosenRows(book, unfinished, untouched));
  EXPECT_EQ(book.receiptCount(), before.receiptCount());
  EXPECT_EQ(untouched.rules(), rules.rules());
}

// Receipts typed by hand before the statement came: matched by amount on the bank account and a
// near date, each receipt to one row.
TEST(ImportListMatches, FindTheReceiptsTypedByHandAndLeaveThemOut) {
  testing::DecimalSeparatorScope comma{','};
  Book book;
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1000, AccountType::Asset, "Kassa");
  addAccount(book, kBank, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Vuokrat");
  addAccount(book, 4900, AccountType::Expense, "Pankkikulut");
  addReceipt(book, {{kBank, 0, 50000}, {4000, 50000}}, "Vuokra", packDate(3, 2, 2026));
  addReceipt(book, {{kBank, 150000}, {3000, 0, 150000}}, "Kaupungin avustus",
             packDate(10, 2, 2026));
  addReceipt(book, {{kBank, 0, 250}, {4900, 250}}, "Pankin maksu", packDate(27, 2, 2026));
  // Same amount and day as the fifth statement row, but paid into cash; it shows that a match
  // needs the bank account too.
  addReceipt(book, {{1000, 2000}, {3000, 0, 2000}}, "Jäsenmaksu kassaan", packDate(12, 2, 2026));
  Statement statement;
  // Measured from the receipts, row 1 is two days late and row 2 six. Rows 3 and 4 are identical
  // and compete for one receipt, and row 6 competes with row 1 for the rent of 3.2.2026, five days
  // away.
  statement.rows = {
      {1, 2, {2026, 2, 5}, -50000, "EUR", "Kiinteistö Oy", "Vuokra helmikuu", ""},
      {2, 3, {2026, 2, 16}, 150000, "EUR", "Kaupunki", "Avustus", ""},
      {3, 4, {2026, 2, 27}, -250, "EUR", "", "Pankin maksu", ""},
      {4, 5, {2026, 2, 27}, -250, "EUR", "", "Pankin maksu", ""},
      {5, 6, {2026, 2, 12}, 2000, "EUR", "Liisa", "Jäsenmaksu", ""},
      {6, 7, {2026, 2, 8}, -50000, "EUR", "Kiinteistö Oy", "Vuokra", ""},
  };
  // The last argument is the default account, given to rows for which nothing better is found and
  // noted as "Oletustili". The rules are empty, so the one suggestion expected below has to come
  // from the book's own receipts.
  const ImportList list(book, statement, ImportRules(), kBank, 4900);
  const struct Expected {
    bool included;
    std::string note;
  } expected[] = {
      {false, "Mahdollisesti kirjattu: kuitti 1 (3.2.2026 Vuokra)"},
      {true, "Oletustili"},  // six days from the receipt: too far
      {false, "Jo kirjanpidossa"},
      {true, "Ehdotus: 1 aiempi sama"},  // the one receipt went to the row before; it teaches
      {true, "Oletustili"},              // the book has it on the cash account, not the bank
      {true, "Oletustili"},              // the near receipt went to the first rent
  };
  for (int i = 0; i < list.rowCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.included(i), expected[i].included);
    // A match, certain or possible, just unticks the row; the user may still tick it.
    EXPECT_TRUE(list.canInclude(i));
    EXPECT_EQ(list.cell(i, ImportColumn::Note), ansi(expected[i].note));
  }
  // Rows 2, 4, 5 and 6 come in. Row 4 alone counts as suggested, since a default account is not a
  // suggestion. Row 3 is the exact match and row 1 the possible one.
  EXPECT_EQ(list.summary(), ansi("Tuodaan 4 kuittia, joista 1 tilillä ehdotuksesta. 1 rivi on jo "
                                 "kirjanpidossa. 1 rivi on mahdollisesti jo kirjattu."));
  // An exact twin wins its receipt over a near row before it.
  Statement twins;
  // The receipt is dated 3.2.2026. The first row is one day off and would take it if rows were
  // matched strictly in order; exact matches have to be settled before near ones.
  twins.rows = {{1, 2, {2026, 2, 4}, -50000, "EUR", "", "Vuokra maaliskuu", ""},
                {2, 3, {2026, 2, 3}, -50000, "EUR", "", "Vuokra", ""}};
  const ImportList exact(book, twins, ImportRules(), kBank, 4900);
  EXPECT_TRUE(exact.included(0));
  EXPECT_EQ(exact.cell(1, ImportColumn::Note), ansi("Jo kirjanpidossa"));
}

TEST(ImportListPeriod, ARowOutsideTheBooksPeriodCannotBeChosen) {
  testing::DecimalSeparatorScope comma{','};
  Book book;
  addAccount(book, kBank, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  Statement statement;
  // The rows sit on and around the limits: both 1.1.2026 and 31.12.2026 belong to the period,
  // 31.12.2025 and 2.1.2027 do not.
  statement.rows = {{1, 2, {2025, 12, 31}, 100, "EUR", "A", "", ""},
                    {2, 3, {2026, 1, 1}, 100, "EUR", "B", "", ""},
                    {3, 4, {2026, 12, 31}, 100, "EUR", "C", "", ""},
                    {4, 5, {2027, 1, 2}, 100, "EUR", "D", "", ""}};
  // The second case writes the same dates with blanks, two-digit years and no dots, and must give
  // the same result as the first. In the third the end is readable but the start is not; then no
  // row is compared with the period and the summary says so.
  const struct Case {
    const char* start;
    const char* end;
    std::vector<bool> inside;
    std::string summary;
  } cases[] = {
      {"1.1.2026",
       "31.12.2026",
       {false, true, true, false},
       "Tuodaan 2 kuittia. 2 riviä on tilikauden ulkopuolella."},
      {" 01.01.26 ",
       "311226",
       {false, true, true, false},
       "Tuodaan 2 kuittia. 2 riviä on tilikauden ulkopuolella."},
      {"Vuosi 2026",
       "31.12.2026",
       {true, true, true, true},
       "Tuodaan 4 kuittia. Tilikauden alkua tai loppua ei voi lukea päivämääränä, joten rivien "
       "päiviä ei verrata tilikauteen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    book.info.periodStart = c.start;
    book.info.periodEnd = c.end;
    ImportList list(book, statement, ImportRules(), kBank, 3000);
    for (int i = 0; i < list.rowCount(); ++i) {
      EXPECT_EQ(list.canInclude(i), c.inside[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(list.included(i), c.inside[static_cast<std::size_t>(i)]) << i;
      // Ticking a row outside the period has no effect, so the expected value is the same before
      // and after the call.
      list.setIncluded(i, true);
      EXPECT_EQ(list.included(i), c.inside[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(list.cell(i, ImportColumn::Note),
                c.inside[static_cast<std::size_t>(i)] ? "Oletustili" : "Tilikauden ulkopuolella");
    }
    EXPECT_EQ(list.summary(), ansi(c.summary));
  }
}

TEST_F(ImportListTest, ARuleNamingAnAccountThatCannotTakeTheRowIsIgnoredWithANote) {
  const struct Case {
    std::int16_t account;
    std::string note;
  } cases[] = {
      {7777, "Säännön ehdotus ohitettu: Tiliä 7777 ei ole tilikartassa."},
      {9000,
       "Säännön ehdotus ohitettu: Tili 9000 on summatili; vastatiliksi käy vain tili, jolle "
       "kirjataan."},
      {kBank,
       "Säännön ehdotus ohitettu: Tili 1910 on pankkitili, jolle tiliote tuodaan; valitse "
       "vastatili."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    ImportRules wrong;
    // learn() takes the account as given, without a chart to check it against. The check comes
    // when the list is built, because a rule may name an account this book does not have.
    wrong.learn(march().rows[2], c.account);
    const ImportList list(book, march(), wrong, kBank);
    EXPECT_EQ(list.row(2).account, 0);
    // The row is left without an account, and the note gives both that fact and the reason the
    // rule was passed over.
    EXPECT_EQ(list.cell(2, ImportColumn::Note), "Tili puuttuu. " + ansi(c.note));
  }
}

TEST(ImportedReceiptsLine, SaysHowManyCameInAndTheirNumbers) {
  // The arguments are the first receipt number and the count, so the last number is 45 + 12 - 1 =
  // 56. A single receipt gets singular words and no range.
  EXPECT_EQ(importedReceiptsLine(45, 12), "Tuotiin 12 kuittia (kuitit 45-56).");
  EXPECT_EQ(importedReceiptsLine(45, 1), "Tuotiin 1 kuitti (kuitti 45).");
}

TEST_F(ImportListTest, ProposesTheRememberedBankAccountElseOneNamedSo) {
  EXPECT_EQ(proposedBankAccount(book, kSavings), kSavings);
  // Kassa comes earlier in the chart and is an asset account too, so it is the name Pankkitili
  // that decides here.
  EXPECT_EQ(proposedBankAccount(book, 0), kBank);
  EXPECT_EQ(proposedBankAccount(book, 3000), kBank);  // not an asset account
  Book cashOnly;
  addAccount(cashOnly, 1000, AccountType::Asset, "Kassa");
  // With no account named as a bank account, the asset account there is has to do.
  EXPECT_EQ(proposedBankAccount(cashOnly, 0), 1000);
  // A remembered account counts only if the chart has it; an empty book gives 0.
  EXPECT_EQ(proposedBankAccount(Book{}, 1910), 0);
}

TEST_F(ImportListTest, AKnownPaymentGoesAheadOfTheRulesAndAnOfferOnlyOnTheUsersWord) {
  // Row 2 the rules send to 3000: known, it goes to 4100 instead. Row 1 is only offered.
  std::vector<KnownPayment> known(5);
  // Entry i belongs to statement row i, and an entry left at its defaults says nothing about its
  // row. The values are the counter-account, the payer, the note and whether the payment is merely
  // offered.
  known[1] = {4100, 7, ansi("Ehdotus: jäsenmaksu, Liisa Laine"), false};
  known[0] = {3000, 8, ansi("Jäsenmaksu? Matti Virtanen"), true};
  known[3] = {1234, 9, "Ei tilikartassa", false};  // not in the chart: the rule stands
  ImportList list(book, march(), rules, kBank, 0, known);

  EXPECT_EQ(list.row(1).account, 4100);
  EXPECT_EQ(list.row(1).source, AccountSource::Known);
  EXPECT_EQ(list.row(1).payer, 7);
  EXPECT_EQ(list.cell(1, ImportColumn::Note), ansi("Ehdotus: jäsenmaksu, Liisa Laine"));
  // 1234 is not in the chart, so the rule's 4900 stands and payer 9 is dropped along with the
  // account.
  EXPECT_EQ(list.row(3).account, 4900);
  EXPECT_EQ(list.row(3).payer, 0);
  EXPECT_EQ(list.row(0).account, 3000);  // from its receipt in the book, not the offer
  // An account read from the row's own receipt in the book is reported with the same source as one
  // from a rule.
  EXPECT_EQ(list.row(0).source, AccountSource::Rule);
  EXPECT_EQ(list.row(0).payer, 0);
  EXPECT_EQ(list.cell(0, ImportColumn::Note), "Jo kirjanpidossa");

  list.setIncluded(0, true);
  EXPECT_EQ(list.cell(0, ImportColumn::Note), "Jo kirjanpidossa; tuodaan silti");
  // The payer follows the account at each change: it is set when the account equals that of the
  // known payment, offered or not, and is 0 otherwise. The steps below go there and back for both
  // rows.
  ASSERT_TRUE(list.setAccount(0, 3000));
  EXPECT_EQ(list.row(0).payer, 8) << "the offered account is the user's word";
  ASSERT_TRUE(list.setAccount(0, 4100));
  EXPECT_EQ(list.row(0).payer, 0) << "another account leaves the offer";
  ASSERT_TRUE(list.setAccount(1, 3000));
  EXPECT_EQ(list.row(1).payer, 0) << "the user sent the known payment elsewhere";
  ASSERT_TRUE(list.setAccount(1, 4100));
  EXPECT_EQ(list.row(1).payer, 7);

  // Another bank account finds the rows again and keeps what the user chose.
  list.setBankAccount(kSavings);
  EXPECT_EQ(list.row(1).payer, 7);
  // The user's last choice for this row was 4100, not the offered 3000, and the switch does not
  // bring the offer back.
  EXPECT_EQ(list.row(0).payer, 0);
}

TEST_F(ImportListTest, ADocumentGoesToARowThatCanComeInOnceAndWithItToItsReceipt) {
  ImportList list(book, march(), rules, kBank);
  // The 64-character string stands for the checksum of the document. The contents are "%PDF" for
  // each one, so accepting 'b' and refusing a second 'a' shows that the checksum decides, not the
  // name or the contents.
  const auto document = [](std::string name, char sum) {
    return RowDocument{std::move(name), std::string(64, sum),
                       std::make_shared<const std::string>("%PDF")};
  };
  EXPECT_TRUE(list.addDocument(2, document("lasku 4411.pdf", 'a')));
  EXPECT_TRUE(list.addDocument(2, document("kuitti.jpg", 'b')));
  // The same bytes again, even under another name, are the document it has.
  EXPECT_FALSE(list.addDocument(2, document("kopio.pdf", 'a')));
  EXPECT_FALSE(list.addDocument(4, document("vanha.pdf", 'c')));  // outside the period
  EXPECT_EQ(list.cell(2, ImportColumn::Document), "lasku 4411.pdf, kuitti.jpg");
  EXPECT_EQ(list.cell(4, ImportColumn::Document), "");

  // Another bank account keeps what the user chose for the rows.
  list.setBankAccount(kSavings);
  ASSERT_TRUE(list.setAccount(2, 4100));
  ASSERT_EQ(list.documents(2).size(), 2u);

  // The documents come with the rows "Tuo" takes, one list a chosen row.
  const std::vector<ImportRow> rows = list.chosenRows();
  const std::vector<std::vector<RowDocument>> documents = list.chosenDocuments();
  // The two lists run in parallel: a chosen row without documents gets an empty list and is not
  // skipped, otherwise documents would land on the wrong receipt.
  ASSERT_EQ(documents.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Transaction number 3 is the row at index 2, the one given two documents above.
    EXPECT_EQ(documents[k].size(), rows[k].row.number == 3 ? 2u : 0u) << k;
  }
  list.removeDocuments(2);
  EXPECT_EQ(list.cell(2, ImportColumn::Document), "");
}

}  // namespace
}  // namespace tilivakka
