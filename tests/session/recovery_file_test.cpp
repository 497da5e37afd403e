/*
 * Exercises the copy of an unsaved book that is kept in a state folder for the next start. Most
 * tests drive the program's commands and scripted dialogs through a fixture whose shared state
 * points at its own recovery object. The last two call that object directly: follow() takes a
 * book, flush() precedes each look at the disk, and leftOver() and recover() play the next start.
 * A second object on the same folder stands for another run, and one that goes out of scope
 * without remove() stands for a run that crashed.
 */
#include "session/recovery_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "receipts/receipt_dialog.h"
#include "resources/resources.h"
#include "session/record_picker.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::addAccount;
using testing::addReceipt;
using testing::TemporaryFolder;

// The counts match the rows after them: 2 accounts, then 1 receipt with two lines that balance,
// debit 1 on 1000 and credit 1 on 3000. That receipt lands in slot 1, which is why the tests read
// receipts[1].
constexpr const char* kBookBytes =
    "Kerho\r\n1.1.2026\r\n31.12.2026\r\n2\r\n1000 2 100 0 0 0 Kassa\r\n"
    "3000 0 0 0 0 0 Tulot\r\n1\r\n 1 1 8239 1 Kuitti\r\n1 1000 1 0\r\n2 3000 0 1\r\n#\r\n";

class RecoveryCopy : public testing::ShellTest {
 protected:
  RecoveryCopy() { state.recovery = &recovery; }

  // The copy as the next start would read it, once written; nullopt when there is none.
  std::optional<Book> copy() {
    // Without the flush, a write still pending would look like a missing copy.
    recovery.flush();
    Book read;
    // A copy that exists but does not read as a book gives nullopt too.
    if (!readBookFile(read, recovery.bookPath())) return std::nullopt;
    return read;
  }
  std::string owner() {
    recovery.flush();
    return TemporaryFolder::read(recovery.ownerPath());
  }
  bool present() {
    recovery.flush();
    return std::filesystem::exists(recovery.bookPath());
  }

  // Opens the file by path, without the open command and its file dialog, and returns the path for
  // comparison with owner().
  std::string openExisting() {
    const std::string path = folder.write("kassa.tvk", kBookBytes);
    Shell shell = procedure.shell();
    openBookFile(shell, path);
    return path;
  }
  // The dialog's steps are registered before it is opened. whileOpen runs after OK and before
  // Close, so a copy it sees comes from storing the receipt, not from the keepRecoveryCopy() call
  // at the end.
  void changeReceipt(const char* text, const std::function<void(DialogDriver&)>& whileOpen) {
    platform.expectDialog(ids::kReceiptDialog, [&](DialogDriver& d) {
      d.type(ids::kReceiptText, text);
      d.click(ids::kReceiptOk);
      whileOpen(d);
      d.click(ids::kReceiptClose);
    });
    Shell shell = procedure.shell();
    openReceiptDialog(shell, EditorMode::Browse, 1);
    shell.keepRecoveryCopy();  // as the main window does after every command
  }

  // Declared before recovery, because members are built in this order and destroyed in reverse:
  // the folder is there first and outlasts the object that writes into it.
  TemporaryFolder stateFolder;
  RecoveryFile recovery{stateFolder.file("tila/tilivakka")};
  testing::DecimalSeparatorScope comma{','};
};

TEST_F(RecoveryCopy, AStoredReceiptIsInTheCopyWhileTheDialogIsStillOpen) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  const std::string path = openExisting();
  // Opening alone makes no copy; only a change does.
  EXPECT_FALSE(present());
  changeReceipt("Korjattu", [&](DialogDriver&) {
    const auto read = copy();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->receipts[1].text, "Korjattu");
    EXPECT_EQ(owner(), path);
  });
  // Under the mask of the nine permission bits the mode must be exactly 0700, so no other user can
  // enter the folder.
  EXPECT_EQ(std::filesystem::status(stateFolder.file("tila/tilivakka")).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// The cases run in turn on one window and one recovery object, so each also shows that a new copy
// appears after the previous one was removed.
TEST_F(RecoveryCopy, SavingStartingAnotherBookOrEndingTheRunRemovesTheCopy) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Talleta", [this] { choose(ids::kCommandSave); }},
      {"Uusi",
       [this] {
         // The book has unsaved changes by now, so the answer to the question about them is
         // scripted before the command that asks it.
         ui.script.answer(MessageAnswer::Ok);
         choose(ids::kCommandNewBook);
       }},
      {"Hae levyltä",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         platform.answerFileDialog(folder.write("toinen.tvk", kBookBytes));
         choose(ids::kCommandOpenBook);
       }},
      {"Lopeta",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         choose(ids::kCommandQuit);
       }},
  };
  for (const Case& c : cases) {
    // The new-book case leaves an untitled book without the sample receipt, so the sample is
    // opened again; after the save and open cases the current book still has one.
    if (book().untitled) openExisting();
    // The case's name doubles as the receipt text, so each round stores a text that differs from
    // the one before.
    changeReceipt(c.what, [](DialogDriver&) {});
    ASSERT_TRUE(present()) << c.what;
    c.act();
    EXPECT_FALSE(present()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(recovery.ownerPath())) << c.what;
  }
}

// The replacement stops at a different stage in each case: at the question, at the file dialog, or
// when the chosen file turns out to be no book.
TEST_F(RecoveryCopy, NothingIsDroppedUntilAnotherBookIsInPlace) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Hae levyltä, Peruuta in the dialog",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         platform.answerFileDialog(std::nullopt);
         choose(ids::kCommandOpenBook);
       }},
      {"Hae levyltä, a file that is no book",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         // The file breaks off after two lines, where the valid sample goes on with its dates,
         // accounts and receipts.
         platform.answerFileDialog(folder.write("rikki.tvk", "Kerho\r\n1\r\n"));
         choose(ids::kCommandOpenBook);
       }},
      {"Uusi mallitilikartasta..., Peruuta in the dialog",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         platform.answerFileDialog(std::nullopt);
         choose(ids::kCommandNewFromTemplate);
       }},
      {"a later start's book, Peruuta",
       [this] {
         ui.script.answer(MessageAnswer::Cancel);
         procedure.startedAgain(folder.write("toinen.tvk", kBookBytes));
         // The later start's request is acted on when the posted commands run, so the answer is
         // scripted before this.
         window->runPostedCommands();
       }},
      {"a later start's book that is no book",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         procedure.startedAgain(folder.write("rikki.tvk", "Kerho\r\n1\r\n"));
         window->runPostedCommands();
       }},
  };
  const std::string path = openExisting();
  // Changed once, before the loop: the same edit and its copy must survive all the cases in
  // succession.
  changeReceipt("Korjattu", [](DialogDriver&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_TRUE(book().modified);
    EXPECT_EQ(book().filePath, path);
    EXPECT_EQ(book().receipts[1].text, "Korjattu");
    EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kassa.tvk");
    const auto kept = copy();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->receipts[1].text, "Korjattu");
  }
}

TEST_F(RecoveryCopy, AnotherRunsCopyIsNeverOfferedWhileItRunsAndOnlyOnceItHasEnded) {
  const std::string path = openExisting();
  changeReceipt("Korjattu", [](DialogDriver&) {});
  ASSERT_TRUE(present());
  // A second window of the same user, where the program's single-instance lock was not had.
  {
    RecoveryFile secondRun(stateFolder.file("tila/tilivakka"));
    EXPECT_FALSE(secondRun.leftOver());
    Book other;
    addAccount(other, 1000, AccountType::Asset, "Kassa", 100);
    markChanged(other);
    secondRun.follow(other);
    secondRun.flush();
    // Each run has file names of its own, so two runs sharing the folder do not overwrite each
    // other.
    EXPECT_NE(secondRun.bookPath(), recovery.bookPath());
    EXPECT_TRUE(present());
    // Removes the second run's files only; the fixture's copy is read again below.
    secondRun.remove();
  }
  EXPECT_EQ(copy()->receipts[1].text, "Korjattu");

  // A run that has ended without removing its copy, as a kill leaves it, is found.
  {
    // There is no flush here, yet the copy is found below: the object's end completes the write
    // and leaves the file in place.
    RecoveryFile ended(stateFolder.file("tila/tilivakka"));
    ended.follow(book());
  }
  // A run killed after its save left its lock and owner's path but no copy: nothing to offer.
  const std::string killed = stateFolder.write("tila/tilivakka/palautus-zz99ZZ.lukko", "");
  const std::string killedOwner = stateFolder.write("tila/tilivakka/palautus-zz99ZZ.polku", path);
  RecoveryFile nextStart(stateFolder.file("tila/tilivakka"));
  std::vector<std::string> offered;
  while (nextStart.leftOver()) {
    offered.push_back(nextStart.leftOverPath());
    // Sets the found copy aside without deleting it, so that the next leftOver() moves on and the
    // loop ends.
    nextStart.keepLeftOver();
  }
  // This fixture's own run still runs: only the ended run's copy is offered.
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_NE(offered[0], recovery.bookPath());
  EXPECT_EQ(owner(), path);
  // The remains without a copy are cleared away, not merely passed over.
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_FALSE(std::filesystem::exists(killedOwner));
}

TEST_F(RecoveryCopy, AFailedSaveOrAChartCopyKeepsTheCopy) {
  const std::string path = openExisting();
  changeReceipt("Korjattu", [](DialogDriver&) {});
  // The folder puuttuu does not exist, so this save fails.
  platform.answerFileDialog(folder.file("puuttuu/kassa.tvk"));
  choose(ids::kCommandSaveAs);
  platform.answerFileDialog(folder.file("kartta.tvk"));
  // A chart file does not hold the receipts, so the changed receipt is still unsaved afterwards.
  choose(ids::kCommandSaveChart);
  // The one message belongs to the failed save; the chart copy adds none.
  ASSERT_EQ(messageTexts().size(), 1u);
  EXPECT_TRUE(book().modified);
  ASSERT_TRUE(copy().has_value());
  EXPECT_EQ(copy()->receipts[1].text, "Korjattu");
  // The owner is still the file the book came from, not the path that could not be written.
  EXPECT_EQ(owner(), path);
}

TEST_F(RecoveryCopy, ChangedGeneralInformationOfANewBookIsCopiedWithoutAnOwner) {
  platform.expectDialog(ids::kGeneralInfoDialog, [](DialogDriver& d) {
    d.type(ids::kInfoName, "Uusi kerho");
    d.click(ids::kInfoOk);
  });
  // The command itself leads to the copy here, while changeReceipt() opens its dialog directly and
  // must call keepRecoveryCopy().
  choose(ids::kCommandGeneralInfo);
  ASSERT_TRUE(copy().has_value());
  EXPECT_EQ(copy()->info.associationName, "Uusi kerho");
  EXPECT_EQ(owner(), "");
}

TEST_F(RecoveryCopy, AFolderThatCannotBeUsedStopsNothingAndIsToldOnceAfterASave) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const std::string blocked = stateFolder.write("tiedosto", "");
  const std::string shared = stateFolder.file("jaettu");
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms::all);
  const std::string link = stateFolder.file("linkki");
  std::filesystem::create_directory(stateFolder.file("oma"));
  std::filesystem::create_symlink(stateFolder.file("oma"), link);
  // A path below a regular file, a folder open to every user, and a symbolic link to a folder are
  // all refused.
  for (const std::string& unusable : {blocked + "/tilivakka", shared, link}) {
    SCOPED_TRACE(unusable);
    // Messages pile up over the rounds, so only those after this count belong to the present one.
    const std::size_t before = messageTexts().size();
    RecoveryFile unreachable(unusable);
    state.recovery = &unreachable;
    openExisting();
    changeReceipt("Korjattu", [](DialogDriver&) {});
    EXPECT_EQ(book().receipts[1].text, "Korjattu");
    // The failed copy is not reported at the change, only after a save.
    EXPECT_EQ(messageTexts().size(), before);
    for (int save = 0; save < 2; ++save) {
      // Set by hand so that the second save also has something to store; the two saves together
      // must give a single message.
      book().modified = true;
      choose(ids::kCommandSave);
    }
    EXPECT_FALSE(book().modified);
    std::vector<std::string> told = messageTexts();
    told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(told, std::vector<std::string>{"Varmuuskopiota ei voi kirjoittaa kansioon " +
                                             unusable + "."});
    EXPECT_FALSE(unreachable.leftOver());
    // The link's target stays empty, so nothing was written through the link.
    EXPECT_TRUE(std::filesystem::is_empty(stateFolder.file("oma")));
    // unreachable is destroyed at the end of this round, and the state must not keep its address.
    state.recovery = nullptr;
  }
}

TEST(RecoveryFile, RecoversTheBookAsItsRunHadIt) {
  TemporaryFolder folder;
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 100);
  addReceipt(book, {{1000, 1, 0}}, "Kuitti");
  // No such file is needed: the contents come from the copy, and the path is only carried along
  // with it.
  book.filePath = "/srv/kirjat/kassa.tvk";
  book.untitled = false;
  markChanged(book);
  {
    RecoveryFile earlierRun(folder.path().string());
    earlierRun.follow(book);
  }  // the run ends without removing its copy, as a crash would leave it

  RecoveryFile thisRun(folder.path().string());
  ASSERT_TRUE(thisRun.leftOver());
  Book recovered;
  ASSERT_TRUE(thisRun.recover(recovered));
  // Comparing the formatted files covers everything a book file holds. The path, title and flags
  // are not part of it and are checked one by one.
  EXPECT_EQ(formatBookFile(recovered, BookFileContent::WholeBook),
            formatBookFile(book, BookFileContent::WholeBook));
  EXPECT_EQ(recovered.filePath, "/srv/kirjat/kassa.tvk");
  EXPECT_EQ(recovered.fileTitle, "kassa.tvk");
  EXPECT_FALSE(recovered.untitled);
  // The recovered contents were never saved to the book's own file, so they count as unsaved.
  EXPECT_TRUE(recovered.modified);
  EXPECT_FALSE(recovered.balancesCalculated);
}

TEST(RecoveryFile, TheCompanionPartFollowsTheCopyAndGoesWithIt) {
  TemporaryFolder folder;
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 100);
  markChanged(book);
  // "(ei)" stands for a missing file, so that an empty file would not pass for one.
  const auto part = [](const RecoveryFile& run) {
    return std::filesystem::exists(run.companionPath()) ? TemporaryFolder::read(run.companionPath())
                                                        : std::string("(ei)");
  };
  std::string leftPart;
  {
    RecoveryFile earlierRun(folder.path().string());
    earlierRun.follow(book, "säännöt 1");
    earlierRun.flush();
    EXPECT_EQ(part(earlierRun), "säännöt 1");
    // The part alone changed (rules learnt with no receipt) is written too.
    earlierRun.follow(book, "säännöt 2");
    earlierRun.flush();
    EXPECT_EQ(part(earlierRun), "säännöt 2");
    markChanged(book);
    // An empty part removes the companion file instead of leaving an empty one.
    earlierRun.follow(book, "");
    earlierRun.flush();
    EXPECT_EQ(part(earlierRun), "(ei)");
    markChanged(book);
    earlierRun.follow(book, "säännöt 3");
    earlierRun.flush();
    // Kept because the path belongs to this run's object, which ends with the block, while later
    // runs check that very file.
    leftPart = earlierRun.companionPath();
  }
  {
    RecoveryFile thisRun(folder.path().string());
    ASSERT_TRUE(thisRun.leftOver());
    Book recovered;
    RecoveryFile::CompanionPart recoveredPart;
    ASSERT_TRUE(thisRun.recover(recovered, &recoveredPart));
    EXPECT_EQ(recoveredPart.bytes, "säännöt 3");
    EXPECT_FALSE(recoveredPart.unreadable);
    thisRun.remove();
    // Recovering and then removing must also clear the earlier run's part, not just files under
    // this run's names.
    EXPECT_FALSE(std::filesystem::exists(leftPart));

    // "Ei" at the question drops the part with the copy.
    thisRun.follow(recovered, "säännöt 4");
    thisRun.flush();
    leftPart = thisRun.companionPath();
  }
  RecoveryFile lastRun(folder.path().string());
  ASSERT_TRUE(lastRun.leftOver());
  lastRun.dropLeftOver();
  EXPECT_FALSE(std::filesystem::exists(leftPart));
}

}  // namespace
}  // namespace tilivakka
