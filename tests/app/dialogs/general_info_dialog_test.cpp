/*
 * Drives the general info dialog through a scripted platform: each test queues a play of user
 * actions, then calls editGeneralInfo, which runs it, and checks the book afterwards. The play
 * must be queued before the call.
 */
#include "app/dialogs/general_info_dialog.h"

#include <gtest/gtest.h>

#include "platform/script/script_platform.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using testing::ansi;

class GeneralInfoDialog : public ::testing::Test {
 protected:
  // Fails a test whose queued play was never run, since the expectations inside it would otherwise
  // be skipped silently.
  ~GeneralInfoDialog() override { EXPECT_EQ(platform.unusedPlays(), 0u); }

  // Declared before platform, which is built from ui.script.
  testing::ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
  Book book;
};

TEST_F(GeneralInfoDialog, GeneralInfoStoresTheFieldsCutToTheirLimitsAndMarksThemUnsaved) {
  book.balancesCalculated = true;
  platform.expectDialog(ids::kGeneralInfoDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kInfoName), "Malliyhdistys ry.");
    EXPECT_EQ(d.focusedControl(), ids::kInfoName);
    d.type(ids::kInfoName, "Mäntylän kyläyhdistys ry. ja sen ystävät ☃");
    d.type(ids::kInfoPeriodStart, "1.1.2026 alkaen");
    d.type(ids::kInfoPeriodEnd, "31.12.2026");
    d.click(ids::kInfoHelpButton);
    EXPECT_FALSE(d.ended());
    d.pressEscape();
    EXPECT_FALSE(d.ended());
    d.click(ids::kInfoOk);
  });
  editGeneralInfo(platform.dialogs(), platform.help(), ui.mainWindow, book);
  // Cut to 38 characters, so the snowman, which lies past the limit, never reaches the stored
  // text.
  EXPECT_EQ(book.info.associationName, ansi("Mäntylän kyläyhdistys ry. ja sen ystäv"));
  // Cut to 13 characters; the end date's 10 fit whole.
  EXPECT_EQ(book.info.periodStart, "1.1.2026 alka");
  EXPECT_EQ(book.info.periodEnd, "31.12.2026");
  // Saved with the book, so lost at "Lopeta" unless the question is asked.
  EXPECT_TRUE(book.modified);
  // Three changed fields count as one stored change.
  EXPECT_EQ(book.storedChanges, 1u);
  EXPECT_TRUE(book.balancesCalculated);
  EXPECT_EQ(platform.helpCalls(), std::vector<std::string>{"topic 1002"});
}

TEST_F(GeneralInfoDialog, GeneralInfoOkWithTheTextsAsTheyWereChangesNothing) {
  platform.expectDialog(ids::kGeneralInfoDialog, [](DialogDriver& d) {
    d.type(ids::kInfoName, "Toinen nimi");
    // Typing the old name back shows that OK goes by the final texts, not by whether a field was
    // edited.
    d.type(ids::kInfoName, "Malliyhdistys ry.");
    d.click(ids::kInfoOk);
  });
  editGeneralInfo(platform.dialogs(), platform.help(), ui.mainWindow, book);
  EXPECT_FALSE(book.modified);
  EXPECT_EQ(book.storedChanges, 0u);
}

TEST_F(GeneralInfoDialog, GeneralInfoCancelKeepsTheTexts) {
  platform.expectDialog(ids::kGeneralInfoDialog, [](DialogDriver& d) {
    d.type(ids::kInfoName, "Toinen nimi");
    d.click(ids::kInfoCancel);
  });
  editGeneralInfo(platform.dialogs(), platform.help(), ui.mainWindow, book);
  EXPECT_EQ(book.info.associationName, "Malliyhdistys ry.");
  EXPECT_FALSE(book.modified);
}

}  // namespace
}  // namespace tilivakka
