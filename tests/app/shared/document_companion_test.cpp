/*
 * Checks how documents are attached to, detached from, linked to and deleted from a book whose
 * receipts may have changed since it was saved. The book, its companion session and the count
 * cache are separate objects that the calls take together, so a test can change or copy the book
 * while the session keeps its links. OpenBook saves the book and its companion first, since
 * attaching needs saved receipts. The tests then compare counts per receipt slot, the loose
 * documents, the stored file and the change log.
 */
#include "app/shared/document_companion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shared/book_companion.h"
#include "documents/document_folder.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "support/book_builder.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::TemporaryFolder;

// The book open in the window, saved once with its companion.
struct OpenBook {
  // The members, pdf included, are initialised before this body runs. Kevät of 20 January takes
  // slot 1 and Talvi of 10 January slot 2, deliberately out of date order so that a later sort has
  // something to move.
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
    // The hash that writeBookFile filled in goes to both companion calls, so that the companion
    // belongs to exactly the bytes just saved. Unlike writeBookFile, writeCompanion is expected to
    // return a value that tests false here.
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
  // Slot 2 is now Kevät, which was in the saved book, so it can take a document although the order
  // is unsaved. The same PDF may hang on two receipts.
  ASSERT_TRUE(attachInWindow(open.session, open.book, 2, std::vector{open.pdf}));
  EXPECT_EQ(documentCountsOf(open.session, open.book, open.cache), (std::vector<int>{1, 1, 0}));
}

TEST(DocumentsInTheWindow, ALooseDocumentIsLinkedAgainOrDeletedWithItsFileAndLogged) {
  OpenBook open;
  ASSERT_TRUE(attachInWindow(open.session, open.book, 1, std::vector{open.pdf}));
  const std::int64_t id = documentsInWindow(open.session, open.book, 1).at(0).id;
  // The path is worked out while the record still exists, since the hash in it names the stored
  // file and is gone from the receipt after the detach.
  const std::string stored =
      documentFilePath(documentFolderOf(open.book.filePath),
                       documentsInWindow(open.session, open.book, 1)[0].sha256);
  EXPECT_TRUE(looseInWindow(open.session, open.book).empty());

  // Its receipt deleted but not saved: Kumoa may bring it back, so the document is not loose.
  Book deleted = open.book;
  deleted.receipts.remove(1);
  EXPECT_TRUE(looseInWindow(open.session, deleted).empty());
  // A successful result holding false means that nothing was deleted, which is different from a
  // refusal; the stored file must still be there.
  EXPECT_EQ(deleteLooseInWindow(open.session, deleted, id).value(), false);
  EXPECT_TRUE(std::filesystem::exists(stored));

  ASSERT_TRUE(detachInWindow(open.session, open.book, 1, id));
  ASSERT_EQ(looseInWindow(open.session, open.book).size(), 1u);
  // Linked again, to another receipt than before; a receipt not saved yet has no identity.
  ASSERT_TRUE(linkLooseInWindow(open.session, open.book, 2, id).value());
  EXPECT_TRUE(looseInWindow(open.session, open.book).empty());
  EXPECT_EQ(documentCountsOf(open.session, open.book, open.cache), (std::vector<int>{0, 1}));
  EXPECT_EQ(linkLooseInWindow(open.session, open.book, 1, id).value(), false);  // not loose
  Book added = open.book;
  addReceipt(added, {{1910, 500}, {3000, 0, 500}}, "Uusi", packDate(25, 1, 2026));
  ASSERT_TRUE(detachInWindow(open.session, open.book, 2, id));
  // Slot 3 exists only in the unsaved copy, so the result itself is a refusal, not a success
  // holding false as for a document that isn't loose. The document stays loose, which the deletion
  // below relies on.
  EXPECT_FALSE(linkLooseInWindow(open.session, added, 3, id));

  ASSERT_TRUE(deleteLooseInWindow(open.session, open.book, id).value());
  EXPECT_TRUE(looseInWindow(open.session, open.book).empty());
  EXPECT_FALSE(std::filesystem::exists(stored));
  EXPECT_EQ(open.session.contents.log.back().kind, ChangeKind::DocumentRemoved);
  EXPECT_EQ(windows1252ToUtf8(open.session.contents.log.back().subject), "Irralliset tositteet");
}

TEST(DocumentsInTheWindow, AnUntitledBookHasNoneAndIsAskedToBeSavedFirst) {
  Book book;
  addAccount(book, 1910, AccountType::Asset, "Pankkitili");
  // With a receipt in slot 1, the refusal below cannot come from a missing receipt.
  addReceipt(book, {{1910, 100}}, "Yksi", packDate(1, 1, 2026));
  CompanionSession session;
  DocumentCountCache cache;
  startCompanion(session, book);
  // The list is empty, not a single 0 for the one receipt.
  EXPECT_TRUE(documentCountsOf(session, book, cache).empty());
  EXPECT_FALSE(attachInWindow(session, book, 1, std::vector<std::string>{"/dev/null"}));
}

}  // namespace
}  // namespace tilivakka
