/*
 * Runs the whole window program against a scripted platform and checks what a start does: where
 * the window is placed, which book it opens, what it tells the user, and what it leaves on disk. A
 * test sets up files and scripted answers first, then gives the platform a session, a function
 * that acts on the main window while the program runs, and looks at titles, messages and files
 * afterwards. The recovery tests need a state folder, which the fixture leaves unset by default.
 * InstanceLock is tested here by itself.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/instance_lock.h"
#include "app/shared/settings_file.h"
#include "file/book_file.h"
#include "platform/script/script_platform.h"
#include "resources/resources.h"
#include "session/recovery_file.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using platform::MessageAnswer;
using platform::ScriptMainWindow;
using testing::TemporaryFolder;

// The platform is built on ui.script, so ui must be declared before it, as settingsPath must come
// after folder: members are initialised in the order of declaration.
class Startup : public ::testing::Test {
 protected:
  // Reads stateFolder at the time of the call, so a test that wants recovery copies sets it before
  // run().
  int run(const std::string& bookPath = "") {
    return runWindowProgram(platform,
                            {bookPath, settingsPath, folder.path().string(), stateFolder});
  }

  TemporaryFolder folder;
  std::string settingsPath = folder.file("config/KOLMU.INI");
  std::string stateFolder;  // none: no recovery copy, no backups
  testing::ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
};

TEST_F(Startup, AFirstRunOpensANewBookAt75And75AndWritesWhereTheWindowWent) {
  std::vector<std::string> seen;
  platform.setSession([&](ScriptMainWindow& window) {
    seen.push_back(window.title());
    EXPECT_EQ(window.spec().x, 75);
    EXPECT_EQ(window.spec().y, 75);
    EXPECT_EQ(window.spec().width, 630);
    EXPECT_EQ(window.spec().height, 350);
    EXPECT_EQ(window.spec().background, (platform::Rgb{255, 251, 240}));
    // Compares addresses, not contents: the window must be given the very table the resources
    // hold.
    EXPECT_EQ(window.spec().menu.data(), resources::mainMenu().data());
    window.move(200, 10, 36, 20);  // minimised: not recorded
    window.move(140, 60);
    // Minimised again after the real move: the position written at the end must still be 140, 60
    // and not 150, 30.
    window.move(150, 30, 36, 20);
    window.chooseMenuCommand(resources::kCommandQuit);
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"Tilivakka-ohjelma  -  UUSI"});
  EXPECT_EQ(TemporaryFolder::read(settingsPath), "[Tilivakka]\nX=140\nY=60\n");
}

TEST_F(Startup, TheSavedPositionPlacesTheWindowAndTheFirstShowingIsWrittenBack) {
  SettingsFile(settingsPath).write("Tilivakka", "X", "300");
  SettingsFile(settingsPath).write("Tilivakka", "Y", "200");
  int x = 0;
  // The session neither moves the window nor quits, so the file compared below holds the saved
  // position as it came back from the showing.
  platform.setSession([&](ScriptMainWindow& window) { x = window.spec().x; });
  run();
  EXPECT_EQ(x, 300);
  EXPECT_EQ(TemporaryFolder::read(settingsPath), "[Tilivakka]\nX=300\nY=200\n");
}

TEST_F(Startup, ASettingsFileThatCannotBeReadIsToldAndLeftAsItIs) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  // mkfifo does not create missing parent folders.
  std::filesystem::create_directories(folder.file("config"));
  ASSERT_EQ(::mkfifo(settingsPath.c_str(), 0600), 0);
  std::vector<std::string> seen;
  platform.setSession([&](ScriptMainWindow& window) {
    seen.push_back(window.title());
    EXPECT_EQ(window.spec().x, 75);
    // With an ordinary settings file this move would be written; here it must be dropped without
    // opening the FIFO.
    window.move(140, 60);
    window.chooseMenuCommand(resources::kCommandQuit);
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"Tilivakka-ohjelma  -  UUSI"});
  // Exactly one message for the run, although the program both reads its settings and has a new
  // position to write.
  EXPECT_EQ(ui.messageTexts(),
            std::vector<std::string>{"Asetustiedostoa ei voi lukea.\nOhjelma käyttää "
                                     "oletusasetuksia eikä kirjoita tiedostoon tällä kerralla."});
  EXPECT_EQ(ui.script.messages()[0].caption, settingsPath);
  EXPECT_TRUE(std::filesystem::is_fifo(settingsPath));
}

TEST_F(Startup, ABookOnTheCommandLineOpensAsAfterTheOpenDialog) {
  const std::string path =
      folder.write("kassa.tvk", "Kerho\r\nA\r\nL\r\n1\r\n1000 2 0 0 0 0 Kassa\r\n0\r\n");
  std::string title;
  platform.setSession([&](ScriptMainWindow& window) { title = window.title(); });
  runWindowProgram(platform, {path, settingsPath, folder.path().string(), ""});
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  kassa.tvk");

  const std::string broken = folder.write("rikki.tvk", "x");
  platform.setSession([&](ScriptMainWindow& window) { title = window.title(); });
  runWindowProgram(platform, {broken, settingsPath, folder.path().string(), ""});
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  UUSI");
  // ui gathers messages over both runs, so the single text also shows that opening the good book
  // said nothing.
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Tiedoston lukeminen epäonnistui!!!"});
  EXPECT_EQ(ui.script.messages().back().caption, broken);
}

// The recovery copies in the state folder, as a start would look for them.
std::vector<std::string> copiesIn(const std::string& stateFolder) {
  std::vector<std::string> names;
  // directory_iterator throws on a missing folder; here that simply means no copies.
  if (!std::filesystem::exists(stateFolder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(stateFolder)) {
    const std::string name = entry.path().filename().string();
    // Lock files share the prefix of the copies, so they are told apart by their ending.
    if (name.starts_with("palautus") && !name.ends_with(".lukko")) names.push_back(name);
  }
  // A directory is listed in no particular order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// What a run that crashed with unsaved changes leaves behind: the book of kassa.tvk with a
// receipt that never reached the file.
void leaveCopyOfACrashedRun(const std::string& stateFolder, const std::string& bookPath) {
  Book book;
  ASSERT_TRUE(parseBookFile(book,
                            "Kerho\r\nA\r\nL\r\n1\r\n1000 2 0 0 0 0 Kassa\r\n1\r\n"
                            " 1 1 8239 1 Kuitti\r\n1 1000 1 0\r\n#\r\n"));
  // The text was parsed from memory, so the book is told here which file it belongs to; the
  // recovery question shows that name as its caption.
  book.filePath = bookPath;
  book.untitled = false;
  markChanged(book);
  // The RecoveryFile is a temporary and is gone at the end of this statement, but the copy stays
  // on disk, as it does after a crash.
  RecoveryFile(stateFolder).follow(book);
}

TEST_F(Startup, ACopyLeftByACrashIsOfferedAndYesBringsItBackUnsavedUnderItsOwnName) {
  stateFolder = folder.file("tila");
  // The file on disk has no receipt, so the one found in it at the end can only have come from the
  // copy.
  const std::string book = folder.write("kassa.tvk", "Kerho\r\nA\r\nL\r\n0\r\n0\r\n");
  const std::string given = folder.write("muu.tvk", "Muu\r\nA\r\nL\r\n0\r\n0\r\n");
  leaveCopyOfACrashedRun(stateFolder, book);
  // Set before the run, because the question comes while the program starts: by the time the
  // session sees the window, the answer has already decided the book.
  ui.script.answer(MessageAnswer::Yes);
  std::string title;
  std::vector<std::string> summary;
  platform.setSession([&](ScriptMainWindow& window) {
    title = window.title();
    summary = window.paint();
    window.chooseMenuCommand(resources::kCommandSave);
  });
  // Another book is given on the command line, yet the recovered one is opened in its place.
  run(given);
  ASSERT_EQ(ui.script.messages().size(), 1u);
  const platform::ShownMessage& question = ui.script.messages()[0];
  EXPECT_EQ(ui.messageTexts()[0],
            "Edellinen istunto päättyi tallettamatta.\nPalautetaanko tallettamattomat muutokset?");
  EXPECT_EQ(question.caption, "kassa.tvk");
  EXPECT_EQ(question.icon, platform::MessageIcon::Question);
  EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  kassa.tvk");
  // The recovered book counts as changed, which is what lets the save command in the session write
  // it.
  EXPECT_EQ(summary.back(), "textout 30 250 (Muutokset tallettamatta)");
  // "Talleta" writes the recovered receipt where it belongs, and the copy has done its work.
  Book saved;
  ASSERT_TRUE(readBookFile(saved, book));
  EXPECT_EQ(saved.receiptCount(), 1);
  EXPECT_EQ(copiesIn(stateFolder), std::vector<std::string>{});
}

TEST_F(Startup, NoDropsTheCopyAndTheGivenBookOpens) {
  stateFolder = folder.file("tila");
  const std::string given = folder.write("muu.tvk", "Muu\r\nA\r\nL\r\n0\r\n0\r\n");
  // No kassa.tvk is written here: the copy carries the book's path and contents itself, and the
  // question does not need the file.
  leaveCopyOfACrashedRun(stateFolder, folder.file("kassa.tvk"));
  ui.script.answer(MessageAnswer::No);
  std::string title;
  platform.setSession([&](ScriptMainWindow& window) { title = window.title(); });
  run(given);
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  muu.tvk");
  EXPECT_EQ(copiesIn(stateFolder), std::vector<std::string>{});
}

TEST_F(Startup, ACopyThatCannotBeReadIsKeptAndToldOnceAndTheNextCopyIsStillOffered) {
  stateFolder = folder.file("tila");
  std::filesystem::create_directories(stateFolder);
  // The folder is made by hand here, because the damaged copies go in before RecoveryFile is used;
  // owner_all leaves it open to its owner alone.
  std::filesystem::permissions(stateFolder, std::filesystem::perms::owner_all);
  // The one copy an earlier version kept, cut short, and another of a crashed run.
  folder.write("tila/palautus.tvk", "katkennut");
  folder.write("tila/palautus-ab12CD.tvk", "katkennut");
  // Puts this copy two hours behind the ones written just now, so that their ages cannot tie.
  std::filesystem::last_write_time(
      stateFolder + "/palautus.tvk",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  leaveCopyOfACrashedRun(stateFolder, folder.file("kassa.tvk"));
  ui.script.answer(MessageAnswer::No);
  platform.setSession([](ScriptMainWindow&) {});
  run();
  // Three copies give two messages: one for the damaged copies together, and one question for the
  // copy that can be read.
  ASSERT_EQ(ui.messageTexts().size(), 2u);
  EXPECT_EQ(ui.messageTexts()[0],
            "Edellisen istunnon palautustiedostoa ei voi lukea.\nSe jätetään paikalleen.");
  EXPECT_EQ(ui.script.messages()[0].caption, stateFolder + "/palautus.tvk");
  EXPECT_EQ(ui.messageTexts()[1],
            "Edellinen istunto päättyi tallettamatta.\nPalautetaanko tallettamattomat muutokset?");
  // No removes the copy that was offered, while both damaged ones stay. The dash sorts before the
  // full stop, so palautus-ab12CD.tvk comes first.
  EXPECT_EQ(copiesIn(stateFolder),
            (std::vector<std::string>{"palautus-ab12CD.tvk", "palautus.tvk"}));
  EXPECT_EQ(TemporaryFolder::read(stateFolder + "/palautus.tvk"), "katkennut");
}

TEST(InstanceLock, OnlyOneHolderAtATimeAndFreeAgainAfterwards) {
  TILIVAKKA_NOT_YET_ON_WINDOWS(
      "the lock is a named mutex, which the thread that holds it may take again");
  TemporaryFolder folder;
  const std::string path = folder.file("tilivakka.lock");
  {
    InstanceLock first(path);
    EXPECT_TRUE(first.acquired());
    // A second lock in the same process must fail as well, so the lock belongs to the object and
    // not to the process. Both are destroyed at the end of the block, which frees the path for the
    // next one.
    InstanceLock second(path);
    EXPECT_FALSE(second.acquired());
  }
  InstanceLock later(path);
  EXPECT_TRUE(later.acquired());
  // Without a folder for the lock, nothing can say another run holds it.
  EXPECT_TRUE(InstanceLock(folder.file("puuttuu/tilivakka.lock")).acquired());
}

TEST_F(Startup, TheViewsAreMadeOnceOverTheWindowAndTheBookAndLiveAsLongAsTheRun) {
  // Counts the living instances through the test's own variable, which can still be read once the
  // views themselves are gone.
  struct Views final : BookViews {
    explicit Views(int& alive) : alive_(alive) { ++alive_; }
    ~Views() override { --alive_; }
    void show(BookView) override {}
    void showAccountPostings(int) override {}
    void bookChanged() override { ++changes; }
    int& alive_;
    int changes = 0;
  };
  int alive = 0;
  Views* made = nullptr;
  const Book* seenBook = nullptr;
  StartupOptions options{"", settingsPath, folder.path().string(), stateFolder};
  options.makeViews = [&](const Book& book, BookViewRequests&, platform::MainWindow&) {
    auto views = std::make_unique<Views>(alive);
    // Ownership goes to the program with the return, so this pointer is good only while the run
    // lasts; after it, the test looks at alive instead.
    made = views.get();
    seenBook = &book;
    return views;
  };
  platform.setSession([&](ScriptMainWindow& window) {
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(alive, 1);
    // Starting up may already have reported changes, so the test counts from here rather than from
    // zero.
    const int before = made->changes;
    window.chooseMenuCommand(resources::kCommandHelp);
    // One command gives one bookChanged, even a command such as help that has nothing to do with
    // the book's contents.
    EXPECT_EQ(made->changes, before + 1);
    window.chooseMenuCommand(resources::kCommandQuit);
  });
  EXPECT_EQ(runWindowProgram(platform, options), 0);
  EXPECT_NE(seenBook, nullptr);
  // The views must be destroyed before runWindowProgram returns, as the book and the window they
  // were made over do not outlast the run.
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace tilivakka
