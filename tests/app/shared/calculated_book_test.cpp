/*
 * Runs readCalculatedBook over six small books and checks where each one stops: at the file, at a
 * check of its accounts or receipts, or nowhere. Each book is text put together in memory, and all
 * but the missing one are written to a temporary folder and read back by path. The table holds the
 * expected exit code and caption, which the loop compares with the returned refusal or book.
 */
#include "app/shared/calculated_book.h"

#include <gtest/gtest.h>

#include "support/ansi.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::ansi;
using testing::TemporaryFolder;

// One account line per entry, then one receipt of two lines on the first two accounts.
std::string bookFile(const std::string& accounts, const std::string& receipt) {
  // The counts are fixed here, 3 accounts and 1 receipt, so the accounts argument must hold
  // exactly three lines.
  return "Kerho\r\n1.1.2026\r\n31.12.2026\r\n3\r\n" + accounts + "1\r\n 1 1 8239 1 Kuitti\r\n" +
         receipt + "#\r\n";
}

const std::string kAccounts =
    "1000 2 500 0 0 0 Kassa\r\n2000 3 0 500 0 0 Oma\r\n2900 4 0 0 0 0 Tulos\r\n";

TEST(ReadCalculatedBook, EachStopGivesItsRefusalAndExitCodeAndABookGivesZero) {
  TemporaryFolder folder;
  const struct Case {
    const char* name;
    std::string bytes;  // none: no file at all
    int exitCode;
    const char* caption;  // the refusal's; none with the book
  } cases[] = {
      {"missing file", "", 2, "puuttuu.tvk"},
      {"broken file", "Kerho\r\nA\r\nL\r\nx\r\n", 2, "rikki.tvk"},
      {"no result account",
       bookFile("1000 2 500 0 0 0 Kassa\r\n2000 3 0 500 0 0 Oma\r\n2900 3 0 0 0 0 Ei\r\n",
                "1 1000 1 0\r\n2 2000 0 1\r\n"),
       1, "Tulostili"},
      {"unbalanced openings",
       bookFile("1000 2 501 0 0 0 Kassa\r\n2000 3 0 500 0 0 Oma\r\n2900 4 0 0 0 0 Tulos\r\n",
                "1 1000 1 0\r\n2 2000 0 1\r\n"),
       1, "Alkusaldot"},
      {"a line on an unknown account", bookFile(kAccounts, "1 1000 1 0\r\n2 5555 0 1\r\n"), 1,
       "Kuittitiedot"},
      {"a book that calculates", bookFile(kAccounts, "1 1000 1 0\r\n2 2000 0 1\r\n"), 0, nullptr},
  };
  for (const Case& c : cases) {
    // With exit code 2 the caption column holds just the file name, because the refusal's caption
    // is then the full path, known only once the folder exists.
    const std::string name = c.exitCode == 2 ? c.caption : "kirja.tvk";
    const std::string path = c.bytes.empty() ? folder.file(name) : folder.write(name, c.bytes);
    const CalculatedBook calculated = readCalculatedBook(path);
    EXPECT_EQ(calculated.exitCode, c.exitCode) << c.name;
    if (c.caption == nullptr) {
      ASSERT_TRUE(calculated.book.ok()) << c.name << ": " << calculated.book.refusal().text;
      EXPECT_TRUE(calculated.book.value().balancesCalculated) << c.name;
      // Slots count from 1, so this is Kassa: 500 of opening debit plus 1 from the receipt makes
      // 501.
      EXPECT_EQ(calculated.book.value().accounts[1].balanceDebit, 501) << c.name;
      continue;
    }
    ASSERT_FALSE(calculated.book.ok()) << c.name;
    const Refusal& refusal = calculated.book.refusal();
    EXPECT_EQ(refusal.icon, MessageIcon::Stop) << c.name;
    if (c.exitCode == 2) {
      EXPECT_EQ(refusal,
                (Refusal{ansi("Tiedoston lukeminen epäonnistui!!!"), path, MessageIcon::Stop}))
          << c.name;
    } else {
      EXPECT_EQ(refusal.caption, c.caption) << c.name;
    }
  }
}

}  // namespace
}  // namespace tilivakka
