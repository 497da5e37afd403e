/*
 * Writes a whole member register into a companion file through one store and reads it back,
 * comparing the two field by field. The sample register is the common starting point: one test
 * replaces it with a smaller one, one follows it with a write that must fail, and one damages its
 * rows behind the store's back. A store is let go before the file is opened again, so that what is
 * read has been through the file.
 */
#include "companion/member_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "model/windows1252.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using members::MemberRegister;
using testing::TemporaryFolder;

CompanionStore openStore(const std::string& path) {
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
  EXPECT_TRUE(opening.store.has_value());
  return std::move(*opening.store);
}

MemberRegister sampleRegister() {
  MemberRegister members;
  // The values are linked: the members name classes 1 and 2, the payment's message repeats
  // reference 10003, and 10029 is the base 1002 with one more digit. Id 2 is left out, so
  // lastMemberId 3 is not the member count.
  members.classes = {{1, "Varsinainen", 3000, 3000}, {2, "Perhe", 4500, 3010}};
  members.members = {
      {1, std::string("Matti Meikäläinen"_w), "matti@example.org",
       std::string("Kyläntie 1\n12345 Mäkelä"_w), 1, "10003"},
      {3, "Maija Virtanen", "", "", 2, "10029"},
  };
  members.bankAccounts = {{"FI2112345600000785", "NDEAFIHH"}};
  members.payments = {{1, 27000, 3000, 3000, std::string("Meikäläinen Matti 10003"_w)}};
  members.lastReferenceBase = 1002;
  members.lastMemberId = 3;
  return members;
}

void expectSame(const MemberRegister& read, const MemberRegister& written) {
  EXPECT_EQ(read.classes, written.classes);
  EXPECT_EQ(read.members, written.members);
  EXPECT_EQ(read.bankAccounts, written.bankAccounts);
  EXPECT_EQ(read.payments, written.payments);
  EXPECT_EQ(read.lastReferenceBase, written.lastReferenceBase);
  EXPECT_EQ(read.lastMemberId, written.lastMemberId);
}

TEST(MemberStore, KeepsTheRegisterWholeAndReplacesItWhole) {
  const TemporaryFolder folder;
  const std::string path = folder.file("kassa.tilivakka");
  {
    CompanionStore store = openStore(path);
    const Result<MemberRegister> empty = readMemberRegister(store);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().members.empty());
    EXPECT_EQ(empty.value().lastReferenceBase, 0);
    ASSERT_TRUE(writeMemberRegister(store, sampleRegister()));
  }
  CompanionStore store = openStore(path);
  Result<MemberRegister> read = readMemberRegister(store);
  ASSERT_TRUE(read);
  expectSame(read.value(), sampleRegister());

  MemberRegister fewer = sampleRegister();
  // Member 3 goes, but lastMemberId stays 3 and lastReferenceBase 1002: the counters are stored
  // values, not worked out from the rows left.
  fewer.members.pop_back();
  fewer.payments.clear();
  ASSERT_TRUE(writeMemberRegister(store, fewer));
  read = readMemberRegister(store);
  ASSERT_TRUE(read);
  expectSame(read.value(), fewer);
}

TEST(MemberStore, AFailedWriteLeavesTheRegisterAsItWas) {
  const TemporaryFolder folder;
  CompanionStore store = openStore(folder.file("kassa.tilivakka"));
  ASSERT_TRUE(writeMemberRegister(store, sampleRegister()));
  MemberRegister twice = sampleRegister();
  twice.members[1].reference = twice.members[0].reference;  // the schema keeps references unique
  // Both members now carry 10003. The read below must give 10003 and 10029 again, with nothing of
  // the refused write left.
  EXPECT_FALSE(writeMemberRegister(store, twice));
  const Result<MemberRegister> read = readMemberRegister(store);
  ASSERT_TRUE(read);
  expectSame(read.value(), sampleRegister());
}

TEST(MemberStore, RefusesRowsNoRegisterCanHold) {
  // The limits are passed by the least step where there is one: 4294967296 is 2^32, 65536 is 2^16,
  // and the printf makes a name of 61 letters.
  struct Case {
    const char* name;
    const char* sql;
  } cases[] = {
      {"an account out of the chart's range", "UPDATE fee_classes SET account = 99999"},
      {"an amount beyond Money", "UPDATE fee_classes SET amount = 4294967296"},
      {"a negative fee", "UPDATE fee_classes SET amount = -1"},
      {"a reference with letters", "UPDATE members SET reference = 'RF12' WHERE id = 1"},
      {"a name too long", "UPDATE members SET name = printf('%.61c', 'x') WHERE id = 1"},
      {"a name Windows-1252 cannot hold", "UPDATE members SET name = 'Ł' WHERE id = 1"},
      {"a date beyond 16 bits", "UPDATE fee_payments SET date = 65536"},
  };
  for (const Case& c : cases) {
    const TemporaryFolder folder;
    const std::string path = folder.file("kassa.tilivakka");
    {
      CompanionStore store = openStore(path);
      ASSERT_TRUE(writeMemberRegister(store, sampleRegister()));
    }
    // Plain SQLite makes the change, since the store's own write takes a whole register. The
    // UPDATE must succeed, so the refusal comes from reading the row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    sqlite3_close(db);
    CompanionStore store = openStore(path);
    const Result<MemberRegister> read = readMemberRegister(store);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.refusal().caption, path) << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
