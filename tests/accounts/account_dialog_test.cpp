/*
 * Plays the account dialog with scripted input and checks its fields, buttons and messages and the
 * book it leaves behind. A test sets up the fixture's book, queues a play with expectDialog and
 * then opens the dialog, so the checks after that see the state once the dialog has closed.
 * Positions in the chart count from 1, and a new account is opened with index 0.
 */
#include "accounts/account_dialog.h"

#include <gtest/gtest.h>

#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::addAccount;
using testing::ansi;

constexpr EditorMode kNew = EditorMode::Enter;
constexpr EditorMode kChange = EditorMode::Browse;

// Members at the end may be left out of a case: {"999", 2, "Kassa"} has no opening figures.
struct Entry {
  const char* number = "";
  int type = -1;  // list position; -1 chooses none
  const char* name = "";
  const char* debit = "";
  const char* credit = "";
};

// Every text field is typed into, even with an empty text, but a type of -1 leaves the list alone,
// so in a new account nothing is chosen.
void fill(DialogDriver& d, const Entry& e) {
  d.type(ids::kAccountNumber, e.number);
  if (e.type >= 0) d.chooseLine(ids::kAccountType, e.type);
  d.type(ids::kAccountName, e.name);
  d.type(ids::kAccountOpeningDebit, e.debit);
  d.type(ids::kAccountOpeningCredit, e.credit);
}

// The enabled state of OK, OK seuraava, Peruuta, Poista, Edellinen, Seuraava, Lopeta.
std::string buttons(const DialogDriver& d) {
  // One digit for each control in the order of the list below: "0001011" means that Poista,
  // Seuraava and Lopeta are enabled and the rest are not.
  std::string states;
  for (const int id :
       {ids::kAccountOk, ids::kAccountOkNext, ids::kAccountCancel, ids::kAccountDelete,
        ids::kAccountPrevious, ids::kAccountNext, ids::kAccountClose}) {
    states += d.controlEnabled(id) ? '1' : '0';
  }
  return states;
}

std::vector<std::int16_t> numbersOf(const Book& book) {
  std::vector<std::int16_t> numbers;
  // Accounts are counted from 1, and the last one is at accountCount() itself.
  for (int i = 1; i <= book.accountCount(); ++i) numbers.push_back(book.accounts[i].number);
  return numbers;
}

class AccountDialogTest : public testing::ShellTest {
 protected:
  // The play has to be queued before openAccountDialog, which runs it before returning; that is
  // why plays may hold references to the test's locals.
  void open(EditorMode mode, int index, platform::DialogPlay play) {
    platform.expectDialog(ids::kAccountDialog, std::move(play));
    Shell shell = procedure.shell();
    openAccountDialog(shell, mode, index);
  }
  // Every account is an asset named after its number, such as "Tili 2000", and tests compare with
  // that name. A further call adds to the chart already there.
  void chartOf(std::initializer_list<std::int16_t> numbers) {
    for (const auto number : numbers) {
      addAccount(book(), number, AccountType::Asset, "Tili " + std::to_string(number));
    }
  }
  std::string lastText() const { return messageTexts().back(); }

  // Amounts are typed and expected with a comma, such as "150,5", so the separator is fixed for as
  // long as the fixture lives.
  testing::DecimalSeparatorScope comma{','};
};

// A debit of -1 on an income account breaks two rules, and the negative amount is reported before
// the ban on openings. 21474836,48 is 2147483648 hundredths, one more than a signed 32-bit number
// holds. Account 2000 is in the book so that its number is taken.
TEST_F(AccountDialogTest, RefusesWrongEntriesWithTheFirstFailingStepsMessage) {
  addAccount(book(), 2000, AccountType::Capital, "Oma pääoma");
  const std::string header = "Tilin tiedoissa on virhe:\n\n";
  const struct Case {
    Entry entry;
    const char* message;
  } cases[] = {
      {{"999", 2, "Kassa"}, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {{"10000", 2, "Kassa"}, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {{"12a4", 2, "Kassa"}, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {{"", 2, "Kassa"}, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {{"40000", 2, "Kassa"}, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {{"-1000", 2, "Kassa"}, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {{"2000", 2, "Kassa"}, "Tilin numero on jo käytössä."},
      {{"1000", 2, ""}, "Tilin nimi on väärin."},
      {{"1000", -1, "Kassa"}, "Tilityyppiä ei ole valittu."},
      {{"3000", 0, "Tuotot", "-1"}, "Tilin alkusaldo ei saa\nolla negatiivinen."},
      {{"1000", 2, "Kassa", "", "-0,01"}, "Tilin alkusaldo ei saa\nolla negatiivinen."},
      {{"1000", 2, "Kassa", "21474836,48"}, "Tilin alkusaldo on liian suuri."},
      {{"3000", 0, "Tuotot", "0,01"}, "Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."},
      {{"4000", 1, "Kulut", "", "0,01"}, "Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."},
      {{"2900", 4, "Tulos", "5"}, "Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."},
  };
  for (const auto& c : cases) {
    open(kNew, 0, [&](DialogDriver& d) {
      fill(d, c.entry);
      d.click(ids::kAccountOk);
      // A refused OK leaves the dialog open, so the play has to leave through Peruuta.
      EXPECT_FALSE(d.ended()) << c.entry.number << " " << c.message;
      EXPECT_EQ(d.fieldText(ids::kAccountName), c.entry.name);  // the input stays
      d.click(ids::kAccountCancel);
    });
    EXPECT_EQ(lastText(), header + c.message) << c.entry.number;
    EXPECT_EQ(lastMessage().caption, "Tilin tiedot");
    EXPECT_EQ(lastMessage().owner, "dialog 2103");
  }
  EXPECT_EQ(book().accountCount(), 1);
  EXPECT_FALSE(book().modified);
}

TEST_F(AccountDialogTest, AcceptsAndStoresWhatItShould) {
  // These lie at the edges of what passes: "150,5" becomes 15050 hundredths, a single space is
  // enough for a name, and a name of 33 characters is cut to 32.
  const struct Case {
    Entry entry;
    std::int16_t number;
    AccountType type;
    std::string name;
    Money debit, credit;
  } cases[] = {
      {{"1000", 2, "Kassa", "150,5", "20"}, 1000, AccountType::Asset, "Kassa", 15050, 2000},
      {{"2000", 3, "Oma pääoma", "1", "2"},
       2000,
       AccountType::Capital,
       ansi("Oma pääoma"),
       100,
       200},
      {{"3000", 0, " "}, 3000, AccountType::Income, " ", 0, 0},
      {{"9999", 1, "123456789012345678901234567890123"},
       9999,
       AccountType::Expense,
       "12345678901234567890123456789012",
       0,
       0},
  };
  for (const auto& c : cases) {
    open(kNew, 0, [&](DialogDriver& d) {
      fill(d, c.entry);
      d.click(ids::kAccountOk);
      EXPECT_TRUE(d.ended());
    });
    const Tili* stored = findAccount(book(), c.number);
    ASSERT_NE(stored, nullptr) << c.number;
    EXPECT_TRUE(stored->hasType(c.type)) << c.number;
    EXPECT_EQ(stored->name.view(), c.name) << c.number;
    EXPECT_EQ(stored->openingDebit, c.debit) << c.number;
    EXPECT_EQ(stored->openingCredit, c.credit) << c.number;
  }
  EXPECT_EQ(numbersOf(book()), (std::vector<std::int16_t>{1000, 2000, 3000, 9999}));
  EXPECT_TRUE(book().modified);
}

// Entered as 3000, 1000 and 2000, the accounts end up in rising order, so storing puts each in its
// place by number. All four plays are queued before the one command that starts the chain.
TEST_F(AccountDialogTest, NewAccountsKeepTheChartInNumberOrderAndOkNextOpensTheNextOne) {
  // Each posted command opens the next dialog only once the one before has closed.
  for (const char* number : {"3000", "1000", "2000"}) {
    platform.expectDialog(ids::kAccountDialog, [this, number](DialogDriver& d) {
      EXPECT_EQ(buttons(d), "1110000");  // entering
      EXPECT_EQ(d.fieldText(ids::kAccountNumber), "");
      fill(d, {number, 2, "Tili"});
      // A dialog opened from inside the click would already be counted afterwards, so an equal
      // count shows that the next one waits.
      const std::size_t dialogsBefore = platform.dialogsRun().size();
      d.click(ids::kAccountOkNext);
      EXPECT_EQ(platform.dialogsRun().size(), dialogsBefore) << "the next dialog opened inside";
    });
  }
  // The third OK seuraava opens a fourth dialog, and cancelling that one ends the chain.
  platform.expectDialog(ids::kAccountDialog, [](DialogDriver& d) { d.click(ids::kAccountCancel); });
  choose(ids::kCommandNewAccount);
  EXPECT_EQ(numbersOf(book()), (std::vector<std::int16_t>{1000, 2000, 3000}));
  EXPECT_EQ(platform.dialogsRun().size(), 4u);
}

TEST_F(AccountDialogTest, ShowsTheAccountWithoutCountingTheFillingAsAnEdit) {
  Tili& kassa = addAccount(book(), 1000, AccountType::Asset, "Kassa", 150000, 5);
  kassa.balanceDebit = 160050;
  chartOf({2000});
  open(kChange, 1, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "1000");
    EXPECT_EQ(d.fieldText(ids::kAccountName), "Kassa");
    EXPECT_EQ(d.selectedLine(ids::kAccountType), 2);
    // Sum accounts are not among the choices, which is why one read from a file shows no selected
    // line.
    EXPECT_EQ(d.listLines(ids::kAccountType),
              (std::vector<std::string>{"Tulotili", "Menotili", "Omaisuustili", "Pääomatili",
                                        "Tulostili"}));
    EXPECT_EQ(d.fieldText(ids::kAccountOpeningDebit), "1500,00");
    EXPECT_EQ(d.fieldText(ids::kAccountOpeningCredit), "0,05");
    EXPECT_EQ(d.fieldText(ids::kAccountBalanceDebit), "1600,50");
    EXPECT_EQ(d.fieldText(ids::kAccountBalanceCredit), "0,00");
    EXPECT_EQ(d.fieldText(ids::kAccountRangeStart), "0");
    EXPECT_FALSE(d.controlEnabled(ids::kAccountRangeStart));
    EXPECT_TRUE(d.controlEnabled(ids::kAccountOpeningDebit));
    EXPECT_EQ(d.focusedControl(), ids::kAccountNumber);
    // Had filling the fields counted as an edit, this would read "1010000", with only OK and
    // Peruuta enabled.
    EXPECT_EQ(buttons(d), "0001011");  // viewing the first of two
    d.click(ids::kAccountClose);
  });
}

TEST_F(AccountDialogTest, ButtonsFollowTheStateAndEscapeDoesNothing) {
  chartOf({1000, 2000, 3000});
  open(kChange, 2, [](DialogDriver& d) {
    EXPECT_EQ(buttons(d), "0001111");
    d.type(ids::kAccountName, "Muutettu");
    EXPECT_EQ(buttons(d), "1010000");  // changed: only OK and Peruuta
    d.pressEscape();
    EXPECT_FALSE(d.ended());
    d.click(ids::kAccountCancel);  // the stored values come back
    EXPECT_EQ(d.fieldText(ids::kAccountName), "Tili 2000");
    EXPECT_EQ(buttons(d), "0001111");
    d.chooseLine(ids::kAccountType, 3);
    EXPECT_EQ(buttons(d), "1010000");
    d.click(ids::kAccountCancel);
    d.click(ids::kAccountNext);
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "3000");
    EXPECT_EQ(buttons(d), "0001101");  // the last one has no next
    d.click(ids::kAccountClose);
  });
  EXPECT_FALSE(book().modified);
}

// Renumbering 2000 to 3500 moves the account from the second place to the third. Edellinen then
// shows 3000 and Seuraava returns to 3500; a dialog that kept the old position would show 1000 on
// Edellinen.
TEST_F(AccountDialogTest, AChangedNumberMovesTheAccountAndTheDialogFollowsIt) {
  chartOf({1000, 2000, 3000, 4000});
  open(kChange, 2, [](DialogDriver& d) {
    d.type(ids::kAccountNumber, "3500");
    d.click(ids::kAccountOk);
    EXPECT_EQ(buttons(d), "0001111");
    d.click(ids::kAccountPrevious);
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "3000");
    d.click(ids::kAccountNext);
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "3500");
    d.click(ids::kAccountClose);
  });
  EXPECT_EQ(numbersOf(book()), (std::vector<std::int16_t>{1000, 3000, 3500, 4000}));
}

// Typing the same name again is already an edit, so OK stores the account. Its balances and
// posting count go back to zero and the book counts as uncalculated, while the opening debit of
// 100 stays.
TEST_F(AccountDialogTest, StoringZeroesTheWorkingFiguresEvenWhenNothingReallyChanged) {
  Tili& kassa = addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
  kassa.balanceDebit = 555;
  kassa.postingCount = 3;
  book().balancesCalculated = true;
  open(kChange, 1, [](DialogDriver& d) {
    d.type(ids::kAccountName, "Kassa");
    d.click(ids::kAccountOk);
    d.click(ids::kAccountClose);
  });
  EXPECT_EQ(book().accounts[1].balanceDebit, 0);
  EXPECT_EQ(book().accounts[1].postingCount, 0);
  EXPECT_EQ(book().accounts[1].openingDebit, 100);
  EXPECT_FALSE(book().balancesCalculated);
  EXPECT_TRUE(book().modified);
}

// A number in use is refused to a new account but not to a changed one. findAccount still gives
// the account that had the number first.
TEST_F(AccountDialogTest, ChangedAccountsMayTakeAUsedNumber) {
  chartOf({1000, 2000});
  open(kChange, 2, [](DialogDriver& d) {
    d.type(ids::kAccountNumber, "1000");
    d.click(ids::kAccountOk);
    d.click(ids::kAccountClose);
  });
  EXPECT_EQ(numbersOf(book()), (std::vector<std::int16_t>{1000, 1000}));
  EXPECT_EQ(findAccount(book(), 1000)->name, "Tili 1000");
}

// The account that moves into the freed place is shown, or the one before it when the last was
// deleted. Deleting 2000 from 1000-4000 shows 3000, deleting 3000 at the end shows 2000, and
// emptying the chart closes the dialog.
TEST_F(AccountDialogTest, DeletingAsksAndShowsTheRightNeighbour) {
  struct Case {
    const char* name;
    std::initializer_list<std::int16_t> chart;
    int index;
    const char* shownAfter;  // none: the dialog closed
    std::vector<std::int16_t> left;
  } cases[] = {
      {"the only one", {1000}, 1, nullptr, {}},
      {"the last one", {1000, 2000, 3000}, 3, "2000", {1000, 2000}},
      {"one in the middle", {1000, 2000, 3000, 4000}, 2, "3000", {1000, 3000, 4000}},
      {"the first of two", {1000, 2000}, 1, "2000", {2000}},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty book, so that its index and expected chart concern only its
    // own accounts.
    clearBook(book());
    chartOf(c.chart);
    ui.script.answer(MessageAnswer::Yes);
    open(kChange, c.index, [&](DialogDriver& d) {
      d.click(ids::kAccountDelete);
      if (c.shownAfter == nullptr) {
        EXPECT_TRUE(d.ended()) << c.name;
        return;
      }
      EXPECT_EQ(d.fieldText(ids::kAccountNumber), c.shownAfter) << c.name;
      EXPECT_EQ(buttons(d).substr(3, 1), "1") << c.name;
      d.click(ids::kAccountClose);
    });
    EXPECT_EQ(numbersOf(book()), c.left) << c.name;
    EXPECT_TRUE(book().modified) << c.name;
  }
  EXPECT_EQ(messageTexts()[0], "Poistetaanko tili 1000: Tili 1000?");
  EXPECT_EQ(lastMessage().caption, "Tilin poisto");
}

TEST_F(AccountDialogTest, NoToTheDeleteQuestionKeepsTheAccount) {
  chartOf({1000, 2000});
  ui.script.answer(MessageAnswer::No);
  open(kChange, 1, [](DialogDriver& d) {
    d.click(ids::kAccountDelete);
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "1000");
    d.click(ids::kAccountClose);
  });
  EXPECT_EQ(book().accountCount(), 2);
  EXPECT_FALSE(book().modified);
}

// The range end 40000 does not fit a signed 16-bit number, so it is stored as 40000 - 65536 =
// -25536 and has to be shown as 40000 again. Account 9500 gives Seuraava somewhere to go, so it is
// the missing type that keeps the dialog on 9000.
TEST_F(AccountDialogTest, ASumAccountFromAFileShowsItsRangeAndCannotBeLeftSideways) {
  chartOf({1000});
  addAccount(book(), 9000, AccountType::Sum, "Summa", 0, 0, 1000, 40000 - 65536);
  chartOf({9500});
  open(kChange, 2, [](DialogDriver& d) {
    EXPECT_EQ(d.selectedLine(ids::kAccountType), -1);
    EXPECT_EQ(d.fieldText(ids::kAccountRangeStart), "1000");
    EXPECT_EQ(d.fieldText(ids::kAccountRangeEnd), "40000");
    EXPECT_FALSE(d.controlEnabled(ids::kAccountRangeEnd));
    d.click(ids::kAccountNext);
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "9000");
    d.click(ids::kAccountClose);
  });
  EXPECT_EQ(lastText(), "Tilin tiedoissa on virhe:\n\nTilityyppiä ei ole valittu.");
}

// The number field takes five characters, so "1234567" ends as "12345". Windows-1252 has the euro
// sign but no snowman, so only the snowman is dropped and the spaces on both sides of it remain.
TEST_F(AccountDialogTest, HelpOpensTheAccountsTopicAndTypingKeepsToTheField) {
  open(kNew, 0, [](DialogDriver& d) {
    d.click(ids::kAccountHelpButton);
    d.type(ids::kAccountNumber, "1234567");
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "12345");
    d.type(ids::kAccountName, "Käteis€ ☃ kassa");
    EXPECT_EQ(d.fieldText(ids::kAccountName), "Käteis€  kassa");
    d.click(ids::kAccountCancel);
  });
  EXPECT_EQ(platform.helpCalls(), std::vector<std::string>{"topic 1003"});
}

}  // namespace
}  // namespace tilivakka
