/*
 * Pins the order and wording of the checks that turn a receipt dialog's fields into a receipt, and
 * the values that come out when they pass. receiptOf builds the input for the tests.
 * receiptFromFields is tried whole, first on fields it must refuse and then on fields it must
 * accept; the last test takes the stages apart, receiptHeading without the lines and then
 * withPostingLines on its result.
 */
#include "receipts/receipt_fields.h"

#include <gtest/gtest.h>

#include "support/ansi.h"

namespace tilivakka {
namespace {

using testing::ansi;

ReceiptFields receiptOf(std::initializer_list<PostingLineFields> lines, std::string text = "Kuitti",
                        std::string date = "1.2.96") {
  ReceiptFields fields{.entryNumber = 7, .receiptNumber = 9, .text = text, .dateText = date};
  std::size_t k = 0;
  // The lines fill the array from slot 0 and the loop has no bound of its own, so a list may not
  // be longer than fields.lines.
  for (const PostingLineFields& line : lines) fields.lines[k++] = line;
  return fields;
}

// Where a case breaks a later rule too, the expected reason shows which check runs first. Empty
// text with an empty date must name the text. Debit and credit of 100 on account 1000, with credit
// 100 on 3000, also total 100 against 200, yet the two-sided line is named and not the imbalance.
TEST(ReceiptFromFields, RefusesWithTheFirstFailingChecksReason) {
  constexpr const char* kWrongLine = "Jokin tilinumero tai kirjaus on väärin.";
  const PostingLineFields kassa{1000, 100, 0};
  const PostingLineFields tuotot{3000, 0, 100};
  const struct Case {
    const char* name;
    ReceiptFields fields;
    const char* reason;
  } cases[] = {
      {"no text, before a wrong date", receiptOf({kassa, tuotot}, "", ""),
       "Seliteteksti on liian lyhyt."},
      {"no date", receiptOf({kassa, tuotot}, "Kuitti", ""), "Päivämäärä on väärin."},
      {"a year beyond 2030", receiptOf({kassa, tuotot}, "Kuitti", "1.2.31"),
       "Päivämäärä on väärin."},
      {"an account below the range", receiptOf({{999, 100, 0}, tuotot}), kWrongLine},
      {"an account above the range", receiptOf({kassa, {10000, 0, 100}}), kWrongLine},
      {"a negative amount", receiptOf({{1000, -100, 0}, {3000, 0, -100}}), kWrongLine},
      {"an amount beyond Money", receiptOf({{1000, kMoneyMax + 1, 0}, {3000, 0, kMoneyMax + 1}}),
       kWrongLine},
      // Each line fits, the totals do not: a wrapped total would balance anything.
      {"totals beyond Money",
       receiptOf({{1000, kMoneyMax, 0},
                  {1000, kMoneyMax, 0},
                  {3000, 0, kMoneyMax},
                  {3000, 0, kMoneyMax}}),
       kWrongLine},
      {"debit and credit on one line", receiptOf({{1000, 100, 100}, tuotot}),
       "Samalla tilillä on DEBET- ja KREDIT-kirjaus."},
      {"amounts only on empty lines", receiptOf({{0, 500, 0}, {0, 0, 500}}),
       "Kuitissa pitää olla kirjauksia!"},
      {"zero amounts", receiptOf({{1000, 0, 0}, {3000, 0, 0}}), "Kuitissa pitää olla kirjauksia!"},
      {"unbalanced", receiptOf({{1000, 200, 0}, tuotot}), "Kirjaukset eivät ole tasan."},
  };
  for (const auto& c : cases) {
    const Result<Kirjaus> receipt = receiptFromFields(c.fields);
    ASSERT_FALSE(receipt.ok()) << c.name;
    EXPECT_EQ(receipt.refusal(),
              (Refusal{ansi(std::string("Kuitin tiedoissa on virhe:\n\n") + c.reason),
                       "Kuitin tiedot", MessageIcon::Stop}))
        << c.name;
  }
}

TEST(ReceiptFromFields, GivesTheReceiptDroppingTheAmountsOfEmptyLines) {
  // The line with account 0 carries -7 and kMoneyMax + 1, either of which would be refused on a
  // line with an account. It keeps its slot with both amounts zeroed, so the other lines do not
  // move up, and the totals are 5000 on each side.
  const ReceiptFields fields =
      receiptOf({{1000, 5000, 0}, {0, -7, kMoneyMax + 1}, {3000, 0, 5000}, {1000, 0, 0}},
                ansi("Jäsenmaksu"), "15.1.96");
  const Result<Kirjaus> receipt = receiptFromFields(fields);
  ASSERT_TRUE(receipt.ok());
  const Kirjaus& made = receipt.value();
  EXPECT_EQ(made.entryNumber, 7);
  EXPECT_EQ(made.receiptNumber, 9);
  EXPECT_EQ(made.text, ansi("Jäsenmaksu"));
  EXPECT_EQ(made.date, packDate(15, 1, 1996));
  EXPECT_EQ(made.account, (std::array<std::int16_t, 4>{1000, 0, 3000, 1000}));
  EXPECT_EQ(made.debit, (std::array<Money, 4>{5000, 0, 0, 0}));
  EXPECT_EQ(made.credit, (std::array<Money, 4>{0, 0, 5000, 0}));
  EXPECT_EQ(made.kind, 1);
  EXPECT_EQ(made.ledgerLinesLeft, 0);
}

// The dialog remembers a date once the heading is accepted, whatever the lines then say.
TEST(ReceiptHeading, StandsOnItsOwnBeforeTheLines) {
  const ReceiptFields unbalanced = receiptOf({{1000, 200, 0}, {3000, 0, 100}});
  const Result<Kirjaus> heading = receiptHeading(unbalanced);
  ASSERT_TRUE(heading.ok());
  EXPECT_EQ(heading.value().date, packDate(1, 2, 1996));
  EXPECT_EQ(heading.value().account, (std::array<std::int16_t, 4>{}));
  EXPECT_FALSE(withPostingLines(heading.value(), unbalanced).ok());
  // There are no lines here and the text is valid, so the refusal can only come from the date.
  EXPECT_FALSE(receiptHeading(receiptOf({}, "Kuitti", "32.1.96")).ok());
}

}  // namespace
}  // namespace tilivakka
