/*
 * Runs the built program as a child process with --attach, --detach, --attachments and --history,
 * and checks how documents hang on the receipts of a book. The links live in a companion file
 * beside the book and the documents in a folder of their own, so what one command leaves for the
 * next passes through those files. Every test starts from the fixture's newly written book. Two
 * tests also save the book directly through the library, to see that the links keep to their
 * receipts when the book is rewritten or renamed.
 */
#include "app/commands/attachment_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shared/book_companion.h"
#include "app/shared/document_companion.h"
#include "companion/companion_store.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "file/book_file.h"
#include "file/sha256.h"
#include "model/windows1252.h"
#include "receipts/renumbering.h"
#include "support/book_builder.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::addAccount;
using testing::addReceipt;
using testing::runProcess;
using testing::TemporaryFolder;

// Three receipts numbered 1 to 3 out of date order, so that renumbering moves them.
Book threeReceipts() {
  Book book;
  book.info.associationName = "Yhdistys";
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1910, AccountType::Asset, "Pankkitili");
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma");
  addAccount(book, 2100, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  // The dates 20, 10 and 15 January sort as Talvi, Tammi, Kevät, so renumbering turns receipt 1
  // into 3, 2 into 1 and 3 into 2: no receipt keeps its number, and a link tied to the number
  // alone would show up on the wrong one.
  addReceipt(book, {{1910, 2000}, {3000, 0, 2000}}, "Kevät", packDate(20, 1, 2026));
  addReceipt(book, {{1910, 3000}, {3000, 0, 3000}}, "Talvi", packDate(10, 1, 2026));
  addReceipt(book, {{1910, 4000}, {3000, 0, 4000}}, "Tammi", packDate(15, 1, 2026));
  return book;
}

// GoogleTest builds a new fixture for every test, so a test may rewrite the book or spoil its
// documents without touching the others. The members are initialised before the constructor's body
// runs, which is why the body can already write to the path in book.
class AttachmentCommands : public ::testing::Test {
 protected:
  AttachmentCommands() {
    // EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(writeBookFile(threeReceipts(), book, BookFileContent::WholeBook));
  }

  testing::ProcessResult run(std::vector<std::string> arguments) const {
    // HOME and the settings folder point into the temporary folder, so that the settings of
    // whoever runs the tests have no part in the result.
    return runProcess(TILIVAKKA_BINARY, arguments,
                      {"LC_ALL=C", "HOME=" + folder.path().string(),
                       "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  }
  // The --attachments lines after the heading, each as "receipt date text name state".
  std::vector<std::string> attachments() const {
    const auto result = run({"--attachments", book});
    // EXPECT here and below, since ASSERT needs a function that returns void. After a failed run
    // the test goes on and compares whatever lines there are.
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "kuitti\tpäivämäärä\tselite\ttosite\tsha256\ttila");
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      // Empty cells in the middle are kept: a document without a receipt has the cells 0, empty,
      // empty, name, hash and state, and comes out as "0   kuitti.jpg ok" with three spaces. An
      // empty last cell would be dropped, which the count of six then reports.
      for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
      EXPECT_EQ(fields.size(), 6U) << line;
      // A short line has already failed the test; skipping it keeps the indexing below within the
      // vector.
      if (fields.size() != 6) continue;
      // The hash is checked for its 64 hexadecimal digits and left out of the joined line, so the
      // expected lists stay readable.
      EXPECT_EQ(fields[4].size(), 64U);
      lines.push_back(fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " " +
                      fields[5]);
    }
    return lines;
  }

  // Has to stay the first member: the paths below are made from it in order of declaration, and it
  // is destroyed after them.
  TemporaryFolder folder;
  std::string book = folder.file("kassa.tvk");
  std::string pdf = folder.write("lasku.pdf", "%PDF-1.4 lasku");
  // The space ends the last hex escape, which would otherwise take in any hex digits that
  // followed. Tests that look up a stored file hash these same bytes again, so a change here must
  // be made there too.
  std::string jpg = folder.write("kuitti.jpg", "\xFF\xD8\xFF kuitti");
};

TEST_F(AttachmentCommands, AttachKeepsTheFilesBesideTheBookAndNeverWritesTheBook) {
  const std::string bookBefore = TemporaryFolder::read(book);
  auto result = run({"--attach", pdf, jpg, "--book", book, "--receipt", "2"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  result = run({"--attach", pdf, "--book", book, "--receipt", "3"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The same file again is told of, not attached twice.
  result = run({"--attach", pdf, "--book", book, "--receipt", "2"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Attaching a document twice counts as success: the exit code stays 0 and only the message tells
  // that nothing was added.
  EXPECT_NE(result.output.find("Tosite on jo liitetty kuittiin 2."), std::string::npos)
      << result.output;

  EXPECT_EQ(TemporaryFolder::read(book), bookBefore);
  // Three links but two files: lasku.pdf hangs on receipts 2 and 3 and is stored once, because a
  // stored file is found by the SHA-256 of its content.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("kassa.tositteet")),
                          fs::directory_iterator()),
            2);
  // Ordered by receipt number, and within receipt 2 in the order the files were given to --attach.
  EXPECT_EQ(attachments(), (std::vector<std::string>{
                               "2 10.01.2026 Talvi lasku.pdf ok",
                               "2 10.01.2026 Talvi kuitti.jpg ok",
                               "3 15.01.2026 Tammi lasku.pdf ok",
                           }));
  const auto history = run({"--history", book});
  // The two tabs together leave a column empty before the name; for a removed document the name
  // stands in that earlier column instead. The text ends before the hash, so its value is not
  // compared.
  EXPECT_NE(history.output.find("Tosite liitetty\tKuitti 2\t\tlasku.pdf (SHA-256 "),
            std::string::npos)
      << history.output;
}

TEST_F(AttachmentCommands, TheLinkFollowsItsReceiptThroughRenumberingAndDeletions) {
  ASSERT_EQ(run({"--attach", pdf, "--book", book, "--receipt", "1"}).exitCode, 0);
  ASSERT_EQ(run({"--attach", jpg, "--book", book, "--receipt", "3"}).exitCode, 0);

  // As the program saves it: renumbered in date order, the first receipt moves to 3.
  Book changed = threeReceipts();
  sortReceiptsByDate(changed);
  // Slots count from 1, so the loop runs up to and including receiptCount().
  for (int slot = 1; slot <= changed.receiptCount(); ++slot) {
    changed.receipts[slot].receiptNumber = static_cast<std::int16_t>(slot);
  }
  // The number has changed already and now the text does too, so neither of them alone can lead
  // the link back to this receipt. Slot 3 is Kevät after the sorting.
  changed.receipts[3].text = "Kevät, muutettu"_w;
  ASSERT_TRUE(writeBookFile(changed, book, BookFileContent::WholeBook));
  // The book was saved without its companion, so --attachments has to match the old links to the
  // new numbers: kuitti.jpg goes from 3 to 2 and lasku.pdf from 1 to 3.
  EXPECT_EQ(attachments(), (std::vector<std::string>{
                               "2 15.01.2026 Tammi kuitti.jpg ok",
                               "3 20.01.2026 Kevät, muutettu lasku.pdf ok",
                           }));

  // Another receipt deleted leaves both; the receipt deleted leaves its document loose.
  changed.receipts.remove(1);
  ASSERT_TRUE(writeBookFile(changed, book, BookFileContent::WholeBook));
  // Removing Talvi does not renumber the rest, so Tammi is still receipt 2. It now has lasku.pdf
  // as well, which makes that document shared with receipt 3 before Tammi goes.
  ASSERT_EQ(run({"--attach", pdf, "--book", book, "--receipt", "2"}).exitCode, 0);
  changed.receipts.remove(1);
  ASSERT_TRUE(writeBookFile(changed, book, BookFileContent::WholeBook));
  // Tammi had both documents. lasku.pdf is still held by receipt 3 and so is not listed as loose,
  // while kuitti.jpg has no receipt left and is listed under 0 with no date or text.
  EXPECT_EQ(attachments(), (std::vector<std::string>{
                               "3 20.01.2026 Kevät, muutettu lasku.pdf ok",
                               "0   kuitti.jpg ok",
                           }));
}

TEST_F(AttachmentCommands, AttachmentsTellAMissingAndAChangedFile) {
  ASSERT_EQ(run({"--attach", pdf, jpg, "--book", book, "--receipt", "1"}).exitCode, 0);
  const std::string documents = folder.file("kassa.tositteet");
  fs::remove(documentFilePath(documents, sha256Hex("%PDF-1.4 lasku")));
  // The stored path comes from the original content and stays the same when the file is
  // overwritten. The new content has the same length, "toinen" for "kuitti", and the same first
  // bytes, so neither size nor type gives the change away.
  const std::string image = documentFilePath(documents, sha256Hex("\xFF\xD8\xFF kuitti"));
  // Gives the owner write access whatever mode the stored copy has, so that the overwriting can
  // open it.
  ASSERT_EQ(::chmod(image.c_str(), 0644), 0);
  { std::ofstream(image) << "\xFF\xD8\xFF toinen"; }
  EXPECT_EQ(attachments(), (std::vector<std::string>{
                               "1 20.01.2026 Kevät lasku.pdf missing",
                               "1 20.01.2026 Kevät kuitti.jpg changed",
                           }));
}

TEST_F(AttachmentCommands, DetachRemovesTheLinkAndKeepsTheFile) {
  ASSERT_EQ(run({"--attach", pdf, jpg, "--book", book, "--receipt", "1"}).exitCode, 0);
  const auto result = run({"--detach", "lasku.pdf", "--book", book, "--receipt", "1"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The loose document is still "ok": detaching cuts the link, and the stored file remains with
  // its content unchanged.
  EXPECT_EQ(attachments(), (std::vector<std::string>{
                               "1 20.01.2026 Kevät kuitti.jpg ok",
                               "0   lasku.pdf ok",
                           }));
  const auto history = run({"--history", book});
  EXPECT_NE(history.output.find("Tosite poistettu\tKuitti 1\tlasku.pdf (SHA-256 "),
            std::string::npos)
      << history.output;
}

TEST_F(AttachmentCommands, RefusesWithoutChangingAnything) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  // Gives the companion something to lose: each refused case must leave it byte for byte as this
  // command wrote it.
  ASSERT_EQ(run({"--attach", pdf, "--book", book, "--receipt", "1"}).exitCode, 0);
  const std::string fifo = folder.file("putki");
  // Opening a FIFO for reading waits for a writer, and there is none here, so a program that
  // simply opened it would hang instead of refusing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Exit code 1 is a request the book or the files do not allow, 2 a book that is not there, and
  // 64 a wrongly written command line. Receipt 9 is within 1 - 32767 but missing and gives 1,
  // while receipt 0 is outside the range and gives 64. The FIFO case puts a good file first, to
  // show that one bad file stops the whole command.
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"--attach", jpg, "--book", book, "--receipt", "9"}, 1, "Kuittia 9 ei ole."},
      {{"--attach", jpg, fifo, "--book", book, "--receipt", "2"},
       1,
       "Tiedosto ei ole tavallinen tiedosto, eikä sitä voi liittää."},
      {{"--detach", "kuitti.jpg", "--book", book, "--receipt", "1"},
       1,
       "Kuitilla 1 ei ole tositetta kuitti.jpg."},
      {{"--detach", "lasku.pdf", "--book", book, "--receipt", "2"},
       1,
       "Kuitilla 2 ei ole tositetta lasku.pdf."},
      {{"--attach", jpg, "--book", folder.file("poissa.tvk"), "--receipt", "1"}, 2, ""},
      {{"--attach", jpg, "--book", book}, 64, "--attach tarvitsee valitsimet --book ja --receipt"},
      {{"--detach", "--book", book, "--receipt", "1"}, 64, "--detach tarvitsee tositteen nimen"},
      {{"--attachments", book, "--receipt", "1"},
       64,
       "--receipt kuuluu valitsimille --attach ja --detach"},
      {{"--attach", jpg, "--book", book, "--receipt", "0"},
       64,
       "--receipt: kuitin numeron on oltava 1 - 32767: 0"},
  };
  const std::string companion = companionPathOf(book);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
    const std::string before = TemporaryFolder::read(companion);
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Output and errors are searched as one text, so the cases do not fix which of the two streams
    // carries a message.
    EXPECT_NE((result.output + result.errors).find(c.message), std::string::npos)
        << result.output << result.errors;
    EXPECT_EQ(TemporaryFolder::read(companion), before);
  }
  EXPECT_EQ(attachments(), std::vector<std::string>{"1 20.01.2026 Kevät lasku.pdf ok"});
}

TEST_F(AttachmentCommands, ANewNameTakesTheDocumentsAndTheNextPeriodStartsWithout) {
  ASSERT_EQ(run({"--attach", pdf, "--book", book, "--receipt", "2"}).exitCode, 0);
  // As "Talleta nimellä..." does: the book read with its companion, then saved under a new name.
  Book read;
  // One string goes through all four calls below: the book calls take its address and the
  // companion calls its value, so each companion call has to follow the book call it belongs to.
  std::string sha256;
  ASSERT_TRUE(readBookFile(read, book, FileReading::Copied, &sha256));
  CompanionSession session;
  // Here and for writeCompanion false is the good result, the opposite of readBookFile and
  // writeBookFile.
  EXPECT_FALSE(readCompanion(session, read, book, sha256, changeStampNow()));
  const std::string renamed = folder.file("uusi/kassa-2026.tvk");
  fs::create_directory(folder.file("uusi"));
  ASSERT_TRUE(
      writeBookFile(read, renamed, BookFileContent::WholeBook, Durability::Synced, 0666, &sha256));
  EXPECT_FALSE(writeCompanion(session, read, renamed, sha256, changeStampNow()));

  const auto result = run({"--attachments", renamed});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("2\t10.01.2026\tTalvi\tlasku.pdf\t" + sha256Hex("%PDF-1.4 lasku") +
                               "\tok\n"),
            std::string::npos)
      << result.output;
  // True only when both paths lead to the same file on disk, as with a hard link; a copy with
  // equal content would fail.
  EXPECT_TRUE(fs::equivalent(
      documentFilePath(folder.file("uusi/kassa-2026.tositteet"), sha256Hex("%PDF-1.4 lasku")),
      documentFilePath(folder.file("kassa.tositteet"), sha256Hex("%PDF-1.4 lasku"))));

  const std::string next = folder.file("seuraava.tvk");
  const auto closed = run({"--next-period", book, "--result-account", "2000", "--output", next});
  ASSERT_EQ(closed.exitCode, 0) << closed.output << closed.errors;
  const auto nextDocuments = run({"--attachments", next});
  ASSERT_EQ(nextDocuments.exitCode, 0) << nextDocuments.errors;
  // Just the heading: the attachment of the closed period is not carried over, and no document
  // folder is made for the new book.
  EXPECT_EQ(nextDocuments.output, "kuitti\tpäivämäärä\tselite\ttosite\tsha256\ttila\n");
  EXPECT_FALSE(fs::exists(folder.file("seuraava.tositteet")));
}

}  // namespace
}  // namespace tilivakka
