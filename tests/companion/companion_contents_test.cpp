/*
 * Checks that everything the companion keeps beside a book survives a write and a read. The tests
 * fill a CompanionContents from sample, store it through written inside one transaction, and read
 * it back over a new read-only opening. Two ways of writing are told apart: Whole puts down the
 * full contents, as for a new file or a copy, while Added brings an existing file up to date
 * without repeating its log lines or touching its details. The byte form of a single receipt is
 * tested on its own.
 */
#include "companion/companion_contents.h"

#include <gtest/gtest.h>

#include <string>

#include "model/windows1252.h"
#include "support/book_builder.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

CompanionContents sample() {
  CompanionContents contents;
  contents.bookSha256 = std::string(64, 'a');
  contents.savedAt = 1767225600;
  contents.details = {{"vuosi.puheenjohtaja", "Matti Meikäläinen"}};
  contents.rulesText = "3000\tMatti Meikäläinen\n";
  Book book;
  Kirjaus& receipt = testing::addReceipt(book, {{1910, 2500}, {3000, 0, 2500}}, "Jäsenmaksu",
                                         packDate(5, 1, 2026));
  // Entry number 7 and identity 41 differ, so a mix-up of the two would show when the contents are
  // read back.
  receipt.entryNumber = 7;
  contents.receipts = {{41, receipt}};
  contents.lastIdentity = 41;
  ImportedStatement statement;
  statement.fileName = "tammikuu.xml";
  statement.sha256 = std::string(64, 'b');
  statement.account = 1910;
  statement.firstDate = "5.1.2026";
  statement.lastDate = "31.1.2026";
  statement.closingBalance = -1250;
  statement.importedAt = 1767225000;
  statement.user = "matti";
  statement.receipts = {41};
  contents.statements = {statement};
  // An id of 0 marks a line not saved yet; the write gives it its id.
  contents.log = {
      {0, 1767225000, "matti", ChangeKind::Import, "tammikuu.xml", 0, "", "1 kuittia"},
      {0, 1767225600, "matti", ChangeKind::ReceiptChanged, "Kuitti 1", 41, "ennen",
       std::string("jälkeen"_w)},
  };
  return contents;
}

// The contents are taken by value because the write fills in the ids of new log lines and
// statements. A caller that goes on to save again must continue from the returned copy: with ids
// still 0, its old lines would count as new.
CompanionContents written(const std::string& path, CompanionContents contents, CompanionWrite how) {
  auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
  EXPECT_TRUE(opening.store->transaction(
      [&](CompanionStore& store) { return writeCompanionContents(store, contents, how); }));
  return contents;
}

CompanionContents readBack(const std::string& path) {
  auto opening = openCompanion(path, CompanionAccess::ReadOnly, 0);
  return readCompanionContents(*opening.store).value();
}

// Receipts are compared by their encoded bytes, which covers the encoded fields at once. The count
// is asserted first, since the loop indexes both lists by the length of the first.
void expectSame(const CompanionContents& a, const CompanionContents& b) {
  EXPECT_EQ(a.bookSha256, b.bookSha256);
  EXPECT_EQ(a.savedAt, b.savedAt);
  EXPECT_EQ(a.details, b.details);
  EXPECT_EQ(a.rulesText, b.rulesText);
  EXPECT_EQ(a.statements, b.statements);
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.lastIdentity, b.lastIdentity);
  ASSERT_EQ(a.receipts.size(), b.receipts.size());
  for (std::size_t i = 0; i < a.receipts.size(); ++i) {
    EXPECT_EQ(a.receipts[i].identity, b.receipts[i].identity);
    EXPECT_EQ(encodeReceipt(a.receipts[i].receipt), encodeReceipt(b.receipts[i].receipt));
  }
}

TEST(CompanionContents, ReadBackAsWrittenWithTheirIdsGiven) {
  TemporaryFolder folder;
  const std::string path = folder.file("kassa.tilivakka");
  const CompanionContents saved = written(path, sample(), CompanionWrite::Whole);
  EXPECT_EQ(saved.log[0].id, 1);
  EXPECT_EQ(saved.log[1].id, 2);
  EXPECT_NE(saved.statements[0].id, 0);
  expectSame(readBack(path), saved);
}

TEST(CompanionContents, ASaveAddsOnlyTheNewLinesAndACopyTakesThemAll) {
  TemporaryFolder folder;
  const std::string path = folder.file("kassa.tilivakka");
  CompanionContents saved = written(path, sample(), CompanionWrite::Whole);
  // A feature writes its detail straight into the store; a save leaves it as it is.
  {
    // The store now says Liisa while the contents in memory still say Matti Meikäläinen, so a save
    // that wrote its details would undo the change.
    auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
    ASSERT_TRUE(opening.store->transaction(
        [](CompanionStore& store) { return store.setDetail("vuosi.puheenjohtaja", "Liisa"); }));
  }
  saved.log.push_back(
      {0, 1767226000, "liisa", ChangeKind::AccountAdded, "Tili 4000", 0, "", "Kulut"});
  // An emptied rules text has to be saved as empty, not passed over as if nothing had been given.
  saved.rulesText.clear();
  saved = written(path, saved, CompanionWrite::Added);
  // The two older lines have ids 1 and 2 and are skipped; the new one, with id 0, is added as 3.
  EXPECT_EQ(saved.log.back().id, 3);
  const CompanionContents again = readBack(path);
  EXPECT_EQ(again.details.at("vuosi.puheenjohtaja"), "Liisa");
  // The details in memory are out of date on purpose, so they are taken from the file before the
  // rest is compared.
  saved.details = again.details;
  expectSame(again, saved);

  // Lines already saved are not written twice by a save.
  saved = written(path, again, CompanionWrite::Added);
  EXPECT_EQ(readBack(path).log.size(), 3u);

  const std::string copy = folder.file("kopio.tilivakka");
  written(copy, again, CompanionWrite::Whole);
  expectSame(readBack(copy), again);
}

// The log, the statements and the receipts belong to the period that ended, and the hash to its
// book, so the next period starts with none of them.
TEST(CompanionContents, TheNextPeriodTakesTheRulesAndDetailsOnly) {
  const CompanionContents contents = sample();
  const CompanionContents next = nextPeriodContents(contents);
  EXPECT_EQ(next.rulesText, contents.rulesText);
  EXPECT_EQ(next.details, contents.details);
  EXPECT_TRUE(next.log.empty());
  EXPECT_TRUE(next.statements.empty());
  EXPECT_TRUE(next.receipts.empty());
  EXPECT_TRUE(next.bookSha256.empty());
}

TEST(CompanionContents, AReceiptsBytesReadBackAndBrokenOnesAreRefused) {
  Kirjaus receipt(12);
  receipt.date = packDate(31, 12, 2026);
  receipt.text = std::string(kReceiptTextLength, '\xe4');
  receipt.account = {1000, 2000, 3000, 4000};
  // Both ends of the 32-bit range. The least value is written as a subtraction because 2147483648
  // by itself does not fit in an int.
  receipt.debit = {-2147483647 - 1, 0, 1, 2147483647};
  receipt.credit = {5, 6, 7, 8};
  const std::string bytes = encodeReceipt(receipt);
  Kirjaus back;
  ASSERT_TRUE(decodeReceipt(bytes, back));
  EXPECT_EQ(encodeReceipt(back), bytes);
  // Equal bytes could also come from an encoder and a decoder that err in the same way, so one
  // value, the negative extreme, is compared directly.
  EXPECT_EQ(back.debit[0], receipt.debit[0]);
  // The length must match exactly: one byte short, one byte over, a cut at 10 bytes and no bytes
  // are each refused.
  for (const std::string& broken :
       {bytes.substr(0, bytes.size() - 1), bytes + "x", bytes.substr(0, 10), std::string()}) {
    EXPECT_FALSE(decodeReceipt(broken, back)) << broken.size() << " bytes";
  }
}

}  // namespace
}  // namespace tilivakka
