#include "app/shared/document_companion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shared/book_companion.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "support/book_builder.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::TemporaryFolder;

// The book open in the window, saved once with its companion.
struct OpenBook {
  OpenBook() {
    addAccount(book, 1910, AccountType::Asset, "Pankkitili");
    addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
    addReceipt(book, {{1910, 2000}, {3000, 0, 2000}}, "Kevät", packDate(20, 1, 2026));
    addReceipt(book, {{1910, 3000}, {3000, 0, 3000}}, "Talvi", packDate(10, 1, 2026));
    book.filePath = folder.file("kassa.tvk");
    book.untitled = false;
    std::string sha256;
    EXPECT_TRUE(writeBookFile(book, book.filePath, BookFileContent::WholeBook, Durability::Synced,
                              0666, &sha256));
    readCompanion(session, book, book.filePath, sha256, changeStampNow());
    EXPECT_FALSE(writeCompanion(session, book, book.filePath, sha256, changeStampNow()));
  }
  TemporaryFolder folder;
  Book book;
  CompanionSession session;
  DocumentCountCache cache;
  std::string pdf = folder.write("lasku.pdf", "%PDF-1.4 lasku");
};

TEST(DocumentsInTheWindow, CountsFollowTheReceiptsAsTheyAreNowAndTheLogGetsTheLines) {
  OpenBook open;
  ASSERT_TRUE(attachInWindow(open.session, open.book, 2, std::vector{open.pdf}));
  EXPECT_EQ(documentCountsOf(open.session, open.book, open.cache), (std::vector<int>{0, 1}));
  ASSERT_FALSE(open.session.contents.log.empty());
  EXPECT_EQ(open.session.contents.log.back().kind, ChangeKind::DocumentAttached);
  EXPECT_NE(open.session.contents.log.back().id, 0);

  // Unsaved: the receipts in date order and renumbered, a new one at the end.
  std::swap(open.book.receipts[1], open.book.receipts[2]);
  open.book.receipts[1].receiptNumber = 1;
  open.book.receipts[2].receiptNumber = 2;
  addReceipt(open.book, {{1910, 500}, {3000, 0, 500}}, "Uusi", packDate(25, 1, 2026));
  EXPECT_EQ(documentCountsOf(open.session, open.book, open.cache), (std::vector<int>{1, 0, 0}));
  const Result<AttachOutcome> unsaved =
      attachInWindow(open.session, open.book, 3, std::vector{open.pdf});
  ASSERT_FALSE(unsaved);
  EXPECT_EQ(windows1252ToUtf8(unsaved.refusal().text),
            "Talleta kirjanpito ennen kuin liität tositteen tähän kuittiin.");
  ASSERT_TRUE(attachInWindow(open.session, open.book, 2, std::vector{open.pdf}));
  EXPECT_EQ(documentCountsOf(open.session, open.book, open.cache), (std::vector<int>{1, 1, 0}));
}

TEST(DocumentsInTheWindow, AnUntitledBookHasNoneAndIsAskedToBeSavedFirst) {
  Book book;
  addAccount(book, 1910, AccountType::Asset, "Pankkitili");
  addReceipt(book, {{1910, 100}}, "Yksi", packDate(1, 1, 2026));
  CompanionSession session;
  DocumentCountCache cache;
  startCompanion(session, book);
  EXPECT_TRUE(documentCountsOf(session, book, cache).empty());
  EXPECT_FALSE(attachInWindow(session, book, 1, std::vector<std::string>{"/dev/null"}));
}

}  // namespace
}  // namespace tilivakka
