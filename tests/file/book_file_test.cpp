/*
 * Checks the book file's writer and reader against exact bytes and against each other. A small
 * book with a known text form anchors both directions. Other tests push fields to their limits,
 * pin down what a save drops, and feed the reader loosely spaced or broken input, which must yield
 * a described error and a book reset to its fresh state. Several tests parse a text and format the
 * result again, so that one string comparison covers the written fields. The tests on disk each
 * work in a folder of their own and also check what a failed save leaves behind.
 */
#include "file/book_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

// The two-account book of the format's worked example, every line with CR LF.
const std::string kExampleFile = ansi(
    "Malliyhdistys ry.\r\n"
    "1.1.1996\r\n"
    "31.12.1996\r\n"
    "2\r\n"
    "1000 2      150000           0     0     0 Kassa\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "1\r\n"
    "      1     1   8239 1 Jäsenmaksu\r\n"
    "1  1000        5000           0\r\n"
    "2  3000           0        5000\r\n"
    "#\r\n");

const std::string kExampleChart = ansi(
    "Malliyhdistys ry.\r\n"
    "1.1.1996\r\n"
    "31.12.1996\r\n"
    "2\r\n"
    "1000 2      150000           0     0     0 Kassa\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "0\r\n");

// Must stay in step with kExampleFile. The date is packed as (year - 1980) * 512 + month * 32 +
// day, so 15.1.1996 gives 16 * 512 + 32 + 15 = 8239, the number in the receipt line.
Book exampleBook() {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 150000);
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addReceipt(book, {{1000, 5000, 0}, {3000, 0, 5000}}, "Jäsenmaksu", packDate(15, 1, 1996));
  return book;
}

// A function that returns a value cannot contain GoogleTest's fatal assertions, hence EXPECT. The
// book comes back even after a failed read, so a caller that indexes into it should assert the
// counts first.
Book parsed(std::string_view bytes) {
  Book book;
  const BookFileRead read = parseBookFile(book, bytes);
  EXPECT_TRUE(read) << bytes << (read ? "" : describe(read.error()));
  return book;
}

std::string withBareLineFeeds(std::string text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

// Everything a cleared book shows, so a failed read can be compared with one.
void expectCleared(const Book& book, const std::string& what) {
  const Book fresh;
  EXPECT_EQ(book.accountCount(), 0) << what;
  EXPECT_EQ(book.receiptCount(), 0) << what;
  EXPECT_EQ(book.info.associationName, fresh.info.associationName) << what;
  EXPECT_EQ(book.info.periodStart, fresh.info.periodStart) << what;
  EXPECT_EQ(book.info.periodEnd, fresh.info.periodEnd) << what;
  EXPECT_EQ(book.fileTitle, "UUSI") << what;
  EXPECT_TRUE(book.untitled) << what;
}

TEST(FormatBookFile, WritesTheWorkedExampleByteForByteInBothVariants) {
  const Book book = exampleBook();
  EXPECT_EQ(formatBookFile(book, BookFileContent::WholeBook), kExampleFile);
  EXPECT_EQ(formatBookFile(book, BookFileContent::ChartOfAccounts), kExampleChart);
}

TEST(ParseBookFile, ReadsTheWorkedExampleIntoTheBook) {
  const Book book = parsed(kExampleFile);
  ASSERT_EQ(book.accountCount(), 2);
  ASSERT_EQ(book.receiptCount(), 1);
  EXPECT_EQ(book.info.associationName, "Malliyhdistys ry.");
  // Accounts and receipts are indexed from 1: with a count of 2, the entries are accounts[1] and
  // accounts[2].
  const Tili& kassa = book.accounts[1];
  EXPECT_EQ(kassa.number, 1000);
  EXPECT_TRUE(kassa.hasType(AccountType::Asset));
  EXPECT_EQ(kassa.openingDebit, 150000);
  EXPECT_EQ(kassa.name, "Kassa");
  EXPECT_EQ(book.accounts[2].name, ansi("Jäsenmaksut"));
  const Kirjaus& receipt = book.receipts[1];
  EXPECT_EQ(receipt.entryNumber, 1);
  EXPECT_EQ(receipt.receiptNumber, 1);
  EXPECT_EQ(receipt.date, 8239);
  EXPECT_EQ(receipt.kind, 1);
  EXPECT_EQ(receipt.text, ansi("Jäsenmaksu"));
  EXPECT_EQ(receipt.account, (std::array<std::int16_t, 4>{1000, 3000, 0, 0}));
  EXPECT_EQ(receipt.debit, (std::array<Money, 4>{5000, 0, 0, 0}));
  EXPECT_EQ(receipt.credit, (std::array<Money, 4>{0, 5000, 0, 0}));

  const Book chart = parsed(kExampleChart);
  EXPECT_EQ(chart.accountCount(), 2);
  EXPECT_EQ(chart.receiptCount(), 0);
  EXPECT_EQ(chart.accounts[1].openingDebit, 150000);
}

TEST(ParseBookFile, BareLineFeedsReadLikeCrLf) {
  EXPECT_EQ(formatBookFile(parsed(withBareLineFeeds(kExampleFile)), BookFileContent::WholeBook),
            kExampleFile);
}

TEST(BookFile, RoundTripsKeepEveryStoredFieldAndByte) {
  Book book;
  // These texts fill their fields to the last character: 38 for the name and 13 for a period date.
  // One character more would be cut on reading.
  book.info.associationName = std::string(38, 'N');
  book.info.periodStart = "1234567890123";
  book.info.periodEnd = "";
  // Every byte the code page has, undefined ones included, in a name and a text.
  std::string high;
  for (int byte = 0x80; byte < 0xA0; ++byte) high.push_back(static_cast<char>(byte));
  Tili& odd =
      addAccount(book, -32768, AccountType::Capital, "", kMoneyMin, kMoneyMax, -32768, -32768);
  odd.name = high;
  odd.type = -7;
  addAccount(book, 0, AccountType::Unset, "", -5);
  addAccount(book, 32767, AccountType::Sum, "Summa", 0, 0, 32767, -1);
  Kirjaus& full = addReceipt(
      book, {{-32768, kMoneyMin, kMoneyMax}, {1, -1, 1}, {32767, 0, 0}, {2000, 123, 456}}, "",
      packDate(1, 1, 2044));
  full.text = std::string(49, '\xE4');
  full.entryNumber = -32768;
  full.receiptNumber = 32767;
  full.kind = -32768;
  addReceipt(book, {}, "Tyhjä");

  const std::string written = formatBookFile(book, BookFileContent::WholeBook);
  const Book reread = parsed(written);
  // Formatting again compares the written fields in one go, but a field the writer left out would
  // be missing both times, so some extremes are also checked directly below.
  EXPECT_EQ(formatBookFile(reread, BookFileContent::WholeBook), written);
  EXPECT_EQ(reread.accounts[1].name.view(), high);
  EXPECT_EQ(reread.accounts[1].type, -7);
  EXPECT_EQ(reread.receipts[1].text.size(), 49u);
  // 2044 is 64 years past 1980, so the packed date is 64 * 512 + 32 + 1 = 32801. As a signed
  // 16-bit number that is 32801 - 65536 = -32735, and reading must turn it back.
  EXPECT_EQ(reread.receipts[1].date, packDate(1, 1, 2044));
  EXPECT_EQ(reread.receipts[1].credit[0], kMoneyMax);
  EXPECT_EQ(reread.info.associationName.size(), 38u);
  // Widths filled to the last column: the numbers touch.
  EXPECT_NE(written.find("-32768-32768 "), std::string::npos);
  // An account takes 6 columns after the slot digit and an amount 12. So -32768 touches the digit,
  // -2147483648 with its 11 characters leaves one blank, and 2147483647 with 10 leaves two.
  EXPECT_NE(written.find("\r\n1-32768 -2147483648  2147483647\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\n0 6          -5           0     0     0 \r\n"), std::string::npos);
  // 1.1.2044 is written as a signed 16-bit number.
  EXPECT_NE(written.find("\r\n -32768 32767 -32735 -32768 " + std::string(49, '\xE4') + "\r\n"),
            std::string::npos);
}

TEST(BookFile, WhatDoesNotSurviveASave) {
  Book book;
  // A Sum account's own amounts, 1234 and 5678, are written as zeros; its account range 3000 to
  // 4999 is kept.
  addAccount(book, 9000, AccountType::Sum, "  Summa", 1234, 5678, 3000, 4999);
  addReceipt(book, {{1000, 100, 0}, {0, 0, 0}, {3000, 0, 100}}, "   ");
  book.receipts[1].debit[1] = 999;  // an empty line's amounts are not stored
  book.accounts[1].balanceDebit = 42;

  const std::string written = formatBookFile(book, BookFileContent::WholeBook);
  // Three blanks stand before Summa: one separates the name, two belong to it. The reader cannot
  // tell them apart and skips them all.
  EXPECT_NE(written.find("9000 5           0           0  3000  4999   Summa\r\n"),
            std::string::npos);
  EXPECT_NE(written.find("\r\n1  1000         100           0\r\n"
                         "3  3000           0         100\r\n#\r\n"),
            std::string::npos);
  const Book reread = parsed(written);
  EXPECT_EQ(reread.accounts[1].name, "Summa");  // leading blanks are lost
  EXPECT_EQ(reread.accounts[1].openingDebit, 0);
  EXPECT_EQ(reread.accounts[1].balanceDebit, 0);
  EXPECT_EQ(reread.receipts[1].text, "");
  // Lines are stored in order of arrival, not by their digit, so the posting written as 3 comes
  // back in the second slot.
  EXPECT_EQ(reread.receipts[1].account, (std::array<std::int16_t, 4>{1000, 3000, 0, 0}));
}

TEST(BookFile, AnEmptyBookIsThreeTextsAndTwoZeros) {
  Book book;
  const std::string written = formatBookFile(book, BookFileContent::WholeBook);
  EXPECT_EQ(written, "Malliyhdistys ry.\r\n1.1.1996\r\n31.12.1996\r\n0\r\n0\r\n");
  const Book reread = parsed(written);
  EXPECT_EQ(reread.accountCount(), 0);
  EXPECT_EQ(reread.receiptCount(), 0);
}

TEST(ParseBookFile, ReadsNumbersAsStreamConversionsDo) {
  // Numbers may be spread over lines and tabs; texts are cut to their fields.
  const std::string file = ansi(
      "Yhdistys jonka nimi on aivan liian pitkä kenttäänsä\n"
      "  1.1.2026 alkaa\n"
      "31.12.2026\n"
      "  +1\n"
      "1000\t2 \n 150000 -0 0 0\t  " +
      std::string(40, 'K') +
      "\n"
      "1\n"
      " 1 1 8239 1 Teksti\n"
      "  4 1000 1 2\n"
      "\n"
      "#trailing bytes after the last block are ignored\n");
  const Book book = parsed(file);
  EXPECT_EQ(book.info.associationName.size(), 38u);
  // Unlike account names, the header texts keep their leading blanks, and the cut after 13
  // characters counts those too.
  EXPECT_EQ(book.info.periodStart, "  1.1.2026 al");
  ASSERT_EQ(book.accountCount(), 1);
  EXPECT_EQ(book.accounts[1].openingDebit, 150000);
  EXPECT_EQ(book.accounts[1].name, std::string(32, 'K'));
  EXPECT_EQ(book.receipts[1].account[0], 1000);  // the slot digit 4 is not examined
  EXPECT_EQ(book.receipts[1].credit[0], 2);
}

TEST(ParseBookFile, FailsOnBrokenFilesAndLeavesACleanBook) {
  const std::string head = "N\r\nA\r\nL\r\n";
  const std::string account = "1000 2 0 0 0 0 Kassa\r\n";
  const std::string receipt = " 1 1 8239 1 T\r\n";
  const struct Case {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty file", "", "line 1, account count: the file ends"},
      {"no account count", head, "line 4, account count: the file ends"},
      {"account count not a number", head + "x\r\n", "line 4, account count: not a number"},
      {"negative account count", head + "-1\r\n0\r\n", "line 4, account count: negative"},
      {"account count beyond 16 bits", head + "32768\r\n",
       "line 4, account count: beyond its field"},
      {"fewer accounts than counted", head + "2\r\n" + account + "0\r\n",
       "line 7, account type: the file ends"},
      {"account number beyond 16 bits", head + "1\r\n40000 2 0 0 0 0 X\r\n0\r\n",
       "line 5, account number: beyond its field"},
      {"amount beyond 32 bits", head + "1\r\n1000 2 2147483648 0 0 0 X\r\n0\r\n",
       "line 5, opening debit: beyond its field"},
      {"a sign without digits", head + "1\r\n1000 - 0 0 0 0 X\r\n0\r\n",
       "line 5, account type: not a number"},
      {"no receipt count", head + "1\r\n" + account, "line 6, receipt count: the file ends"},
      {"negative receipt count", head + "0\r\n-3\r\n", "line 5, receipt count: negative"},
      {"fewer receipts than counted", head + "1\r\n" + account + "2\r\n" + receipt + "#\r\n",
       "line 9, entry number: the file ends"},
      {"receipt without its closing mark", head + "1\r\n" + account + "1\r\n" + receipt,
       "line 8, posting line: the file ends"},
      {"posting line cut short", head + "1\r\n" + account + "1\r\n" + receipt + "1 1000 5\r\n",
       "line 9, posting credit: the file ends"},
      {"fifth posting line",
       head + "1\r\n" + account + "1\r\n" + receipt +
           "1 1000 1 0\r\n2 1000 1 0\r\n3 1000 1 0\r\n4 1000 1 0\r\n5 1000 1 0\r\n#\r\n",
       "line 12, posting line: a fifth one"},
      {"a huge number", head + "1\r\n1000 2 99999999999999999999999999 0 0 0 X\r\n0\r\n",
       "line 5, opening debit: beyond its field"},
      // Laid out exactly as written, but beyond the field: read by position or not, it fails.
      {"laid-out amount beyond 32 bits",
       head + "1\r\n" + account + "1\r\n      1     1   8239 1 T\r\n" +
           "1  1000  2147483648           0\r\n#\r\n",
       "line 8, posting debit: beyond its field"},
      {"laid-out date beyond 16 bits",
       head + "1\r\n" + account + "1\r\n      1     1  32768 1 T\r\n" +
           "1  1000           1           0\r\n#\r\n",
       "line 7, date: beyond its field"},
  };
  for (const auto& c : cases) {
    // Reading by column position must give the same error at the same line as reading number by
    // number, even for lines laid out just as the writer does it.
    for (const LaidOutLines laidOutLines :
         {LaidOutLines::ByPosition, LaidOutLines::NumberByNumber}) {
      Book book;
      // A title other than UUSI, so that expectCleared() notices a failed read that does not reset
      // it.
      book.fileTitle = "kirja.tvk";
      const BookFileRead read = parseBookFile(book, c.file, laidOutLines);
      ASSERT_FALSE(read) << c.name;
      EXPECT_EQ(describe(read.error()), c.reason) << c.name;
      // The user hears of none of it: a read fails with one message whatever the reason.
      EXPECT_EQ(read.refusal().text, ansi("Tiedoston lukeminen epäonnistui!!!")) << c.name;
      EXPECT_EQ(read.refusal().icon, MessageIcon::Stop) << c.name;
      expectCleared(book, c.name);
    }
  }
}

TEST(ParseBookFile, LinesLaidOutAsWrittenReadLikeAnyOthers) {
  // The same receipts, once as the writer lays them out and once spread and signed otherwise.
  const std::string laidOut = ansi(
      "N\r\nA\r\nL\r\n0\r\n2\r\n"
      "  -3210 32767  -2000 1 Tekstiä   \r\n"
      "1-32768 -2147483648  2147483647\r\n"
      "2  9999        1234          56\n"
      "#\r\n"
      "     12    34     56 1 Toinen\r\n"
      "1  1000           0           0\r\n#\r\n");
  // Same values with tabs, plus signs, an amount on the next line and the closing # on the
  // posting's own line. In the columns above, the first three numbers of a receipt take 7, 6 and 7
  // characters.
  const std::string spread = ansi(
      "N\r\nA\r\nL\r\n0\r\n2\r\n"
      " -3210\t+32767 -2000 +1 Tekstiä   \r\n"
      "1 -32768 -2147483648 +2147483647\r\n"
      "2 9999 1234\r\n56\r\n"
      "#\r\n"
      "12 34 56 1 Toinen\r\n"
      "1 1000 0 0 #\r\n");
  const Book a = parsed(laidOut);
  const Book b = parsed(spread);
  EXPECT_EQ(formatBookFile(a, BookFileContent::WholeBook),
            formatBookFile(b, BookFileContent::WholeBook));
  EXPECT_EQ(a.receipts[1].entryNumber, -3210);
  EXPECT_EQ(a.receipts[1].date, static_cast<PackedDate>(-2000));
  EXPECT_EQ(a.receipts[1].text, ansi("Tekstiä   "));
  EXPECT_EQ(a.receipts[1].account[0], -32768);
  EXPECT_EQ(a.receipts[1].debit[0], kMoneyMin);
  EXPECT_EQ(a.receipts[1].credit[1], 56);
  EXPECT_EQ(a.receipts[2].receiptNumber, 34);
}

TEST(ParseBookFile, ACountFarBeyondTheBlocksFailsWithoutReservingForIt) {
  Book book;
  // The count promises 32767 receipts but two follow, so the read fails at the third. The file is
  // 40 bytes long; reserving by its count would let a tiny broken file claim room for 32767
  // receipts.
  const std::string file = "N\nA\nL\n0\n32767\n 1 1 0 1 a\n#\n 2 2 0 1 b\n#\n";
  EXPECT_FALSE(parseBookFile(book, file));
  EXPECT_LT(book.receipts.capacity(), 100u);
}

// ---- Files on disk ----

class BookFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the folder unique, so tests run in parallel as separate
    // processes do not see or delete each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("tilivakka-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  // The order of a directory listing is unspecified. The callers compare only with an empty list
  // or a single name, so it is not sorted here.
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  // Binary mode keeps CR LF as it is on every platform. A file that cannot be opened gives an
  // empty string.
  static std::string contentOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::filesystem::path folder_;
};

TEST_F(BookFileOnDisk, WritesAndReadsBackTheWholeBook) {
  const std::string file = path("kirja.tvk");
  ASSERT_TRUE(writeBookFile(exampleBook(), file, BookFileContent::WholeBook));
  EXPECT_EQ(contentOf(file), kExampleFile);
  Book book;
  ASSERT_TRUE(readBookFile(book, file));
  EXPECT_EQ(formatBookFile(book, BookFileContent::WholeBook), kExampleFile);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"kirja.tvk"});
}

TEST_F(BookFileOnDisk, ReplacingAFileKeepsItsPermissions) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  const std::string file = path("kirja.tvk");
  std::ofstream(file) << "old";
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(writeBookFile(exampleBook(), file, BookFileContent::ChartOfAccounts));
  EXPECT_EQ(contentOf(file), kExampleChart);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds. A file created afresh under the
  // common umask of 022 would show 0644 instead.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(BookFileOnDisk, ASaveIntoAMissingFolderFailsAndLeavesNothing) {
  EXPECT_FALSE(writeBookFile(exampleBook(), path("puuttuu/kirja.tvk"), BookFileContent::WholeBook));
  EXPECT_TRUE(folderEntries().empty());
}

// A file size limit is Unix only.
#ifndef _WIN32
TEST_F(BookFileOnDisk, ASaveThatFailsWhileWritingLeavesTheOldFileIntact) {
  const std::string file = path("kirja.tvk");
  ASSERT_TRUE(writeBookFile(exampleBook(), file, BookFileContent::ChartOfAccounts));

  // A file size limit makes the write itself fail, whoever runs the test.
  Book big = exampleBook();
  // A receipt with two postings takes 98 bytes here (29 for its first line, 33 for each posting, 3
  // for the #), so 2000 of them come to about 196,000, far past the limit of 4096.
  for (int i = 0; i < 2000; ++i) addReceipt(big, {{1000, 1, 0}, {3000, 0, 1}}, "Rivi");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going past the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
  // the write fails with an error that the writer can see.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered: an unprivileged process can raise that again up to the hard
  // limit, as the restore below needs.
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is checked only after the limit and the handler are back, since both apply to the
  // whole process, including any report GoogleTest writes to a file.
  const bool written = writeBookFile(big, file, BookFileContent::WholeBook);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(contentOf(file), kExampleChart);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"kirja.tvk"});
}
#endif

TEST_F(BookFileOnDisk, AMissingOrUnreadableFileFailsToRead) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  // A FIFO no one writes fails at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo(path("putki.tvk").c_str(), 0600), 0);
  for (const std::string& file : {path("ei-ole.tvk"), folder_.string(), path("putki.tvk")}) {
    Book book;
    const BookFileRead read = readBookFile(book, file);
    ASSERT_FALSE(read) << file;
    // A default BookFileError stands for a file that could not be read at all, as opposed to a
    // fault at some line, so its description names no line.
    EXPECT_EQ(read.error(), BookFileError{}) << file;
    EXPECT_EQ(describe(read.error()), "the file: cannot be read") << file;
    EXPECT_EQ(read.refusal(),
              (Refusal{ansi("Tiedoston lukeminen epäonnistui!!!"), file, MessageIcon::Stop}))
        << file;
    expectCleared(book, file);
  }
}

TEST_F(BookFileOnDisk, AFileLargerThanAnyBookIsRefusedThoughItBeginsWithABook) {
  // The book followed by bytes the reader ignores, made sparse so the test writes almost nothing.
  const struct Case {
    const char* name;
    off_t size;
    bool read;
  } cases[] = {
      {"as large as the limit", static_cast<off_t>(kLargestBookFileBytes), true},
      {"one byte beyond the limit", static_cast<off_t>(kLargestBookFileBytes) + 1, false},
      {"17 MiB", off_t{17} * 1024 * 1024, false},
  };
  const std::string file = path("iso.tvk");
  for (const Case& c : cases) {
    // Rewritten on each round, because the previous one stretched it. The temporary stream closes
    // at the end of the statement, before the file is resized.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kExampleFile;
    std::error_code sized;
    // Growing the file adds zero bytes after the book, which the reader ignores, so the size alone
    // decides between the cases.
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(c.size), sized);
    ASSERT_FALSE(sized) << c.name << ": " << sized.message();
    Book book;
    EXPECT_EQ(readBookFile(book, file).ok(), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(formatBookFile(book, BookFileContent::WholeBook), kExampleFile) << c.name;
    } else {
      expectCleared(book, c.name);
    }
  }
}

}  // namespace
}  // namespace tilivakka
