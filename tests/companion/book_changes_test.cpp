/*
 * Checks how compareBooks turns two states of a book into log lines and carries receipt identities
 * from one to the other. Each test copies the book of threeReceipts, edits the copy and compares
 * the two, passing the identities of the old receipts and the last identity given. The identities
 * that come back run parallel to the receipts of the edited book, so their order shows which old
 * receipt each slot was matched with. New receipts move the last identity on.
 */
#include "companion/book_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

// Kassa, capital and income, and three receipts of 10, 20 and 30 in January, identities 1 to 3.
Book threeReceipts() {
  Book book;
  book.info.associationName = "Kerho ry";
  addAccount(book, 1000, AccountType::Asset, "Kassa", 10000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  // The dates are deliberately not in entry order: by date the second receipt comes first, so
  // numbering them by date has to swap the first two and leave the third in place.
  addReceipt(book, {{1000, 1000}, {3000, 0, 1000}}, "Maksu A", packDate(10, 1, 2026));
  addReceipt(book, {{1000, 2000}, {3000, 0, 2000}}, "Maksu B", packDate(5, 1, 2026));
  addReceipt(book, {{1000, 3000}, {3000, 0, 3000}}, "Maksu C", packDate(20, 1, 2026));
  return book;
}

// One identity for each receipt slot. Slots count from 1 and this vector from 0, so the identity
// of receipts[2] is kIdentities[1].
const std::vector<std::int64_t> kIdentities{1, 2, 3};

// The part of a log entry that the table of cases compares; time and user are checked apart from
// it. The stream operator lets a failed comparison print readable lines.
struct Line {
  ChangeKind kind;
  std::string subject;
  // 0 when the change concerns an account or the general information.
  std::int64_t receipt;

  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << changeKindCode(line.kind) << " " << line.subject << " #" << line.receipt;
  }
};

std::vector<Line> linesOf(const BookComparison& comparison) {
  std::vector<Line> lines;
  for (const ChangeLogEntry& entry : comparison.changes) {
    lines.push_back({entry.kind, windows1252ToUtf8(entry.subject), entry.receipt});
  }
  return lines;
}

TEST(CompareBooks, LogsEachKindOfChangeAndKeepsEachReceiptsIdentity) {
  using K = ChangeKind;
  const struct {
    const char* name;
    std::function<void(Book&)> change;
    std::vector<Line> lines;
    std::vector<std::int64_t> identities;
  } cases[] = {
      {"nothing", [](Book&) {}, {}, {1, 2, 3}},
      {"an account added",
       [](Book& b) { addAccount(b, 4000, AccountType::Expense, "Kulut"); },
       {{K::AccountAdded, "Tili 4000", 0}},
       {1, 2, 3}},
      {"an account renamed",
       [](Book& b) { b.accounts[1].name = "Käteiskassa"_w; },
       {{K::AccountChanged, "Tili 1000", 0}},
       {1, 2, 3}},
      {"an account removed",
       [](Book& b) { b.accounts.remove(3); },
       {{K::AccountRemoved, "Tili 3000", 0}},
       {1, 2, 3}},
      {"the general information",
       [](Book& b) { b.info.periodEnd = "31.12.2026"; },
       {{K::GeneralInformation, "Yleistiedot", 0}},
       {1, 2, 3}},
      {"a receipt added",
       [](Book& b) {
         addReceipt(b, {{1000, 500}, {3000, 0, 500}}, "Maksu D");
       },
       {{K::ReceiptAdded, "Kuitti 4", 4}},
       {1, 2, 3, 4}},
      {"a receipt's text changed",
       [](Book& b) { b.receipts[2].text = "Maksu B korjattu"; },
       {{K::ReceiptChanged, "Kuitti 2", 2}},
       {1, 2, 3}},
      {"the middle receipt removed",
       [](Book& b) { b.receipts.remove(2); },
       {{K::ReceiptRemoved, "Kuitti 2", 2}},
       {1, 3}},
      // "Numeroi kuitit": in date order, numbered from 1; the entry numbers stay.
      {"renumbered",
       [](Book& b) {
         // After the swap slot 1 holds Maksu B and slot 2 Maksu A, each with its old entry number,
         // and so the identities become 2, 1, 3. Kuitti 1 in the log is then identity 2. The third
         // receipt is given the number 3 it had already and makes no line.
         std::swap(b.receipts[1], b.receipts[2]);
         for (int i = 1; i <= 3; ++i) b.receipts[i].receiptNumber = static_cast<std::int16_t>(i);
       },
       {{K::ReceiptRenumbered, "Kuitti 1", 2}, {K::ReceiptRenumbered, "Kuitti 2", 1}},
       {2, 1, 3}},
      {"renumbered and edited",
       [](Book& b) {
         std::swap(b.receipts[1], b.receipts[2]);
         b.receipts[1].receiptNumber = 1;
         b.receipts[2].receiptNumber = 2;
         // Debit and credit are changed alike so that the receipt stays in balance. A receipt both
         // renumbered and edited gives one line, ReceiptChanged, and no separate line for its
         // number.
         b.receipts[2].debit[0] = 1100;
         b.receipts[2].credit[1] = 1100;
       },
       {{K::ReceiptRenumbered, "Kuitti 1", 2}, {K::ReceiptChanged, "Kuitti 2", 1}},
       {2, 1, 3}},
      // A new receipt takes the entry number after the count, which the removed last one had:
      // the log tells it as that receipt changed, with both versions.
      {"the last removed and a new one in its place",
       [](Book& b) {
         b.receipts.remove(3);
         addReceipt(b, {{1000, 700}, {3000, 0, 700}}, "Maksu E");
       },
       {{K::ReceiptChanged, "Kuitti 3", 3}},
       {1, 2, 3}},
      // Two receipts alike in every field: the one standing first keeps the first identity.
      {"a receipt made a copy of the first, then the first removed",
       [](Book& b) {
         // The assignment copies the entry number too, so after the removal slot 1 holds a receipt
         // equal to the old first one and is matched with identity 1. Identity 2 has no receipt
         // left and is logged as removed.
         b.receipts[2] = b.receipts[1];
         b.receipts.remove(1);
       },
       {{K::ReceiptRemoved, "Kuitti 2", 2}},
       {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Book before = threeReceipts();
    Book after = before;
    c.change(after);
    // compareBooks raises this when it gives out identities, so each case starts again from the
    // three already given.
    std::int64_t last = 3;
    const BookComparison comparison =
        compareBooks(before, kIdentities, after, last, {1767225600, "matti"});
    EXPECT_EQ(linesOf(comparison), c.lines);
    EXPECT_EQ(comparison.identities, c.identities);
    for (const ChangeLogEntry& entry : comparison.changes) {
      EXPECT_EQ(entry.time, 1767225600);
      EXPECT_EQ(entry.user, "matti");
    }
  }
}

// The log keeps a readable text of the record before and after. Accounts come ahead of receipts,
// whatever order the edits were made in, and amounts are stored in hundredths: 12000 reads 120,00.
TEST(CompareBooks, LogsBothVersionsOfAChangedRecord) {
  const Book before = threeReceipts();
  Book after = before;
  after.receipts[3].text = "Maksu C, korjattu";
  after.receipts[3].date = packDate(21, 1, 2026);
  after.accounts[1].openingDebit = 12000;
  std::int64_t last = 3;
  const BookComparison comparison = compareBooks(before, kIdentities, after, last, {});
  ASSERT_EQ(comparison.changes.size(), 2u);
  EXPECT_EQ(comparison.changes[0].before, "Kassa, Omaisuustili, alkusaldo D 100,00");
  EXPECT_EQ(comparison.changes[0].after, "Kassa, Omaisuustili, alkusaldo D 120,00");
  EXPECT_EQ(comparison.changes[1].before, "nro 3: 20.01.2026 Maksu C; 1000 D 30,00; 3000 K 30,00");
  EXPECT_EQ(comparison.changes[1].after,
            "nro 3: 21.01.2026 Maksu C, korjattu; 1000 D 30,00; 3000 K 30,00");
}

TEST(CompareBooks, GivesNewReceiptsIdentitiesNeverGivenBefore) {
  const Book before = threeReceipts();
  Book after = before;
  after.receipts.remove(1);
  // By the numbering rule noted above, this receipt takes entry number 3 while Maksu C still
  // stands with the same one. Maksu C keeps identity 3, and the new receipt must get a fresh one.
  addReceipt(after, {{1000, 100}, {3000, 0, 100}}, "Uusi");
  addReceipt(after, {{1000, 200}, {3000, 0, 200}}, "Toinen uusi");
  // The last identity given may lie beyond the receipts of before (a receipt removed earlier).
  std::int64_t last = 9;
  const BookComparison comparison = compareBooks(before, kIdentities, after, last, {});
  // Numbering goes on from 9, so the new receipts get 10 and 11. Identity 1 of the removed receipt
  // is not given again, though it is free.
  EXPECT_EQ(comparison.identities, (std::vector<std::int64_t>{2, 3, 10, 11}));
  EXPECT_EQ(last, 11);
  // The slot counts from 1, as the receipts do, which leaves 0 to mean that no receipt has the
  // identity.
  EXPECT_EQ(slotOfIdentity(comparison.identities, 11), 4);
  EXPECT_EQ(slotOfIdentity(comparison.identities, 1), 0);
}

}  // namespace
}  // namespace tilivakka
