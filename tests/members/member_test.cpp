/*
 * Registers members, books fee payments and checks the references, refusals, fee states and totals
 * that come out. A test starts from the fixture's register of three members, and where payments
 * matter from a fresh book too. bookFee ties a payment to a receipt in the book, and feeState and
 * feeTotals work from register and book together, so a change to either shows at the next call.
 * Amounts are in cents.
 */
#include "members/member.h"

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "members/reference.h"

namespace tilivakka::members {
namespace {

using testing::bookFee;
using testing::feeBook;
using testing::feeRegister;

TEST(Members, EachNewMemberGetsTheNextReferenceAndNoneIsGivenTwice) {
  MemberRegister members = feeRegister();
  ASSERT_EQ(members.members.size(), 3u);
  EXPECT_EQ(members.members[0].reference, "10003");
  EXPECT_EQ(members.members[1].reference, "10016");
  EXPECT_EQ(members.members[2].reference, "10029");
  // The newest member goes first, because numbering by the members still left would hand out base
  // 1002 a second time.
  removeMember(members, members.members[2].id);
  Member next;
  next.name = "Uusi Jäsen"_w;
  next.feeClass = 1;
  const Result<std::int64_t> id = addMember(members, next);
  ASSERT_TRUE(id);
  const Member* added = findMember(members, id.value());
  ASSERT_NE(added, nullptr);
  // The base moves on to 1003 although the member of 1002 is gone: 3*7 + 0*3 + 0*1 + 1*7 = 28, so
  // the check digit is 2 and the reference 10032.
  EXPECT_EQ(added->reference, *finnishReference("1003"));  // not the removed 10029
  EXPECT_NE(added->id, 3);
}

TEST(Members, RefuseWhatTheRequestsCouldNotCarry) {
  struct Case {
    const char* field;
    Member member;
  } cases[] = {
      {"no name", {0, "  ", "", "", 1, ""}},
      {"a name too long", {0, std::string(61, 'x'), "", "", 1, ""}},
      {"a name of two lines", {0, std::string("Matti\nMeikäläinen"_w), "", "", 1, ""}},
      {"an e-mail too long", {0, "Matti", std::string(101, 'x'), "", 1, ""}},
      {"an address too long", {0, "Matti", "", std::string(201, 'x'), 1, ""}},
      {"no such fee class", {0, "Matti", "", "", 9, ""}},
  };
  for (const Case& c : cases) {
    MemberRegister members = feeRegister();
    // Read before the attempt, since the register itself must come out of a refusal unchanged, its
    // counter included.
    const std::int64_t last = members.lastReferenceBase;
    EXPECT_FALSE(addMember(members, c.member)) << c.field;
    EXPECT_EQ(members.members.size(), 3u) << c.field;
    EXPECT_EQ(members.lastReferenceBase, last) << c.field << ": a refusal spends no reference";
  }
}

TEST(Members, AChangeKeepsTheReferenceAndRemovalTakesThePayments) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  Member changed = members.members[0];
  changed.name = "Matti Mallikas";
  // This reference passes its own check, so 10003 stays because changeMember leaves the field
  // alone, not because the value is bad.
  changed.reference = "99999999999999999993";
  ASSERT_TRUE(changeMember(members, changed));
  EXPECT_EQ(members.members[0].name, "Matti Mallikas");
  EXPECT_EQ(members.members[0].reference, "10003");
  // A change is matched to its member by id, and no member has 99.
  changed.id = 99;
  EXPECT_FALSE(changeMember(members, changed));
  bookFee(book, members, 1, 3000, packDate(1, 2, 2026));
  removeMember(members, 1);
  EXPECT_TRUE(members.payments.empty());
}

TEST(Members, AreFoundByTheirReferenceInEitherFormAsBanksWriteIt) {
  const MemberRegister members = feeRegister();
  for (const char* written :
       {"10016", "1 0016", "00000000000000010016", "RF0810016", "rf08 10016"}) {
    const Member* found = findMemberByReference(members, written);
    ASSERT_NE(found, nullptr) << written;
    EXPECT_EQ(found->name, "Maija Virtanen") << written;
  }
  // 10017 and RF09 fail their check digits, 1232 is valid but belongs to nobody, and an empty text
  // must not match a member.
  for (const char* other : {"10017", "1232", "", "RF0910016"}) {
    EXPECT_EQ(findMemberByReference(members, other), nullptr) << other;
  }
}

TEST(FeeState, FollowsTheReceiptsTheBookStillHas) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  // Refers into the register, so no member may be added or removed while it is in use.
  const Member& matti = members.members[0];
  EXPECT_EQ(feeStateText(feeState(members, matti, book)), "Avoin");

  bookFee(book, members, matti.id, 2000, packDate(12, 3, 2026));
  EXPECT_EQ(feeStateText(feeState(members, matti, book)), "Osittain 20,00/30,00");

  bookFee(book, members, matti.id, 1000, packDate(20, 3, 2026));
  FeeState state = feeState(members, matti, book);
  EXPECT_EQ(feeStateText(state), "Maksettu 20.3.2026");
  EXPECT_EQ(state.open(), 0);

  // The first receipt deleted: only the second one's 10,00 is paid.
  book.receipts.remove(1);
  // The state is a snapshot and has to be worked out again after the book changes: 3000 - 1000
  // leaves 2000 open.
  state = feeState(members, matti, book);
  EXPECT_EQ(feeStateText(state), "Osittain 10,00/30,00");
  EXPECT_EQ(state.open(), 2000);
}

TEST(FeeState, OneReceiptPaysOnceHoweverManyPaymentsNameIt) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  const FeePayment payment = bookFee(book, members, 1, 1500, packDate(1, 2, 2026));
  members.payments.push_back(payment);  // the same receipt named twice
  // Counted twice, the 15,00 would make 30,00 and the fee would read as paid.
  EXPECT_EQ(feeStateText(feeState(members, members.members[0], book)), "Osittain 15,00/30,00");
}

TEST(FeeState, AReceiptChangedAfterTheImportNoLongerPays) {
  struct Case {
    const char* change;
    void (*apply)(Kirjaus& receipt);
  } cases[] = {
      {"another date", [](Kirjaus& r) { r.date = packDate(2, 2, 2026); }},
      {"another text", [](Kirjaus& r) { r.text = "Muu"; }},
      {"another account", [](Kirjaus& r) { r.account[1] = 3010; }},
      {"another amount", [](Kirjaus& r) { r.credit[1] = 2999; }},
  };
  for (const Case& c : cases) {
    MemberRegister members = feeRegister();
    Book book = feeBook();
    bookFee(book, members, 1, 3000, packDate(1, 2, 2026));
    // One field of the booked receipt is altered, the amount by a single cent. The payment then
    // counts for nothing, not even for the 29,99 still in the receipt.
    c.apply(book.receipts[1]);
    EXPECT_EQ(feeStateText(feeState(members, members.members[0], book)), "Avoin") << c.change;
  }
}

TEST(FeeTotals, CountEachFeeUpToItsAmount) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  bookFee(book, members, 1, 5000, packDate(1, 2, 2026));  // 20,00 too much
  bookFee(book, members, 2, 2000, packDate(1, 2, 2026), testing::kFamilyFees);
  const FeeTotals totals = feeTotals(members, book);
  EXPECT_EQ(totals.members, 3);
  EXPECT_EQ(totals.paid, 1);
  // Due 10500 is received 5000 plus open 5500. Matti's 5000 counts as 3000, and his extra 2000
  // must not lower the 2500 Maija still owes or Ville's 3000.
  EXPECT_EQ(totals.due, 3000 + 4500 + 3000);
  EXPECT_EQ(totals.received, 3000 + 2000);
  EXPECT_EQ(totals.open, 2500 + 3000);
}

}  // namespace
}  // namespace tilivakka::members
