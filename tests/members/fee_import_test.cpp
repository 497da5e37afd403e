// The fees through "Tuo": the import list's suggestions from the members, the receipts it adds,
// and each fee's state following them.

#include <gtest/gtest.h>

#include "bankimport/import_list.h"
#include "member_fixture.h"
#include "members/fee_matching.h"

namespace tilivakka::members {
namespace {

using testing::feeBook;
using testing::feeRegister;

// The number also sets the day, 10 + number in March 2026, so the dates in the fee states below
// tell which payment they come from: payment 3 is 13.3.2026.
BankTransaction paid(int number, std::string_view counterparty, std::int64_t amount,
                     std::string reference) {
  BankTransaction row;
  row.number = number;
  row.line = number + 1;
  row.bookingDate = {2026, 3, 10 + number};
  row.amount = amount;
  row.currency = "EUR";
  row.counterparty = std::string(counterparty);
  row.message = "Viite";
  row.reference = std::move(reference);
  return row;
}

TEST(FeeImport, FullPartialDoubleAndUnknownPaymentsAndTheStateAfterADeletedReceipt) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  Statement statement;
  statement.rows = {
      paid(1, "Matti Meikäläinen"_w, 3000, "10003"),  // full
      paid(2, "Maija Virtanen", 2000, "RF0810016"),   // partial, in RF form
      paid(3, "Matti Meikäläinen"_w, 3000, "10003"),  // double
      paid(4, "Sähkö Oy"_w, 5000, "1232"),            // nobody's
      paid(5, "Ville Vallaton", 3000, ""),            // offered, not taken
  };
  ImportRules rules;
  // Account 3900 is learnt for the very row that carries Matti's reference, so getting the fee
  // account for row 0 shows which of the two wins.
  rules.learn(statement.rows[0], 3900);  // a rule the reference goes ahead of
  ImportList list(book, statement, rules, testing::kBank, 0,
                  knownPayments(members, book, statement));
  EXPECT_EQ(list.row(0).account, testing::kFees);
  EXPECT_EQ(list.cell(0, ImportColumn::Note), "Ehdotus: jäsenmaksu, Matti Meikäläinen"_w);
  EXPECT_EQ(list.row(1).account, testing::kFamilyFees);
  EXPECT_EQ(list.cell(1, ImportColumn::Note), "Ehdotus: jäsenmaksu, Maija Virtanen (osamaksu)"_w);
  // Nothing is booked yet at this point: the payment counts as a double one because of row 0 in
  // the same statement.
  EXPECT_EQ(list.cell(2, ImportColumn::Note),
            "Ehdotus: jäsenmaksu, Matti Meikäläinen (jo maksettu)"_w);
  // Account 0 means that none is suggested. The last row still gets a note, phrased as a question,
  // because a name and an amount without a reference only make an offer.
  EXPECT_EQ(list.row(3).account, 0);
  EXPECT_EQ(list.row(4).account, 0);
  EXPECT_EQ(list.cell(4, ImportColumn::Note), "Jäsenmaksu? Ville Vallaton"_w);

  // The two rows without an account are left out, so three rows are imported and three payments
  // recorded.
  list.setIncluded(3, false);
  list.setIncluded(4, false);
  ImportRules learnt = rules;
  ASSERT_TRUE(importChosenRows(book, list, learnt));
  recordPayments(members, list.chosenRows());
  ASSERT_EQ(members.payments.size(), 3u);

  // The state shows the date of the later of Matti's two payments, and both count as paid: 3000 +
  // 3000 = 6000.
  EXPECT_EQ(feeStateText(feeState(members, members.members[0], book)), "Maksettu 13.3.2026");
  EXPECT_EQ(feeState(members, members.members[0], book).paid, 6000);
  EXPECT_EQ(feeStateText(feeState(members, members.members[1], book)), "Osittain 20,00/45,00");
  EXPECT_EQ(feeStateText(feeState(members, members.members[2], book)), "Avoin");

  // Deleting the first payment's receipt leaves the double payment paying the fee; deleting
  // both reopens it.
  book.receipts.remove(1);
  // The register still holds all three payments here; only the book has changed. feeState
  // therefore counts a payment only while its receipt is in the book, so deleting a receipt needs
  // no matching change to the register.
  EXPECT_EQ(feeStateText(feeState(members, members.members[0], book)), "Maksettu 13.3.2026");
  book.receipts.remove(2);  // the double payment, now second after Maija's
  // Receipt positions close up after a removal: the list was Matti, Maija, Matti and became Maija,
  // Matti, which is why position 2 is the double payment.
  EXPECT_EQ(feeStateText(feeState(members, members.members[0], book)), "Avoin");
  EXPECT_EQ(feeStateText(feeState(members, members.members[1], book)), "Osittain 20,00/45,00");
}

TEST(FeeImport, AnOfferTakenByTheUsersAccountMarksTheFee) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  Statement statement;
  statement.rows = {paid(1, "VALLATON VILLE", 3000, "")};
  ImportRules rules;
  ImportList list(book, statement, rules, testing::kBank, 0,
                  knownPayments(members, book, statement));
  // The name in reverse order, with the exact open amount, makes an offer but fills in no account.
  ASSERT_EQ(list.row(0).account, 0);
  // Choosing the fee account is how the user accepts the offer; recordPayments then credits Ville
  // although the row has no reference.
  ASSERT_TRUE(list.setAccount(0, testing::kFees));
  ASSERT_TRUE(importChosenRows(book, list, rules));
  recordPayments(members, list.chosenRows());
  EXPECT_EQ(feeStateText(feeState(members, members.members[2], book)), "Maksettu 11.3.2026");
}

}  // namespace
}  // namespace tilivakka::members
