/*
 * Checks auditSample, which picks receipt numbers from a book by a seed and a wanted size. The
 * same book and seed give the same ascending numbers without repeats, large receipts are sure to
 * be picked, and a book with no more receipts than asked for is taken whole.
 */
#include "audit/audit_sample.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

const std::string kSeed = "3f2a9c0d5e7b1a4c" + std::string(48, '0');
const std::string kOtherSeed = "9b1e44c07a3d2f68" + std::string(48, '0');

// Sixty receipts of 1,00 to 60,00 and two large ones in slots 10 and 40.
Book sixtyTwoReceipts() {
  Book book;
  addAccount(book, 1900, AccountType::Asset, "Kassa");
  addAccount(book, 3000, AccountType::Income, "Tuotot");
  for (int i = 1; i <= 62; ++i) {
    // The small amounts add up to 1903,00 and the two large ones to 10000,00, which makes 11903,00
    // in all. For three places the interval is about 3967,67, below 5000,00; for two it would be
    // 5951,50, and a large one could be missed.
    const Money amount = i == 10 || i == 40 ? 500000 : static_cast<Money>(100 * i);
    addReceipt(book, {{1900, amount}, {3000, 0, amount}}, "", packDate(1, 2, 2026));
  }
  return book;
}

TEST(AuditSample, TheSameBookGivesTheSameSample) {
  const Book book = sixtyTwoReceipts();
  const std::vector<int> sample = auditSample(book, kSeed, 20);
  EXPECT_EQ(sample.size(), 20U);
  EXPECT_TRUE(std::is_sorted(sample.begin(), sample.end()));
  // Sorted order puts equal numbers side by side, so this finds any repeat.
  EXPECT_EQ(std::adjacent_find(sample.begin(), sample.end()), sample.end());
  EXPECT_EQ(auditSample(book, kSeed, 20), sample);
  EXPECT_NE(auditSample(book, kOtherSeed, 20), sample);
}

TEST(AuditSample, TheLargeOnesAreAlwaysIn) {
  const Book book = sixtyTwoReceipts();
  for (const std::string& seed : {kSeed, kOtherSeed, std::string(64, 'f')}) {
    // From three places on, each of them is more than the sampling interval.
    for (const int size : {3, 5, 20}) {
      const std::vector<int> sample = auditSample(book, seed, size);
      EXPECT_EQ(sample.size(), static_cast<std::size_t>(size));
      EXPECT_TRUE(std::binary_search(sample.begin(), sample.end(), 10)) << seed << " " << size;
      EXPECT_TRUE(std::binary_search(sample.begin(), sample.end(), 40)) << seed << " " << size;
    }
  }
}

TEST(AuditSample, ABookOfFewerReceiptsIsSampledWhole) {
  Book book;
  addAccount(book, 1900, AccountType::Asset, "Kassa");
  addAccount(book, 3000, AccountType::Income, "Tuotot");
  EXPECT_EQ(auditSample(book, kSeed, 20), std::vector<int>{});
  // Receipts of zero have no weight by amount, yet they must still fill the sample, also when only
  // two of the three fit.
  for (int i = 0; i < 3; ++i) addReceipt(book, {{1900, 0}, {3000, 0, 0}}, "", 0);
  EXPECT_EQ(auditSample(book, kSeed, 20), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(auditSample(book, kSeed, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(auditSample(book, kSeed, 2).size(), 2U);
}

}  // namespace
}  // namespace tilivakka
