// The sample book shipped in examples/ is the book a new user opens first, so it has to read,
// save unchanged and calculate to the year it was written to show.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using testing::ansi;
using testing::ScriptedUi;

const std::string kExamplePath = std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk";

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Balance {
  Money debit, credit;
  friend bool operator==(const Balance&, const Balance&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Balance& b) {
    return out << b.debit << " / " << b.credit;
  }
};

Balance balanceOf(const Book& book, std::int16_t number) {
  const Tili* account = findAccount(book, number);
  if (account == nullptr) return {-1, -1};
  return {account->balanceDebit, account->balanceCredit};
}

// What the calculation does not look at, but a book the receipt dialog made always holds:
// numbered in date order inside the year, every receipt balanced, one side per line.
TEST(ExampleBook, ReadsAsAWellFormedYearAndSavesBackByteForByte) {
  const std::string bytes = fileBytes(kExamplePath);
  ASSERT_FALSE(bytes.empty()) << kExamplePath;
  Book book;
  ASSERT_TRUE(readBookFile(book, kExamplePath).ok());
  EXPECT_EQ(formatBookFile(book, BookFileContent::WholeBook), bytes);

  EXPECT_EQ(book.info.associationName.view(), ansi("Mäntylän kyläyhdistys ry."));
  EXPECT_EQ(book.accountCount(), 46);
  ASSERT_EQ(book.receiptCount(), 79);

  PackedDate previous = packDate(1, 1, 2026);
  for (int i = 1; i <= book.receiptCount(); ++i) {
    const Kirjaus& receipt = book.receipts[i];
    SCOPED_TRACE("receipt " + std::to_string(i));
    EXPECT_EQ(receipt.entryNumber, i);
    EXPECT_EQ(receipt.receiptNumber, i);
    EXPECT_GE(receipt.date, previous);
    EXPECT_LE(receipt.date, packDate(31, 12, 2026));
    previous = receipt.date;

    Money debits = 0, credits = 0;
    int lines = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (line.empty()) continue;
      ++lines;
      EXPECT_TRUE((line.debit > 0 && line.credit == 0) || (line.debit == 0 && line.credit > 0))
          << "line " << k + 1;
      debits += line.debit;
      credits += line.credit;
    }
    EXPECT_GE(lines, 2);
    EXPECT_EQ(debits, credits);
  }
}

TEST(ExampleBook, CalculatesToASmallSurplus) {
  Book book;
  ASSERT_TRUE(readBookFile(book, kExamplePath).ok());
  ScriptedUi ui;
  // Shown over the main window as "Laske" shows them.
  ASSERT_TRUE(platform::passes(ui.mainWindow, checkOpeningBalances(book)));
  const Result<void> calculated = calculateBalances(book);
  platform::showRefusal(ui.mainWindow,
                        calculated ? calculationDoneMessage() : calculated.refusal());
  ASSERT_TRUE(calculated.ok());
  EXPECT_EQ(ui.messageTexts(),
            std::vector<std::string>{"Kuittien kirjaukset on laskettu onnistuneesti tileille."});

  // Tilikauden tulos: a surplus of 455,77 stands on the debit side.
  EXPECT_EQ(balanceOf(book, 2900), (Balance{45577, 0}));
  // Tuotot yhteensä, Kulut yhteensä and their net over 3000-8999.
  EXPECT_EQ(balanceOf(book, 9000), (Balance{0, 1031640}));
  EXPECT_EQ(balanceOf(book, 9100), (Balance{986063, 0}));
  EXPECT_EQ(balanceOf(book, 9900), (Balance{0, 45577}));
  // Vastaavaa yhteensä, and the capital accounts that with the surplus make it up.
  EXPECT_EQ(balanceOf(book, 1999), (Balance{1276817, 0}));
  EXPECT_EQ(balanceOf(book, 2999), (Balance{0, 1276817 - 45577}));
  // Kassa and Pankkitili.
  EXPECT_EQ(balanceOf(book, 1000), (Balance{18090, 0}));
  EXPECT_EQ(balanceOf(book, 1010), (Balance{831487, 0}));
}

}  // namespace
}  // namespace tilivakka
