/*
 * Drives the file menu's commands through the shell and checks what they leave in the book, in the
 * window's title, in the messages and on disk. A test scripts the answers to message boxes and
 * file dialogs first, then chooses the command, since the command asks while it runs. The thread
 * through the tests is that the book's path, title and unsaved mark change only once a read or a
 * save has succeeded. The later tests cover links, permissions and the backups made of replaced
 * files, and the last one the order in which a start folder is picked.
 */
#include "app/menus/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "file/backups.h"
#include "file/path_names.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/other_user.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::MessageAnswer;
using platform::MessageIcon;
using testing::addAccount;
using testing::addReceipt;
using testing::ansi;
using testing::TemporaryFolder;

// A whole book file with one account and one receipt: each "1" on its own line is the count of
// what follows it. Tests compare a file with these bytes to show that it was left untouched.
constexpr const char* kBookBytes =
    "Kerho\r\n1.1.2026\r\n31.12.2026\r\n1\r\n1000 2 100 0 0 0 Kassa\r\n"
    "1\r\n 1 1 8239 1 Kuitti\r\n1 1000 1 0\r\n#\r\n";

class FileCommands : public testing::ShellTest {
 protected:
  // A book with an account and a receipt, changed since it was last saved.
  void makeChangedBook() {
    addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
    addReceipt(book(), {{1000, 1, 0}}, "Kuitti");
    // This mark is what makes New and Open ask before they drop the book, so a test that sets it
    // must also script an answer for those commands.
    book().modified = true;
  }
  // Writes the same bytes on each call and returns the path; the file is only on disk until a test
  // opens it.
  std::string existingBook(const std::string& name = "vanha.tvk") {
    return folder.write(name, kBookBytes);
  }
};

TEST_F(FileCommands, NewAsksFirstAndCancelKeepsTheChanges) {
  makeChangedBook();
  // Cancel answers the question about unsaved changes and ends the command. Ok, further down,
  // means going on without saving.
  ui.script.answer(MessageAnswer::Cancel);
  choose(ids::kCommandNewBook);
  EXPECT_EQ(book().accountCount(), 1);
  EXPECT_TRUE(book().modified);

  ui.script.answer(MessageAnswer::Ok);
  choose(ids::kCommandNewBook);
  EXPECT_EQ(book().accountCount(), 0);
  EXPECT_FALSE(book().modified);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  UUSI");
}

TEST_F(FileCommands, OpenReadsTheChosenBookAndNamesTheWindowAfterIt) {
  const std::string path = existingBook("kassa.tvk");
  platform.answerFileDialog(path);
  choose(ids::kCommandOpenBook);
  EXPECT_EQ(book().accountCount(), 1);
  EXPECT_EQ(book().filePath, path);
  EXPECT_EQ(book().fileTitle, "kassa.tvk");
  EXPECT_FALSE(book().untitled);
  // Reading a book does not calculate its balances; that is left to a command of its own.
  EXPECT_FALSE(book().balancesCalculated);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kassa.tvk");
  // The log holds "open" and the start folder; for a save dialog the proposed path follows as a
  // third part.
  EXPECT_EQ(platform.fileDialogsShown(),
            std::vector<std::string>{"open " + folder.path().string()});

  // A cancelled open leaves the book as it was, its unsaved changes too.
  addAccount(book(), 2000, AccountType::Capital, "Pääoma");
  book().modified = true;
  ui.script.answer(MessageAnswer::Ok);
  // No path stands for a cancelled dialog. The question about unsaved changes has been answered
  // with Ok by then, so the book may be dropped only after a file has been chosen and read, not at
  // the answer.
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandOpenBook);
  EXPECT_EQ(book().accountCount(), 2);
  EXPECT_TRUE(book().modified);
  EXPECT_EQ(book().filePath, path);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kassa.tvk");
}

TEST_F(FileCommands, AFileThatCannotBeReadLeavesTheBookAsItWas) {
  makeChangedBook();
  // The count promises five accounts and the file ends there, so reading fails after the first
  // lines have been accepted. The open book must still have its own account and receipt
  // afterwards.
  const std::string path = folder.write("rikki.tvk", "Kerho\r\n1\r\n2\r\n5\r\n");
  ui.script.answer(MessageAnswer::Ok);
  platform.answerFileDialog(path);
  choose(ids::kCommandOpenBook);
  // The order matters: the question about unsaved changes comes before the file dialog, the
  // failure after it.
  EXPECT_EQ(messageTexts(),
            (std::vector<std::string>{"Et ole tallettanut muutoksia!!!\nJatketaanko tallettamatta?",
                                      "Tiedoston lukeminen epäonnistui!!!"}));
  EXPECT_EQ(lastMessage().caption, path);
  EXPECT_EQ(lastMessage().icon, MessageIcon::Stop);
  EXPECT_EQ(book().accountCount(), 1);
  EXPECT_EQ(book().receiptCount(), 1);
  EXPECT_TRUE(book().modified);
  EXPECT_TRUE(book().untitled);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  UUSI");
}

TEST_F(FileCommands, TheFirstSaveOfANewBookStartsInTheDocumentsWithANameOfItsOwn) {
  const std::string documents = folder.file("Asiakirjat");
  std::filesystem::create_directory(documents);
  // With no book folder known yet, the first save starts in the documents folder.
  state.documentsFolder = documents;
  makeChangedBook();
  // The book keeps its texts in Windows-1252. The proposed file name folds the ä to a and adds the
  // period's one year.
  book().info.associationName = ansi("Kylän Kyläyhdistys ry");
  book().info.periodStart = "1.1.2026";
  book().info.periodEnd = "31.12.2026";
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandSave);
  EXPECT_EQ(
      platform.fileDialogsShown().back(),
      "save " + documents + " " + documents + kFolderSeparator + "kylan-kylayhdistys-ry-2026.tvk");
  // Once a book has come from a folder, its folder is where books are.
  state.lastBookFolder = folder.path().string();
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(platform.fileDialogsShown().back(),
            "save " + folder.path().string() + " " + folder.file("kylan-kylayhdistys-ry-2026.tvk"));
}

TEST_F(FileCommands, SavingANewBookAsksForANameAndLaterSavesWithoutAsking) {
  makeChangedBook();
  const std::string path = folder.file("kassa.tvk");
  platform.answerFileDialog(path);
  choose(ids::kCommandSave);
  // The expected bytes are formatted from the book in memory, so this shows that file and book
  // agree, not that the layout itself is right.
  EXPECT_EQ(TemporaryFolder::read(path), formatBookFile(book(), BookFileContent::WholeBook));
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kassa.tvk");
  EXPECT_FALSE(book().modified);
  EXPECT_FALSE(book().untitled);

  addAccount(book(), 2000, AccountType::Capital, "Pääoma");
  book().modified = true;
  choose(ids::kCommandSave);  // no file dialog this time
  EXPECT_FALSE(book().modified);
  EXPECT_EQ(TemporaryFolder::read(path), formatBookFile(book(), BookFileContent::WholeBook));
  // Counted over the whole test: the one dialog belongs to the first save, and the second went
  // straight to the book's path.
  EXPECT_EQ(platform.fileDialogsShown().size(), 1u);
}

TEST_F(FileCommands, SaveAsOntoAnExistingFileAsksBeforeReplacingIt) {
  makeChangedBook();
  const std::string old = existingBook();
  platform.answerFileDialog(old);
  // No must leave three things alone: the old file's bytes, the book's untitled state and its
  // unsaved mark. The same choice answered with Yes replaces the file and makes it the book's own.
  ui.script.answer(MessageAnswer::No);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(messageTexts().back(),
            "Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?");
  EXPECT_EQ(lastMessage().caption, old);
  EXPECT_EQ(TemporaryFolder::read(old), kBookBytes);
  EXPECT_TRUE(book().untitled);
  EXPECT_TRUE(book().modified);

  platform.answerFileDialog(old);
  ui.script.answer(MessageAnswer::Yes);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(TemporaryFolder::read(old), formatBookFile(book(), BookFileContent::WholeBook));
  EXPECT_EQ(book().filePath, old);
  EXPECT_FALSE(book().modified);
}

// A titled book proposes its present path in its present folder, where an untitled one has a name
// made from the association and the years.
TEST_F(FileCommands, SaveAsOfATitledBookProposesItsFile) {
  const std::string path = existingBook("kassa.tvk");
  platform.answerFileDialog(path);
  choose(ids::kCommandOpenBook);
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(platform.fileDialogsShown().back(), "save " + folder.path().string() + " " + path);
}

TEST_F(FileCommands, AFailedSaveKeepsTheUnsavedMarkAndTheFileName) {
  makeChangedBook();
  // The folder "puuttuu" does not exist and the save does not create it, so the write fails. The
  // chosen path must not be adopted before the write succeeds, or the next save would go to a file
  // that was never made.
  const std::string path = folder.file("puuttuu/kassa.tvk");
  platform.answerFileDialog(path);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{"Tiedoston tallettaminen epäonnistui!!!"});
  EXPECT_EQ(lastMessage().caption, path);
  EXPECT_TRUE(book().modified);
  EXPECT_TRUE(book().untitled);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  UUSI");
  // The last thing drawn is the note about unsaved changes, so the window still shows the mark
  // after the failure.
  EXPECT_EQ(window->paint().back(), "textout 30 250 (Muutokset tallettamatta)");
}

// The chart leaves the receipts out. If the book took the chart's path or lost its unsaved mark
// here, the receipts could be dropped later without a question.
TEST_F(FileCommands, AChartSavedFromABookWithReceiptsIsACopy) {
  const std::string path = existingBook("kassa.tvk");
  platform.answerFileDialog(path);
  choose(ids::kCommandOpenBook);
  book().modified = true;

  const std::string chart = folder.file("tilikartta.tvk");
  platform.answerFileDialog(chart);
  choose(ids::kCommandSaveChart);
  EXPECT_EQ(TemporaryFolder::read(chart), formatBookFile(book(), BookFileContent::ChartOfAccounts));
  EXPECT_EQ(book().filePath, path);
  EXPECT_EQ(book().fileTitle, "kassa.tvk");
  EXPECT_TRUE(book().modified);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kassa.tvk");
}

// Without receipts the chart leaves no receipt behind, so the saved file may become the book's own
// and the mark is cleared. The receipt count alone separates this case from the copy above.
TEST_F(FileCommands, AChartSavedFromABookWithoutReceiptsBecomesItsFile) {
  addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
  book().modified = true;
  const std::string chart = folder.file("tilikartta.tvk");
  platform.answerFileDialog(chart);
  choose(ids::kCommandSaveChart);
  EXPECT_EQ(book().filePath, chart);
  EXPECT_FALSE(book().modified);
  EXPECT_FALSE(book().untitled);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  tilikartta.tvk");
}

TEST_F(FileCommands, TheFileDialogsStartWhereTheLastBookWas) {
  testing::TemporaryFolder other;
  const std::string path = other.write("kassa.tvk", kBookBytes);
  Shell shell = procedure.shell();
  // Opened directly, with no dialog: the folder is remembered from the path of the opened book,
  // not from what a dialog returned.
  openBookFile(shell, path);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kassa.tvk");
  platform.answerFileDialog(std::nullopt);
  ui.script.answer(MessageAnswer::Ok);
  book().modified = true;
  choose(ids::kCommandOpenBook);
  EXPECT_EQ(platform.fileDialogsShown().back(), "open " + other.path().string());
}

TEST_F(FileCommands, TheChartOfABookWithReceiptsIsProposedBesideItAndNeverWrittenOverIt) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const std::string path = existingBook("kassa.tvk");
  const std::string link = folder.file("linkki.tvk");
  const std::string otherName = folder.file("toinen-nimi.tvk");
  std::filesystem::create_symlink(path, link);
  // A hard link is a second name with no link to follow, so neither comparing paths nor resolving
  // them would show that it is the book. The check has to compare the files themselves.
  std::filesystem::create_hard_link(path, otherName);
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  book().modified = true;

  // The book's own file, by its name, through a link and by another of its names.
  for (const std::string& chosen : {path, link, otherName}) {
    platform.answerFileDialog(chosen);
    choose(ids::kCommandSaveChart);
    EXPECT_EQ(platform.fileDialogsShown().back(),
              "save " + folder.path().string() + " " + folder.file("kassa-tilikartta.tvk"));
    EXPECT_EQ(messageTexts().back(),
              "Tilikarttaa ei voi tallettaa kirjanpidon omaan tiedostoon,\n"
              "koska kuitit jäisivät siitä pois. Valitse toinen nimi.")
        << chosen;
    EXPECT_EQ(lastMessage().caption, chosen);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Stop);
    // The refusal must come before the file is opened for writing, since opening it could already
    // empty it. The book's path and mark stay as they were too.
    EXPECT_EQ(TemporaryFolder::read(path), kBookBytes) << chosen;
    EXPECT_TRUE(book().modified);
    EXPECT_EQ(book().filePath, path);
  }
}

TEST_F(FileCommands, SavingABookOpenedThroughALinkWritesTheFileItNames) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  testing::TemporaryFolder elsewhere;
  const std::string real = elsewhere.write("oikea.tvk", kBookBytes);
  const std::string link = folder.file("linkki.tvk");
  std::filesystem::create_symlink(real, link);
  Shell shell = procedure.shell();
  openBookFile(shell, link);
  addAccount(book(), 2000, AccountType::Capital, "Pääoma");
  book().modified = true;
  choose(ids::kCommandSave);
  // Renaming a new file over the given path would replace the link with an ordinary file and leave
  // the real book old. The save has to follow the link first.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TemporaryFolder::read(real), formatBookFile(book(), BookFileContent::WholeBook));
  EXPECT_FALSE(book().modified);
}

TEST_F(FileCommands, SaveAsOntoADanglingLinkAsksAndThenCreatesTheFileItNames) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  makeChangedBook();
  const std::string link = folder.file("linkki.tvk");
  // The target is relative, so it is looked up in the link's own folder, and it does not exist. A
  // plain existence test follows the link and answers no; the question is still expected, so the
  // link itself has to count as an existing file.
  std::filesystem::create_symlink("puuttuva.tvk", link);
  platform.answerFileDialog(link);
  ui.script.answer(MessageAnswer::Yes);
  choose(ids::kCommandSaveAs);
  EXPECT_EQ(messageTexts().back(),
            "Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TemporaryFolder::read(folder.file("puuttuva.tvk")),
            formatBookFile(book(), BookFileContent::WholeBook));
}

// Run as a user without privileges: root may write any file.
TEST_F(FileCommands, SavingOverAReadOnlyFileFailsAndKeepsTheUnsavedMark) {
  const std::string path = existingBook("kassa.tvk");
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  addAccount(book(), 2000, AccountType::Capital, "Pääoma");
  book().modified = true;
  // The folder is opened to everyone so that the refusal comes from the file's own mode. In a
  // writable folder a new file could be renamed over a read-only one, and the save must not get
  // round the mode that way.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

  // The checks run as another user and come back as one number, each failed check setting its own
  // bit: 5 means that the messages (1) and the unsaved mark (4) were wrong. No value means that
  // the user could not be changed, and the test is skipped.
  const auto failures = testing::runAsNormalUser([&] {
    int failed = 0;
    choose(ids::kCommandSave);  // "Talleta"
    platform.answerFileDialog(path);
    ui.script.answer(MessageAnswer::Yes);
    choose(ids::kCommandSaveAs);  // "Talleta nimellä..." over it
    // Save gives the first message alone. Save As gives the other two: the question about
    // replacing, answered with Yes, and then the failure.
    if (messageTexts() != std::vector<std::string>{"Tiedoston tallettaminen epäonnistui!!!",
                                                   "Tiedosto on jo olemassa!!!\nKorvataanko "
                                                   "vanha tiedosto uudella?",
                                                   "Tiedoston tallettaminen epäonnistui!!!"}) {
      failed |= 1;
    }
    if (lastMessage().caption != path) failed |= 2;
    if (!book().modified) failed |= 4;
    if (TemporaryFolder::read(path) != kBookBytes) failed |= 8;
    // One entry means that the failed saves left no temporary file beside the book.
    if (std::distance(std::filesystem::directory_iterator(folder.path()), {}) != 1) failed |= 16;
    return failed;
  });
  if (!failures) GTEST_SKIP() << "cannot run as a user without privileges here";
  EXPECT_EQ(*failures, 0) << "1 messages, 2 caption, 4 unsaved mark, 8 file, 16 other files";
}

TEST_F(FileCommands, EverySaveThatReplacesABookKeepsTheReplacedVersion) {
  const std::string path = existingBook("kassa.tvk");
  state.backupFolder = folder.file("varmuuskopiot");
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  addAccount(book(), 2000, AccountType::Capital, "Pääoma");
  book().modified = true;
  choose(ids::kCommandSave);
  const auto kept = backupsOf(path, state.backupFolder);
  ASSERT_EQ(kept.size(), 1u);
  // The backup holds the bytes from before the save, so the copy has to be made before the file is
  // replaced. The names listed are relative to the backup folder.
  EXPECT_EQ(TemporaryFolder::read(state.backupFolder + "/" + kept[0]), kBookBytes);

  // A backup that cannot be made never stops the save, and is told once, after the save.
  state.backupFolder = folder.write("este", "") + "/varmuuskopiot";
  for (const std::int16_t account : {3000, 4000}) {
    addAccount(book(), account, AccountType::Income, "Tulot");
    book().modified = true;
    choose(ids::kCommandSave);
    EXPECT_FALSE(book().modified);
    EXPECT_EQ(TemporaryFolder::read(path), formatBookFile(book(), BookFileContent::WholeBook));
  }
  // The list covers the whole test: the first save, whose backup worked, gave no message, and the
  // two failed backups gave one between them.
  EXPECT_EQ(messageTexts(), std::vector<std::string>{"Varmuuskopiota ei voi kirjoittaa kansioon " +
                                                     state.backupFolder + "."});
}

TEST_F(FileCommands, ABackupFolderThatOthersMayReadIsToldOnce) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  const std::string path = existingBook("kassa.tvk");
  state.backupFolder = folder.file("varmuuskopiot");
  std::filesystem::create_directory(state.backupFolder);
  std::filesystem::permissions(state.backupFolder, std::filesystem::perms::owner_all |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  for (int save = 0; save < 2; ++save) {
    book().modified = true;
    choose(ids::kCommandSave);
  }
  // The two saves follow each other at once, yet both replaced versions are kept, so their backups
  // must not share a name.
  EXPECT_EQ(backupsOf(path, state.backupFolder).size(), 2u);
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Muut käyttäjät voivat lukea varmuuskopioiden kansiota " +
                                     state.backupFolder + "."});
}

TEST(FileDialogFolder, FallsBackToTheProgramFolderWhenWritableThenHome) {
  TILIVAKKA_NOT_YET_ON_WINDOWS("the folders come from HOME");
  ProgramState state;
  state.programDirectory = "/nonexistent/tilivakka";  // nobody may write there
  // Without HOME the comparison below would be made with a null pointer.
  ASSERT_NE(std::getenv("HOME"), nullptr);
  EXPECT_EQ(fileDialogFolder(state), std::getenv("HOME"));
  testing::TemporaryFolder writable;
  state.programDirectory = writable.path().string();
  EXPECT_EQ(fileDialogFolder(state), writable.path().string());
  // A folder that a book came from goes ahead of the program folder, even though that one is
  // writable, and it is taken here without being created.
  state.lastBookFolder = "/srv/kirjat";
  EXPECT_EQ(fileDialogFolder(state), "/srv/kirjat");
}

}  // namespace
}  // namespace tilivakka
