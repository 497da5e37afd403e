/*
 * Checks what happens to a file attached to a receipt: copying it out, detaching it, linking it
 * again and deleting it. The fixture opens and saves a book, attaches one document to receipt 1
 * and keeps its description, whose id and path the tests then pass to the procedure. File dialogs
 * and message boxes are answered from queues, so an answer is set before the call that needs it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/menus/file_commands.h"
#include "app/shared/book_companion.h"
#include "file/path_names.h"
#include "model/windows1252.h"
#include "resources/resources.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::MessageAnswer;

constexpr const char* kBookBytes =
    "Kerho\r\n1.1.2026\r\n31.12.2026\r\n2\r\n1000 2 10000 0 0 0 Kassa\r\n"
    "3000 0 0 0 0 0 Jäsenmaksut\r\n"
    "1\r\n 1 1 23585 1 Maksu A\r\n1 1000 2500 0\r\n2 3000 0 2500\r\n#\r\n";

// A saved book whose one receipt has a document.
class ReceiptDocumentsMenu : public testing::ShellTest {
 protected:
  ReceiptDocumentsMenu() {
    Shell shell = procedure.shell();
    openBookFile(shell, bookPath);
    // Marked changed before the save, so that the save has something to write.
    markChanged(book());
    choose(ids::kCommandSave);
    procedure.attachDocuments(1, {folder.write("lasku.pdf", "%PDF-1.4 lasku")});
    const std::vector<ShownDocument> shown = procedure.documentsOf(1);
    // Not an ASSERT, which cannot be used in a constructor; the test below the check keeps front()
    // off an empty vector.
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty()) document = shown.front();
  }
  std::string bookPath = folder.write("kassa.tvk", utf8ToWindows1252Lossy(kBookBytes));
  ShownDocument document;
};

TEST_F(ReceiptDocumentsMenu, SaveCopyWritesTheDocumentWhereTheUserChoseAndNeverOverTheBook) {
  // Read before the copies, to compare with the book after the refused attempt to write over it.
  const std::string bookBytes = testing::TemporaryFolder::read(bookPath);
  const std::string copy = folder.file("kopio.pdf");
  platform.answerFileDialog(copy);
  procedure.saveDocumentCopy(document);
  EXPECT_EQ(testing::TemporaryFolder::read(copy), "%PDF-1.4 lasku");
  // Compares the part after the last separator, the proposed name without its folder.
  EXPECT_EQ(platform.fileDialogSettings().back().proposedPath.substr(
                platform.fileDialogSettings().back().proposedPath.rfind(kFolderSeparator) + 1),
            "lasku.pdf");

  // A name taken is asked about first; No leaves it.
  folder.write("vanha.pdf", "vanha");
  platform.answerFileDialog(folder.file("vanha.pdf"));
  ui.script.answer(MessageAnswer::No);
  procedure.saveDocumentCopy(document);
  EXPECT_EQ(testing::TemporaryFolder::read(folder.file("vanha.pdf")), "vanha");

  const std::size_t before = ui.script.messages().size();
  platform.answerFileDialog(bookPath);
  procedure.saveDocumentCopy(document);
  // Exactly one message: the book's own file is refused outright, without the question about a
  // name already taken.
  ASSERT_EQ(ui.script.messages().size(), before + 1);
  EXPECT_EQ(lastMessage().text,
            "Kopiota ei voi tallettaa kirjanpidon omaan tiedostoon.\nValitse toinen nimi.");
  EXPECT_EQ(testing::TemporaryFolder::read(bookPath), bookBytes);

  // The stored file itself is refused too, with the reason.
  platform.answerFileDialog(document.path);
  // Here the file exists, so the question comes first, and Yes is needed to get as far as the
  // refusal.
  ui.script.answer(MessageAnswer::Yes);
  procedure.saveDocumentCopy(document);
  EXPECT_EQ(lastMessage().text, "Kopiota ei voi tallentaa tositekansioon."_w);
}

TEST_F(ReceiptDocumentsMenu, ALooseDocumentIsLinkedAgainOrItsFileDeletedOnlyAfterYes) {
  // Detaching cuts the tie to the receipt but leaves the file and the id, which is why the same id
  // can be linked and detached again below.
  procedure.detachDocument(1, document.id);
  ASSERT_EQ(procedure.looseDocumentsOfBook().size(), 1u);
  procedure.linkLooseDocument(1, document.id);
  EXPECT_TRUE(procedure.looseDocumentsOfBook().empty());
  EXPECT_EQ(procedure.documentsOf(1).size(), 1u);

  procedure.detachDocument(1, document.id);
  ui.script.answer(MessageAnswer::No);
  procedure.removeLooseDocument(document);
  EXPECT_EQ(procedure.looseDocumentsOfBook().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(document.path));
  ui.script.answer(MessageAnswer::Yes);
  procedure.removeLooseDocument(document);
  EXPECT_TRUE(procedure.looseDocumentsOfBook().empty());
  EXPECT_FALSE(std::filesystem::exists(document.path));
  // The deletion also leaves its mark as the last entry of the companion's log.
  EXPECT_EQ(state.companion.contents.log.back().kind, ChangeKind::DocumentRemoved);
}

}  // namespace
}  // namespace tilivakka
