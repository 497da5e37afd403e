/*
 * Opens a saved book for review in the window program, run on a scripted platform, and checks that
 * changing commands are answered with a message while the book and its companion keep their bytes.
 * The fixture writes both files before the program starts, and the test compares them after it has
 * ended. Smaller tests ask the command filter and the command line parser directly, without a
 * window.
 */
#include "app/menus/review_mode.h"

#include <gtest/gtest.h>

#include <ctime>

#include "app/command_line.h"
#include "app/startup.h"
#include "companion/companion_store.h"
#include "file/book_file.h"
#include "platform/script/script_platform.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::ScriptMainWindow;
using testing::addAccount;
using testing::addReceipt;
using testing::TemporaryFolder;

class ReviewMode : public ::testing::Test {
 protected:
  // Runs after the members below are initialized, so the paths are ready to write to. The checks
  // are EXPECT because gtest's ASSERT macros return from the function, which a constructor does
  // not allow.
  ReviewMode() {
    Book book;
    book.info.periodStart = "1.1.2026";
    book.info.periodEnd = "31.12.2026";
    // The openings balance at 10000 on each side, and the receipt below has 2000 on each side.
    addAccount(book, 1900, AccountType::Asset, "Kassa", 10000);
    addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
    addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
    addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
    addReceipt(book, {{1900, 2000}, {3000, 0, 2000}}, "Kevät", packDate(10, 1, 2026));
    EXPECT_TRUE(writeBookFile(book, bookPath, BookFileContent::WholeBook));
    // A companion of the first version, that never saw this book: an open for changes would
    // migrate it at once.
    EXPECT_TRUE(openCompanion(companionPathOf(bookPath), CompanionAccess::ReadWrite,
                              std::time(nullptr), companionSchema().first(1))
                    .store.has_value());
  }

  // Declared first because the paths below are built from it; in the same way ui comes before the
  // platform that takes its script.
  TemporaryFolder folder;
  std::string bookPath = folder.file("kassa.tvk");
  std::string settingsPath = folder.file("config/KOLMU.INI");
  testing::ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
};

TEST_F(ReviewMode, EveryChangingCommandIsRefusedAndNothingIsWritten) {
  // Both files are read before the program starts, as the reference for the comparison after it.
  const std::string bookBytes = TemporaryFolder::read(bookPath);
  const std::string companionBytes = TemporaryFolder::read(companionPathOf(bookPath));
  // Kumoa and Tee uudelleen stay greyed: nothing can be changed to undo.
  const int changing[] = {
      ids::kCommandNewBook,
      ids::kCommandSave,
      ids::kCommandSaveAs,
      ids::kCommandSaveChart,
      ids::kCommandNewReceipt,
      ids::kCommandChangeReceipt,
      ids::kCommandRenumberReceipts,
      ids::kCommandNewAccount,
      ids::kCommandChangeAccount,
      ids::kCommandGeneralInfo,
      ids::kCommandTasekirja,
      ids::kCommandAuditPack,
      ids::kCommandNextPeriod,
      ids::kCommandNewFromTemplate,
      ids::kCommandImportStatement,
      ids::kCommandBudget,
      ids::kCommandMembers,
      ids::kCommandEditAccountOfView,
      ids::kCommandEditReceiptOfView,
  };
  // Copied out during the session and compared once the program has returned.
  std::string title;
  // The session is only stored here and runs inside runWindowProgram below; it refers to locals of
  // this test, which outlive that call.
  platform.setSession([&](ScriptMainWindow& window) {
    title = window.title();
    for (const int command : changing) {
      const std::size_t before = ui.messageTexts().size();
      window.chooseMenuCommand(command);
      const std::vector<std::string> texts = ui.messageTexts();
      // Exactly one new message for each command: silence fails, and so does a second box after
      // the refusal. A failing ASSERT leaves only this lambda, so the checks after the run are
      // still made.
      ASSERT_EQ(texts.size(), before + 1) << command;
      EXPECT_EQ(texts.back(), "Kirjanpito on avattu tarkastettavaksi.") << command;
    }
    // Looking still works: the balances are calculated in memory.
    window.chooseMenuCommand(ids::kCommandCalculate);
    // The success message shows that the calculation ran, where a refused command would have left
    // the review message last.
    EXPECT_EQ(ui.messageTexts().back(), "Kuittien kirjaukset on laskettu onnistuneesti tileille.");
    window.chooseMenuCommand(ids::kCommandQuit);
  });
  StartupOptions options{bookPath, settingsPath, folder.path().string(), folder.file("tila")};
  // Set directly, so this test does not depend on how "--review" is parsed.
  options.review = true;
  EXPECT_EQ(runWindowProgram(platform, options), 0);
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  kassa.tvk  (Tarkastus)");
  EXPECT_EQ(TemporaryFolder::read(bookPath), bookBytes);
  // Equal bytes also show that the companion's old schema was not migrated on opening.
  EXPECT_EQ(TemporaryFolder::read(companionPathOf(bookPath)), companionBytes);
  // This path was handed over in the options, yet a review must not create it.
  EXPECT_FALSE(std::filesystem::exists(folder.file("tila")));
}

TEST(ReviewModeCommands, OnlyTheLookingCommandsAreAllowed) {
  for (const int command : {ids::kCommandOpenBook, ids::kCommandOpenForReview, ids::kCommandQuit,
                            ids::kCommandCalculate, ids::kCommandPrintJournal,
                            ids::kCommandShowChangeHistory, ids::kCommandPdfAllReports,
                            ids::kCommandCsvReceipts, ids::kCommandHelp, ids::kCommandAbout}) {
    EXPECT_TRUE(allowedInReview(command)) << command;
  }
  // Undo is tested here because the window test leaves it out as greyed. The 0, which is none of
  // the commands listed as allowed, must be refused too.
  for (const int command :
       {ids::kCommandSave, ids::kCommandNewReceipt, ids::kCommandTasekirja, ids::kCommandAuditPack,
        ids::kCommandImportStatement, ids::kCommandUndo, 0}) {
    EXPECT_FALSE(allowedInReview(command)) << command;
  }
}

TEST(ReviewModeCommands, ReviewTakesABook) {
  EXPECT_EQ(parseCommandLine({"--review", "kassa.tvk"}).action, CommandLine::Action::Review);
  // Without a book there is nothing to review, so the option alone gives the usage action.
  EXPECT_EQ(parseCommandLine({"--review"}).action, CommandLine::Action::Usage);
}

}  // namespace
}  // namespace tilivakka
