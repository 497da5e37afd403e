/*
 * Checks the rules for an account without any dialog: accountFromFields gets plain fields, a book
 * and whether a taken number is allowed, and gives either the account or the refusal to show. The
 * first test breaks one rule at a time, or two to show which is reported first. The second gives
 * fields at the limits and checks that they come through with the working figures at zero.
 */
#include "accounts/account_fields.h"

#include <gtest/gtest.h>

#include "support/ansi.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::ansi;

// Passes the checks when the number is free and in range, so a case needs to state only what
// differs.
AccountFields asset(std::int16_t number) {
  return {.number = number, .name = "Kassa", .type = static_cast<int>(AccountType::Asset)};
}

TEST(AccountFromFields, RefusesWithTheFirstFailingChecksReason) {
  Book book;
  testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma");
  // Changes a fresh valid asset each time, so one case cannot affect another.
  const auto with = [](std::int16_t number, auto change) {
    AccountFields fields = asset(number);
    change(fields);
    return fields;
  };
  // The cases with TakenNumber::Allowed show that the range also binds a changed account. -25536
  // is what 40000 becomes in 16 bits, 40000 - 65536, and it is refused like any number below 1000.
  const struct Case {
    const char* name;
    AccountFields fields;
    TakenNumber taken;
    const char* reason;
  } cases[] = {
      {"below the range", asset(999), TakenNumber::Refused,
       "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {"above the range", asset(10000), TakenNumber::Refused,
       "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {"no number", asset(0), TakenNumber::Allowed,
       "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {"a 16-bit wrap", asset(-25536), TakenNumber::Allowed,
       "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {"taken, for a new account", asset(2000), TakenNumber::Refused,
       "Tilin numero on jo käytössä."},
      {"the number before the name", with(999, [](AccountFields& f) { f.name = ""; }),
       TakenNumber::Refused, "Tilin numeron on oltava\nvälillä 1000 - 9999."},
      {"no name", with(1000, [](AccountFields& f) { f.name = ""; }), TakenNumber::Refused,
       "Tilin nimi on väärin."},
      {"no type", with(1000, [](AccountFields& f) { f.type = -1; }), TakenNumber::Refused,
       "Tilityyppiä ei ole valittu."},
      {"a negative debit", with(1000, [](AccountFields& f) { f.openingDebit = -1; }),
       TakenNumber::Refused, "Tilin alkusaldo ei saa\nolla negatiivinen."},
      {"a negative credit before a huge debit",
       with(1000,
            [](AccountFields& f) {
              // The debit is too large and the credit negative. The negative amount is reported,
              // so both sides are tested for their sign before either is tested for its size.
              f.openingDebit = kMoneyMax + 1;
              f.openingCredit = -1;
            }),
       TakenNumber::Refused, "Tilin alkusaldo ei saa\nolla negatiivinen."},
      {"beyond Money", with(1000, [](AccountFields& f) { f.openingCredit = kMoneyMax + 1; }),
       TakenNumber::Refused, "Tilin alkusaldo on liian suuri."},
      {"an opening on income",
       with(3000,
            [](AccountFields& f) {
              // One hundredth is enough to be refused. It is on the debit side here and on the
              // credit side for the result account.
              f.type = static_cast<int>(AccountType::Income);
              f.openingDebit = 1;
            }),
       TakenNumber::Refused, "Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."},
      {"an opening on the result account",
       with(2900,
            [](AccountFields& f) {
              f.type = static_cast<int>(AccountType::Result);
              f.openingCredit = 1;
            }),
       TakenNumber::Refused, "Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."},
  };
  for (const auto& c : cases) {
    const Result<Tili> account = accountFromFields(c.fields, book, c.taken);
    // ASSERT ends the test if an account came back, since the refusal is read next.
    ASSERT_FALSE(account.ok()) << c.name;
    EXPECT_EQ(account.refusal(),
              (Refusal{ansi(std::string("Tilin tiedoissa on virhe:\n\n") + c.reason),
                       "Tilin tiedot", MessageIcon::Stop}))
        << c.name;
  }
}

TEST(AccountFromFields, GivesTheAccountWithItsWorkingFiguresZero) {
  Book book;
  testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma");
  const struct Case {
    const char* name;
    AccountFields fields;
    // A case that leaves this out is judged as a new account. Number 2000 is in the book, so its
    // case has to allow a taken number.
    TakenNumber taken = TakenNumber::Refused;
  } cases[] = {
      {"an asset at the top of Money",
       {.number = 1000,
        .name = "Kassa",
        .type = static_cast<int>(AccountType::Asset),
        .openingDebit = kMoneyMax}},
      {"a changed account keeping a number in use, capital with both sides",
       {.number = 2000,
        .name = ansi("Oma pääoma"),
        .type = static_cast<int>(AccountType::Capital),
        .openingDebit = 1,
        .openingCredit = 2},
       TakenNumber::Allowed},
      {"expenses without opening, a range kept as read",
       {.number = 9999,
        .name = "123456789012345678901234567890123",
        .type = static_cast<int>(AccountType::Expense),
        .rangeStart = 1000,
        .rangeEnd = -25536}},
  };
  for (const auto& c : cases) {
    const Result<Tili> account = accountFromFields(c.fields, book, c.taken);
    ASSERT_TRUE(account.ok()) << c.name;
    const Tili& made = account.value();
    EXPECT_EQ(made.number, c.fields.number) << c.name;
    // The name of 33 characters has to come back cut to kAccountNameLength, the shorter ones
    // whole.
    EXPECT_EQ(made.name.view(), c.fields.name.substr(0, kAccountNameLength)) << c.name;
    EXPECT_EQ(made.type, c.fields.type) << c.name;
    // kMoneyMax itself passes, while one more is refused in the test above.
    EXPECT_EQ(made.openingDebit, c.fields.openingDebit) << c.name;
    EXPECT_EQ(made.openingCredit, c.fields.openingCredit) << c.name;
    // The range is copied unchecked, so even the negative end -25536 stays as it was.
    EXPECT_EQ(made.rangeStart, c.fields.rangeStart) << c.name;
    EXPECT_EQ(made.rangeEnd, c.fields.rangeEnd) << c.name;
    EXPECT_EQ(made.postingCount, 0) << c.name;
    EXPECT_EQ(made.balanceDebit, 0) << c.name;
    EXPECT_EQ(made.balanceCredit, 0) << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
