/*
 * Tests the list behind the members' view: the texts of its cells and totals, and the edits of fee
 * classes, members and the bank account. The list is built from a book, a register and the IBAN of
 * the last statement; edits are made through it and read back with members(). A refused edit must
 * leave the register as it was.
 */
#include "members/member_list.h"

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka::members {
namespace {

using testing::bookFee;
using testing::feeBook;
using testing::feeRegister;

TEST(MemberList, ShowsEachMembersFeeReferencesAndStateAndTheTotals) {
  // The amounts in cells and totals follow the decimal separator in force, so it is fixed here for
  // texts such as "45,00".
  const tilivakka::testing::DecimalSeparatorScope comma(',');
  MemberRegister members = feeRegister();
  Book book = feeBook();
  bookFee(book, members, 1, 3000, packDate(12, 3, 2026));
  bookFee(book, members, 2, 2000, packDate(12, 3, 2026), testing::kFamilyFees);
  const MemberList list(book, members, "");
  ASSERT_EQ(list.rowCount(), 3);
  EXPECT_EQ(list.cell(1, MemberColumn::Name), "Maija Virtanen");
  EXPECT_EQ(list.cell(1, MemberColumn::FeeClass), "Perhe");
  EXPECT_EQ(list.cell(1, MemberColumn::Fee), "45,00");
  EXPECT_EQ(list.cell(1, MemberColumn::Reference), "10016");
  EXPECT_EQ(list.cell(1, MemberColumn::RfReference), "RF08 1001 6");
  EXPECT_EQ(list.cell(0, MemberColumn::State), "Maksettu 12.3.2026");
  EXPECT_EQ(list.cell(1, MemberColumn::State), "Osittain 20,00/45,00");
  EXPECT_EQ(list.cell(2, MemberColumn::State), "Avoin");
  // The fees are 30 + 45 + 30 = 105, and 30 + 20 = 50 has been paid, which leaves 55 open. Maija's
  // part payment adds to the sum but not to the count of members who have paid.
  EXPECT_EQ(list.totals(),
            "Jäseniä 3, joista maksanut 1. Maksuja 105,00, maksettu 50,00, avoinna 55,00."_w);
  EXPECT_FALSE(list.changed());
}

TEST(MemberList, FeeClassesTakeATypedAmountAndAnIncomeAccountOfTheChart) {
  struct Case {
    const char* name;
    const char* amount;
    const char* account;
    bool taken;
  } cases[] = {
      {"Kannatus", "50", "3000", true},     {"Kannatus", "12,5", "3000", true},
      {"Kannatus", "12.50", "3010", true},  {"", "50", "3000", false},
      {"varsinainen", "50", "3000", false},  // the name is there already
      {"Kannatus", "0", "3000", false},     {"Kannatus", "-5", "3000", false},
      {"Kannatus", "1,234", "3000", false}, {"Kannatus", "99999999999", "3000", false},
      {"Kannatus", "50", "1910", false},  // an asset account
      {"Kannatus", "50", "3999", false},  // not in the chart
      {"Kannatus", "50", "abc", false},
  };
  for (const Case& c : cases) {
    // A new list for each case keeps changed() about that case alone, and keeps an accepted
    // "Kannatus" from making the next one a duplicate.
    const Book book = feeBook();
    MemberList list(book, feeRegister(), "");
    EXPECT_EQ(list.addFeeClass(c.name, c.amount, c.account).ok(), c.taken)
        << c.name << " " << c.amount << " " << c.account;
    EXPECT_EQ(list.changed(), c.taken);
  }
  const Book book = feeBook();
  MemberList list(book, feeRegister(), "");
  ASSERT_TRUE(list.addFeeClass("Kannatus", "12,5", "3000"));
  // Typed amounts are stored in cents, so "12,5" becomes 1250.
  EXPECT_EQ(list.members().classes.back().amount, 1250);
  EXPECT_FALSE(list.removeFeeClass(0)) << "Matti and Ville are in it";
  // Index 2 is the class just added after the two of the fixture; it has no members, so it may go.
  ASSERT_TRUE(list.removeFeeClass(2));
  EXPECT_EQ(list.members().classes.size(), 2u);
}

TEST(MemberList, TheBankAccountIsProposedFromTheLastStatementUntilOneIsSet) {
  const Book book = feeBook();
  MemberRegister members = feeRegister();
  // The fixture's register has an account of its own, which would be shown in place of the
  // proposal.
  members.bankAccounts.clear();
  MemberList list(book, members, "FI4250001510000023");
  EXPECT_EQ(list.shownIban(), "FI42 5000 1510 0000 23");
  // The first refusal is for a last digit that breaks the IBAN's check, the second for a BIC of
  // only four characters.
  EXPECT_FALSE(list.setBankAccount("FI42 5000 1510 0000 24", ""));
  EXPECT_FALSE(list.setBankAccount("FI2112345600000785", "NDEA"));
  // The proposed IBAN is only shown: neither it nor a refused entry has reached the register.
  EXPECT_TRUE(list.members().bankAccounts.empty());
  ASSERT_TRUE(list.setBankAccount("fi21 1234 5600 0007 85", "ndeafihh"));
  EXPECT_EQ(list.members().bankAccounts.front(), (BankAccount{"FI2112345600000785", "NDEAFIHH"}));
  EXPECT_EQ(list.shownIban(), "FI21 1234 5600 0007 85");
}

TEST(MemberList, MembersAddedChangedAndRemovedKeepTheirReferences) {
  const Book book = feeBook();
  MemberList list(book, feeRegister(), "");
  Member member;
  member.name = "Uusi Jäsen"_w;
  member.feeClass = 2;
  const Result<int> row = list.addMember(member);
  ASSERT_TRUE(row);
  // References run on from the last member's: 1003 with its check digit. Weights 7, 3, 1, 7 from
  // the right give 3*7 + 1*7 = 28, and 2 more make 30, hence 10032.
  EXPECT_EQ(list.cell(row.value(), MemberColumn::Reference), "10032");
  member.name = "Uusi Nimi";
  ASSERT_TRUE(list.changeMember(row.value(), member));
  EXPECT_EQ(list.cell(row.value(), MemberColumn::Reference), "10032");
  // The register has no class 7, so the change is refused.
  member.feeClass = 7;
  EXPECT_FALSE(list.changeMember(row.value(), member));
  list.removeMember(0);
  // Three from the fixture and one added make four, less the one removed.
  EXPECT_EQ(list.rowCount(), 3);
  EXPECT_TRUE(list.changed());
}

}  // namespace
}  // namespace tilivakka::members
