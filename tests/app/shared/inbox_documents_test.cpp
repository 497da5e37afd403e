/*
 * Checks that a file taken from the inbox ends up stored with its receipt, and that it leaves the
 * inbox only when the user chose to move it and the attach succeeded. The choice comes through a
 * callback, so a test can see whether the question was asked at all. Each case builds a fresh
 * saved book and inbox, because an attach changes the session and may remove the scanned file. The
 * last test covers the settings that remember the inbox folder and the choice.
 */
#include "app/shared/inbox_documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/shared/book_companion.h"
#include "documents/document_folder.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "support/book_builder.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::addAccount;
using testing::addReceipt;
using testing::TemporaryFolder;

// A saved book with its companion, and an inbox holding one scanned invoice.
struct BookAndInbox {
  BookAndInbox() {
    addAccount(book, 1910, AccountType::Asset, "Pankkitili");
    addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
    addReceipt(book, {{1910, 2000}, {3000, 0, 2000}}, "Kevät", packDate(20, 1, 2026));
    book.filePath = folder.file("kassa.tvk");
    book.untitled = false;
    std::string sha256;
    EXPECT_TRUE(writeBookFile(book, book.filePath, BookFileContent::WholeBook, Durability::Synced,
                              0666, &sha256));
    readCompanion(session, book, book.filePath, sha256, changeStampNow());
    EXPECT_FALSE(writeCompanion(session, book, book.filePath, sha256, changeStampNow()));
    // The subfolder has to exist before the invoice can be written into it.
    fs::create_directory(folder.file("saapuneet"));
    scanned = folder.write("saapuneet/lasku.pdf", "%PDF-1.4 lasku");
  }
  // Asks the session again on each call, so it shows the state after the attach under test.
  std::size_t documentsOfReceipt() const { return documentsInWindow(session, book, 1).size(); }
  TemporaryFolder folder;
  Book book;
  CompanionSession session;
  std::string scanned;
};

TEST(InboxDocuments, AMovedFileLeavesTheInboxOnceStoredAndACopiedOneStays) {
  const struct {
    InboxTaking taking;
    bool staysInInbox;
  } cases[] = {{InboxTaking::Move, false}, {InboxTaking::Copy, true}};
  for (const auto& c : cases) {
    BookAndInbox open;
    const Result<InboxAttach> attached =
        attachFromInbox(open.session, open.book, 1, open.scanned, [&c] { return c.taking; });
    ASSERT_TRUE(attached);
    EXPECT_EQ(fs::exists(open.scanned), c.staysInInbox);
    // A removal result is present only with Move; with Copy no removal is attempted, so there is
    // nothing to report.
    EXPECT_EQ(attached.value().removal.has_value(), !c.staysInInbox);
    ASSERT_EQ(open.documentsOfReceipt(), 1u);
    const DocumentRecord record = documentsInWindow(open.session, open.book, 1)[0];
    EXPECT_EQ(record.name, "lasku.pdf");
    // Reading the bytes back from the documents' folder shows that the content was stored before
    // the inbox copy went, not just that a record was made.
    EXPECT_EQ(TemporaryFolder::read(
                  documentFilePath(documentFolderOf(open.book.filePath), record.sha256)),
              "%PDF-1.4 lasku");
  }
}

TEST(InboxDocuments, AnAttachRefusedOnTheWayLeavesTheFileInTheInboxAndAsksNothing) {
  const struct {
    const char* what;
    std::function<void(BookAndInbox&)> spoil;
    int slot;
  } cases[] = {
      {"a receipt added since the save",
       [](BookAndInbox& open) {
         // The book was saved with one receipt, so this one lands in slot 2 and is unknown to the
         // companion.
         addReceipt(open.book, {{1910, 500}, {3000, 0, 500}}, "Uusi", packDate(25, 1, 2026));
       },
       2},
      {"the documents' folder cannot be made",
       [](BookAndInbox& open) { open.folder.write("kassa.tositteet", "ei kansio"); }, 1},
#ifndef _WIN32  // Windows has no FIFO
      {"the file became a FIFO since the listing",
       [](BookAndInbox& open) {
         // Opening a FIFO for reading normally blocks until a writer appears, so an attach that
         // simply opened the path would hang the test.
         fs::remove(open.scanned);
         // ASSERT_EQ returns only from this lambda, so the loop would still go on to attach after
         // a failure here.
         ASSERT_EQ(::mkfifo(open.scanned.c_str(), 0600), 0);
       },
       1},
#endif
  };
  for (const auto& c : cases) {
    BookAndInbox open;
    c.spoil(open);
    bool asked = false;
    const Result<InboxAttach> attached =
        attachFromInbox(open.session, open.book, c.slot, open.scanned, [&asked] {
          asked = true;
          return InboxTaking::Move;
        });
    EXPECT_FALSE(attached) << c.what;
    // The question comes only after these obstacles have been ruled out, so the user is never
    // asked about a file that cannot be attached.
    EXPECT_FALSE(asked) << c.what;
    // symlink_status looks at the directory entry itself and does not open it, so it works for the
    // FIFO too.
    EXPECT_TRUE(fs::exists(fs::symlink_status(open.scanned))) << c.what;
    EXPECT_EQ(open.documentsOfReceipt(), 0u) << c.what;
  }
}

TEST(InboxDocuments, TheFolderAndTheChoiceAreRememberedInTheSettings) {
  const TemporaryFolder folder;
  const SettingsFile settings(folder.file("KOLMU.INI"));
  EXPECT_EQ(inboxFolderOf(settings), "");
  EXPECT_FALSE(inboxTakingOf(settings).has_value());
  EXPECT_TRUE(rememberInboxFolder(settings, "/home/rahastonhoitaja/Puhelin/Kuitit ä"));
  EXPECT_TRUE(rememberInboxTaking(settings, InboxTaking::Copy));
  // A second SettingsFile on the same path shows that the folder name, with its space and ä,
  // reached the disk and reads back unchanged.
  EXPECT_EQ(inboxFolderOf(SettingsFile(folder.file("KOLMU.INI"))),
            "/home/rahastonhoitaja/Puhelin/Kuitit ä");
  EXPECT_EQ(inboxTakingOf(settings), InboxTaking::Copy);
  EXPECT_TRUE(rememberInboxTaking(settings, InboxTaking::Move));
  EXPECT_EQ(inboxTakingOf(settings), InboxTaking::Move);
  // A line end would end the settings line and start another of the folder's choosing.
  EXPECT_FALSE(rememberInboxFolder(settings, "/tmp/a\n[Tilivakka]\nX=1"));
  // The refused value must leave the earlier folder in place, not clear it.
  EXPECT_EQ(inboxFolderOf(settings), "/home/rahastonhoitaja/Puhelin/Kuitit ä");
}

}  // namespace
}  // namespace tilivakka
