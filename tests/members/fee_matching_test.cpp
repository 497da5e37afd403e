/*
 * Tests how a bank row is tied to a member's fee. A reference decides the member by itself and the
 * amount is then graded against what is still open; without a reference, the name and the exact
 * open amount together only make an offer. matchFee judges one row against the register and the
 * book, while matchFees takes a whole statement and lets its earlier rows count towards the later
 * ones.
 */
#include "members/fee_matching.h"

#include <gtest/gtest.h>

#include "member_fixture.h"

namespace tilivakka::members {
namespace {

using testing::bookFee;
using testing::feeBook;
using testing::feeRegister;

// Sets only what the tests vary, plus a fixed date and currency; the row and line numbers keep
// their defaults.
BankTransaction payment(std::string_view counterparty, std::int64_t amount, std::string reference) {
  BankTransaction row;
  row.bookingDate = {2026, 3, 12};
  row.amount = amount;
  row.currency = "EUR";
  row.counterparty = std::string(counterparty);
  row.reference = std::move(reference);
  return row;
}

TEST(FeeMatching, ByReferenceFullPartialDoubleAndUnknown) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  // Ville's fee of 3000 is covered before the cases run, so another 3000 with his reference is
  // Over although it equals the fee.
  bookFee(book, members, 3, 3000, packDate(1, 2, 2026));  // Ville has paid
  struct Case {
    const char* name;
    BankTransaction row;
    FeeMatch::Kind kind;
    std::int64_t member;
    std::int16_t account;
    FeeAmount amount;
    std::string_view note;
  } cases[] = {
      {"the whole fee", payment("MEIKALAINEN MATTI", 3000, "10003"), FeeMatch::Kind::ByReference, 1,
       testing::kFees, FeeAmount::Full, "Ehdotus: jäsenmaksu, Matti Meikäläinen"_w},
      {"in RF form, another payer's name", payment("Pekka", 4500, "RF0810016"),
       FeeMatch::Kind::ByReference, 2, testing::kFamilyFees, FeeAmount::Full,
       "Ehdotus: jäsenmaksu, Maija Virtanen"_w},
      {"part of the fee", payment("", 1000, "10003"), FeeMatch::Kind::ByReference, 1,
       testing::kFees, FeeAmount::Partial, "Ehdotus: jäsenmaksu, Matti Meikäläinen (osamaksu)"_w},
      {"more than the fee", payment("", 3500, "10003"), FeeMatch::Kind::ByReference, 1,
       testing::kFees, FeeAmount::Over,
       "Ehdotus: jäsenmaksu, Matti Meikäläinen (liikaa maksettu)"_w},
      {"a fee paid already", payment("", 3000, "10029"), FeeMatch::Kind::ByReference, 3,
       testing::kFees, FeeAmount::Over, "Ehdotus: jäsenmaksu, Ville Vallaton (jo maksettu)"_w},
      {"no member's reference", payment("Sähkö Oy"_w, 3000, "1232"), FeeMatch::Kind::None, 0, 0,
       FeeAmount::Full, ""},
      {"money out with a member's reference", payment("", -3000, "10003"), FeeMatch::Kind::None, 0,
       0, FeeAmount::Full, ""},
  };
  for (const Case& c : cases) {
    // Nothing is recorded between the cases, so the repeated use of reference 10003 does not add
    // up: each row meets Matti's fee fully open.
    const FeeMatch match = matchFee(members, book, c.row);
    EXPECT_EQ(match.kind, c.kind) << c.name;
    EXPECT_EQ(match.member, c.member) << c.name;
    EXPECT_EQ(match.account, c.account) << c.name;
    // The amount grade has meaning only when a member was found; the value in the None cases is a
    // filler.
    if (c.kind != FeeMatch::Kind::None) {
      EXPECT_EQ(match.amount, c.amount) << c.name;
    }
    EXPECT_EQ(match.note, c.note) << c.name;
  }
}

TEST(FeeMatching, WithoutAReferenceOnlyTheNameAndTheOpenAmountOfferAMember) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  // Maija has paid 1500 of 4500, which leaves 3000 open. So 3000 makes an offer below, and the
  // full 4500 does not.
  bookFee(book, members, 2, 1500, packDate(1, 2, 2026), testing::kFamilyFees);
  struct Case {
    const char* name;
    BankTransaction row;
    std::int64_t member;  // 0: no offer
  } cases[] = {
      {"name in another order and case", payment("MEIKÄLÄINEN MATTI"_w, 3000, ""), 1},
      {"the part still open", payment("Maija Virtanen", 3000, ""), 2},
      {"the whole fee of a partly paid one", payment("Maija Virtanen", 4500, ""), 0},
      {"another amount", payment("Matti Meikäläinen"_w, 2500, ""), 0},
      {"part of the name", payment("Matti", 3000, ""), 0},
      {"another person", payment("Matti Mallikas", 3000, ""), 0},
  };
  for (const Case& c : cases) {
    const FeeMatch match = matchFee(members, book, c.row);
    EXPECT_EQ(match.member, c.member) << c.name;
    // Even a perfect name and amount give Offered, not ByReference, so a caller can tell a
    // suggestion from a certain match.
    EXPECT_EQ(match.kind, c.member == 0 ? FeeMatch::Kind::None : FeeMatch::Kind::Offered) << c.name;
  }
  EXPECT_EQ(matchFee(members, book, payment("Matti Meikäläinen"_w, 3000, "")).note,
            "Jäsenmaksu? Matti Meikäläinen"_w);
}

TEST(FeeMatching, ASecondPaymentInTheSameStatementIsADoublePayment) {
  const MemberRegister members = feeRegister();
  const Book book = feeBook();
  // The rows are taken in order: the first 3000 covers Matti's fee, so the second with the same
  // reference is over it. Both the register and the book are const, so this running total lives
  // only inside the call.
  const std::vector<FeeMatch> matches =
      matchFees(members, book,
                {payment("", 3000, "10003"), payment("", 3000, "10003"),
                 payment("Matti Meikäläinen"_w, 3000, "")});
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].amount, FeeAmount::Full);
  EXPECT_EQ(matches[1].amount, FeeAmount::Over);
  // Paid by reference above, so the name and amount offer nothing more.
  EXPECT_EQ(matches[2].kind, FeeMatch::Kind::None);
}

}  // namespace
}  // namespace tilivakka::members
