/*
 * Runs a print session against a scripted print device and a scripted window, then compares the
 * text lines the device recorded. A test first sets the capabilities or cancels the dialog, then
 * builds the session on that device, opens it through testing::openPrinter and draws. Opening
 * leaves one "capabilities" line at the front of the trace, so whatever is drawn starts at index
 * 1. Positions go in as millimetres and come out as device units, while messages and cursor
 * changes are read back from the scripted window.
 */
#include "reports/print_session.h"

#include <gtest/gtest.h>

#include "platform/script/script_printing.h"
#include "print_trace.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using platform::CursorShape;
using platform::MessageIcon;

// A position is millimetres times dpi / 25.4 with the fraction dropped. At 300 dpi the scale is
// about 11.811, so 20 mm gives 236.2 and lands on 236, and 165 mm gives 1948.8 and lands on 1948.
// Rounding to nearest would move the amount column to 1949.
TEST(PrintSession, PlacesMillimetresByTruncatingTheProductWithThe32BitScale) {
  struct Case {
    const char* name;
    int dpiX, dpiY;
    double x;
    float y;
    bool right;
    const char* line;
  } cases[] = {
      {"left margin", 300, 300, 20, 42.25f, false, "text 236 499 left x"},
      {"right margin", 300, 300, 195, 20, false, "text 2303 236 left x"},
      {"amount ending at its column", 300, 300, 165, 42.25f, true, "text 1948 499 right x"},
      // 31.75 mm is 450 units at the exact scale, but the float scale lies just below it.
      {"the scale is the stored float", 360, 360, 31.75, 0, false, "text 449 0 left x"},
      // A float product would round 6.35 mm up to a whole 75.
      {"the product is formed in double", 300, 300, 0, 6.35f, false, "text 0 74 left x"},
      {"each axis by its own resolution", 300, 600, 20, 20, false, "text 236 472 left x"},
  };
  for (const Case& c : cases) {
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.setCapabilities({200, 287, c.dpiX, c.dpiY});
    PrintSession session(printing, ui.mainWindow);
    ASSERT_TRUE(testing::openPrinter(session, ui.mainWindow)) << c.name;
    if (c.right) {
      // The right edge itself goes to the device together with the alignment, so the trace holds
      // the column's edge and not the start of the text.
      session.textRight(c.x, c.y, "x");
    } else {
      session.textLeft(c.x, c.y, "x");
    }
    EXPECT_EQ(printing.trace().back(), c.line) << c.name;
  }
}

TEST(PrintSession, PageHeaderHasTheTitleThePeriodLineAndTheRuleUnderThem) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  Book book;
  testing::setReportBookInfo(book);
  PrintSession session(printing, ui.mainWindow);
  ASSERT_TRUE(testing::openPrinter(session, ui.mainWindow));
  session.printPageHeader(book.info, pageTitle("Tilikartta", 12));
  // The title comes before the period line, both on the 20 mm baseline, with the title ending at
  // 195 mm. The rule lies at 22 mm: 22 x 11.811 is 259.8, cut to 259. The whole trace is compared,
  // so a font change made inside the header would fail here too.
  EXPECT_EQ(printing.trace(), (std::vector<std::string>{
                                  "capabilities 200 287 300 300",
                                  "text 2303 236 right Tilikartta,   sivu 12",
                                  "text 236 236 left Kylätoimikunta ry,   tilikausi:  1.1.1996 - "
                                  "31.12.1996",
                                  "line 236 259 2303 259",
                              }));
}

// A height is points times vertical dpi / 72, rounded to nearest and negated. Eleven points at 300
// dpi are 45.83, hence -46. At 9 dpi eleven points are 1.375 and go down to 1, while twelve points
// are 1.5 and go up to 2.
TEST(PrintSession, FontsAreElevenAndTwelvePointsAtTheVerticalResolution) {
  struct Case {
    const char* name;
    int dpiX, dpiY;
    int bodyHeight, headingHeight;
  } cases[] = {
      {"300 dpi", 300, 300, -46, -50},      {"600 dpi", 600, 600, -92, -100},
      {"96 dpi", 96, 96, -15, -16},         {"5.5 rounds up", 36, 36, -6, -6},
      {"1.375 down, 1.5 up", 9, 9, -1, -2}, {"the vertical resolution counts", 600, 300, -46, -50},
  };
  for (const Case& c : cases) {
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.setCapabilities({200, 287, c.dpiX, c.dpiY});
    PrintSession session(printing, ui.mainWindow);
    ASSERT_TRUE(testing::openPrinter(session, ui.mainWindow)) << c.name;
    session.useBodyFont();
    session.useHeadingFont();
    const auto& trace = printing.trace();
    ASSERT_EQ(trace.size(), 3u) << c.name;
    EXPECT_EQ(trace[1], "font Times New Roman " + std::to_string(c.bodyHeight) + " 400") << c.name;
    EXPECT_EQ(trace[2], "font Times New Roman " + std::to_string(c.headingHeight) + " 700")
        << c.name;
  }
}

// Both limits are inclusive: 180 x 250 passes, and one millimetre less in either direction is
// refused. A4 across is wide enough but fails on its height of 200.
TEST(PrintSession, RefusesPrintableAreasNarrowerThan180OrLowerThan250Millimetres) {
  struct Case {
    int width, height;
    const char* message;  // none when accepted
  } cases[] = {
      {180, 250, nullptr},
      {200, 287, nullptr},
      {179, 280, "Paperikoko:  179mm x 280mm"},
      {180, 249, "Paperikoko:  180mm x 249mm"},
      {287, 200, "Paperikoko:  287mm x 200mm"},  // A4 across
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.setCapabilities({c.width, c.height, 300, 300});
    PrintSession session(printing, ui.mainWindow);
    EXPECT_EQ(testing::openPrinter(session, ui.mainWindow), c.message == nullptr) << name;
    if (c.message == nullptr) {
      EXPECT_TRUE(ui.script.messages().empty()) << name;
      EXPECT_EQ(ui.script.cursorChanges(), std::vector<CursorShape>{CursorShape::Wait}) << name;
      EXPECT_EQ(session.pageHeightMm(), c.height) << name;
      EXPECT_EQ(session.pageWidthMm(), c.width) << name;
      EXPECT_TRUE(printing.deviceOpen()) << name;
      continue;
    }
    // Stops the test unless exactly one box was shown, because the next lines index the first
    // message.
    ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{c.message}) << name;
    EXPECT_EQ(ui.script.messages()[0].caption, testing::ansi("Tulostus epäonnistui!")) << name;
    EXPECT_EQ(ui.script.messages()[0].icon, MessageIcon::Stop) << name;
    // A refusal leaves nothing behind: no wait cursor, and the device is already released although
    // the session is still alive.
    EXPECT_TRUE(ui.script.cursorChanges().empty()) << name;
    EXPECT_FALSE(printing.deviceOpen()) << name;
    EXPECT_EQ(printing.trace().back(), "released") << name;
  }
}

TEST(PrintSession, CancelledDialogGivesNothingAndShowsNothing) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  // Cancelling is not a refusal. The session's openPrinter succeeds with the value false, so the
  // helper returns false without showing a box.
  printing.cancelNextDialog();
  PrintSession session(printing, ui.mainWindow);
  EXPECT_FALSE(testing::openPrinter(session, ui.mainWindow));
  EXPECT_EQ(printing.dialogsShown(), 1);
  EXPECT_TRUE(printing.trace().empty());
  EXPECT_TRUE(ui.script.messages().empty());
  EXPECT_TRUE(ui.script.cursorChanges().empty());

  // The next run opens the dialog again.
  EXPECT_TRUE(testing::openPrinter(session, ui.mainWindow));
  EXPECT_EQ(printing.dialogsShown(), 2);
}

TEST(PrintSession, ReleasesTheDeviceOnceWhetherClosedOrLeftOpen) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  {
    PrintSession session(printing, ui.mainWindow);
    ASSERT_TRUE(testing::openPrinter(session, ui.mainWindow));
    ASSERT_TRUE(session.startDocument("Tilivakka: tilikartta"));
    session.closePrinter();
    EXPECT_FALSE(printing.deviceOpen());
    // Neither this second close nor the destructor after it may add another "released" line.
    session.closePrinter();
  }
  {
    PrintSession session(printing, ui.mainWindow);
    ASSERT_TRUE(testing::openPrinter(session, ui.mainWindow));
    // Nothing closes the printer here, so the destructor has to release the device even with a
    // page started. The trace then goes from "startpage" straight to "released", with no "endpage"
    // between them.
    ASSERT_TRUE(session.startPage());
  }
  EXPECT_FALSE(printing.deviceOpen());
  EXPECT_EQ(printing.trace(), (std::vector<std::string>{
                                  "capabilities 200 287 300 300",
                                  "startdoc Tilivakka: tilikartta",
                                  "released",
                                  "capabilities 200 287 300 300",
                                  "startpage",
                                  "released",
                              }));
}

TEST(PrintSession, PrintFailureIsAStopBoxCaptionedWithTheProgramsName) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  // printFailure builds the refusal and showRefusal puts it on the screen. The text goes in
  // through ansi(), yet messageTexts() is compared with the plain literal.
  platform::showRefusal(ui.mainWindow,
                        printFailure(testing::ansi("Päiväkirjan tulostus epäonnistui.")));
  ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{"Päiväkirjan tulostus epäonnistui."});
  EXPECT_EQ(ui.script.messages()[0].caption, "Tilivakka");
  EXPECT_EQ(ui.script.messages()[0].icon, MessageIcon::Stop);
  EXPECT_EQ(ui.script.messages()[0].buttons, platform::MessageButtons::Ok);
}

}  // namespace
}  // namespace tilivakka
