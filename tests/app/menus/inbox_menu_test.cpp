#include "app/menus/inbox_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/menus/review_mode.h"
#include "app/shared/inbox_documents.h"
#include "model/windows1252.h"
#include "resources/resources.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;

constexpr const char* kBookBytes =
    "Kerho\r\n1.1.2026\r\n31.12.2026\r\n2\r\n1000 2 10000 0 0 0 Kassa\r\n"
    "3000 0 0 0 0 0 Jäsenmaksut\r\n"
    "1\r\n 1 1 23585 1 Maksu A\r\n1 1000 2500 0\r\n2 3000 0 2500\r\n#\r\n";

// A saved book, and the folder a phone drops its photos in, chosen as the inbox.
class InboxMenu : public testing::ShellTest {
 protected:
  InboxMenu() {
    Shell shell = procedure.shell();
    openBookFile(shell, bookPath);
    markChanged(book());
    choose(ids::kCommandSave);
    fs::create_directory(inboxFolder);
    platform.answerFileDialog(inboxFolder);
    procedure.chooseInboxFolder();
  }

  // The receipt dialog for a new receipt, filled as the user types it and accepted.
  void enterReceipt() {
    platform.expectDialog(ids::kReceiptDialog, [](DialogDriver& d) {
      d.type(ids::kReceiptText, "Kahvit");
      d.type(ids::kReceiptDate, "20.1.2026");
      d.type(ids::kReceiptLineAccount, "3000");
      d.type(ids::kReceiptLineDebit, "12,00");
      d.type(ids::kReceiptLineAccount + 1, "1000");
      d.type(ids::kReceiptLineCredit + 1, "12,00");
      d.click(ids::kReceiptOk);
    });
  }

  std::string bookPath = folder.write("kassa.tvk", utf8ToWindows1252Lossy(kBookBytes));
  std::string inboxFolder = folder.file("Puhelin");
  SettingsFile settings{folder.file("KOLMU.INI")};
};

TEST_F(InboxMenu, TheChosenFolderIsRememberedAndListed) {
  EXPECT_EQ(inboxFolderOf(settings), inboxFolder);
  folder.write("Puhelin/IMG_0001.jpg", "\xFF\xD8\xFF");
  fs::create_directory(folder.file("Puhelin/Kamera"));
  const ShownInbox shown = procedure.inbox();
  EXPECT_EQ(shown.folder, inboxFolder);
  ASSERT_EQ(shown.files.size(), 2u);
  EXPECT_EQ(shown.files[0].name, "IMG_0001.jpg");
  EXPECT_EQ(shown.files[0].note, "");
  EXPECT_EQ(shown.files[1].note, "ei tavallinen tiedosto");
  EXPECT_EQ(shown.foot, "2 tiedostoa");

  // Cancelled: the folder stays the one chosen before.
  platform.answerFileDialog(std::nullopt);
  procedure.chooseInboxFolder();
  EXPECT_EQ(inboxFolderOf(settings), inboxFolder);
  fs::remove_all(inboxFolder);
  EXPECT_EQ(windows1252ToUtf8(procedure.inbox().foot), "Kansiota ei voi lukea.");
}

TEST_F(InboxMenu, TheFirstAttachAsksWhetherToMoveAndTheAnswerHoldsFromThenOn) {
  const std::string first = folder.write("Puhelin/kuitti1.jpg", "\xFF\xD8\xFF yksi");
  const std::string second = folder.write("Puhelin/kuitti2.jpg", "\xFF\xD8\xFF kaksi");
  ui.script.answer(MessageAnswer::Yes);
  procedure.attachInboxFile(1, first);
  EXPECT_TRUE(windows1252ToUtf8(lastMessage().text)
                  .starts_with("Siirretäänkö liitetyt tiedostot pois saapuneiden kansiosta?\n"));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(procedure.inboxMoves(), true);

  // No second question; the choice changed in the window holds the same way.
  const std::size_t asked = ui.script.messages().size();
  procedure.setInboxMoves(false);
  procedure.attachInboxFile(1, second);
  EXPECT_EQ(ui.script.messages().size(), asked);
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(procedure.documentsOf(1).size(), 2u);

  // The copy left behind is known again by its name and size; another photo of that name is
  // not taken for it.
  folder.write("Puhelin/kuitti1.jpg", "\xFF\xD8\xFF toinen kuva");
  const ShownInbox shown = procedure.inbox();
  ASSERT_EQ(shown.files.size(), 2u);
  EXPECT_EQ(shown.files[0].attached, "");
  EXPECT_EQ(shown.files[1].attached, "liitetty kuittiin 1");
  EXPECT_EQ(shown.files[1].note, "");
}

// A new receipt gets the file with the next save, and the inbox is left alone until that save
// has committed the link: undone before it, the receipt takes nothing with it, and a receipt
// entered later in its place is not taken for it.
TEST_F(InboxMenu, ANewReceiptGetsTheFileWithTheNextSaveAndAnUndoneOneTakesNothing) {
  const std::string scanned = folder.write("Puhelin/lasku.pdf", "%PDF-1.4 lasku");

  // Cancelled: no receipt, no question.
  platform.expectDialog(ids::kReceiptDialog, [](DialogDriver& d) { d.click(ids::kReceiptCancel); });
  procedure.newReceiptFromInboxFile(scanned);
  const std::size_t before = ui.script.messages().size();
  window->runPostedCommands();
  EXPECT_EQ(ui.script.messages().size(), before);
  EXPECT_EQ(book().receiptCount(), 1);

  // "OK": the choice to move is asked as at any first attach, and no other question; the file
  // waits in the inbox, marked.
  enterReceipt();
  ui.script.answer(MessageAnswer::Yes);
  procedure.newReceiptFromInboxFile(scanned);
  window->runPostedCommands();
  ASSERT_EQ(book().receiptCount(), 2);
  EXPECT_EQ(ui.script.messages().size(), before + 1);
  EXPECT_EQ(procedure.inboxMoves(), true);
  EXPECT_TRUE(fs::exists(scanned));
  EXPECT_EQ(windows1252ToUtf8(procedure.inbox().files.at(0).attached),
            "liitetään kuittiin 2 talletettaessa");
  // The receipt list shows it waiting, from the bytes read, with nothing to open or remove.
  ASSERT_EQ(procedure.documentsOf(2).size(), 1u);
  const ShownDocument waiting = procedure.documentsOf(2)[0];
  EXPECT_EQ(waiting.id, 0);
  EXPECT_EQ(windows1252ToUtf8(waiting.state), "Liitetään talletettaessa");
  EXPECT_EQ(waiting.type, "application/pdf");
  EXPECT_EQ(procedure.documentBytes(waiting), "%PDF-1.4 lasku");
  EXPECT_TRUE(procedure.documentsOf(1).empty());
  EXPECT_EQ(procedure.documentCountsBySlot(), (std::vector<int>{0, 1}));

  // "Kumoa" before the save, then a receipt typed in its place (the same entry number): the
  // save links nothing and the file stays.
  choose(ids::kCommandUndo);
  EXPECT_EQ(book().receiptCount(), 1);
  EXPECT_EQ(procedure.inbox().files.at(0).attached, "");
  enterReceipt();
  choose(ids::kCommandNewReceipt);
  ASSERT_EQ(book().receiptCount(), 2);
  EXPECT_TRUE(procedure.documentsOf(2).empty());
  choose(ids::kCommandSave);
  EXPECT_FALSE(book().modified);
  EXPECT_TRUE(procedure.documentsOf(2).empty());
  EXPECT_TRUE(fs::exists(scanned));

  // Saved: the new receipt, and only it, has the document, and then the file left the inbox.
  enterReceipt();
  procedure.newReceiptFromInboxFile(scanned);
  window->runPostedCommands();
  ASSERT_EQ(book().receiptCount(), 3);
  EXPECT_TRUE(fs::exists(scanned));
  choose(ids::kCommandSave);
  EXPECT_FALSE(book().modified);
  ASSERT_EQ(procedure.documentsOf(3).size(), 1u);
  EXPECT_EQ(procedure.documentsOf(3)[0].name, "lasku.pdf");
  EXPECT_NE(procedure.documentsOf(3)[0].id, 0);
  EXPECT_TRUE(procedure.documentsOf(2).empty());
  EXPECT_FALSE(fs::exists(scanned));
  EXPECT_EQ(procedure.inbox().files.size(), 0u);
}

// The bytes are those read when the file was chosen; one written into since stays in the inbox
// and the user is told.
TEST_F(InboxMenu, AFileChangedBeforeTheSaveGivesItsBytesAsChosenAndStays) {
  const std::string scanned = folder.write("Puhelin/kuva.jpg", "\xFF\xD8\xFF ensin");
  procedure.setInboxMoves(true);
  enterReceipt();
  procedure.newReceiptFromInboxFile(scanned);
  window->runPostedCommands();
  ASSERT_EQ(book().receiptCount(), 2);
  folder.write("Puhelin/kuva.jpg", "\xFF\xD8\xFF sitten toinen");

  choose(ids::kCommandSave);
  ASSERT_EQ(procedure.documentsOf(2).size(), 1u);
  EXPECT_EQ(procedure.documentBytes(procedure.documentsOf(2)[0]), "\xFF\xD8\xFF ensin");
  EXPECT_TRUE(fs::exists(scanned));
  EXPECT_TRUE(windows1252ToUtf8(lastMessage().text)
                  .starts_with("Tosite on liitetty, mutta tiedosto on muuttunut"));
}

TEST_F(InboxMenu, AFileThatIsNoPlainFileOpensNoReceiptDialog) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const std::string link = folder.file("Puhelin/linkki.pdf");
  fs::create_symlink(bookPath, link);
  procedure.newReceiptFromInboxFile(link);
  window->runPostedCommands();
  EXPECT_EQ(windows1252ToUtf8(lastMessage().text), "Tiedostoa ei voi liittää: linkki, ei liitetä.");
  EXPECT_EQ(book().receiptCount(), 1);
}

TEST_F(InboxMenu, TheAuditorsLookRefusesEveryChangeFromTheInbox) {
  const std::string scanned = folder.write("Puhelin/lasku.pdf", "%PDF-1.4 lasku");
  state.review = true;
  procedure.attachInboxFile(1, scanned);
  EXPECT_EQ(lastMessage().text, kReviewRefusal);
  const std::size_t before = ui.script.messages().size();
  procedure.newReceiptFromInboxFile(scanned);
  window->runPostedCommands();
  EXPECT_EQ(ui.script.messages().size(), before + 1);
  EXPECT_EQ(lastMessage().text, kReviewRefusal);
  EXPECT_TRUE(fs::exists(scanned));
  EXPECT_TRUE(procedure.documentsOf(1).empty());
}

}  // namespace
}  // namespace tilivakka
