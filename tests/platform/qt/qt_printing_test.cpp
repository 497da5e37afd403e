/*
 * Exercises the Qt printing backend from two sides. QtPrintDevice gets a printer set up in code,
 * draws into a PDF in a temporary folder, and the finished file is read back to check positions,
 * title and fonts. QtPrinting is driven through Qt's real print dialog, where a WhenShown hand
 * created beforehand acts from inside the modal loop that choosePrinter runs. Device calls follow
 * a fixed order: startDocument, then startPage and endPage around the drawing of each page, then
 * endDocument.
 */
#include "platform/qt/qt_printing.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <filesystem>

#include "model/windows1252.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_translation.h"
#include "support/pdf_words.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using testing::WhenShown;
using tilivakka::testing::PdfText;
using tilivakka::testing::PdfWord;
using tilivakka::testing::TemporaryFolder;

// A printer writing a PDF file, set up as the Print dialog would leave it.
std::unique_ptr<QPrinter> pdfPrinter(const std::string& path, int dotsPerInch,
                                     QMarginsF marginsMm = {5, 5, 5, 5},
                                     QPageLayout::Orientation orientation = QPageLayout::Portrait) {
  // The explicit resolution set below replaces the one that HighResolution mode picks, so that
  // device units have a known size in the tests.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(orientation);
  // Margins are given as left, top, right, bottom. They come after size and orientation, so they
  // apply to the page as it is finally turned.
  printer->setPageMargins(marginsMm, QPageLayout::Millimeter);
  printer->setResolution(dotsPerInch);
  return printer;
}

class QtPrintingTest : public testing::QtWidgetTest {
 protected:
  TemporaryFolder folder;
  testing::OwnerWindow owner;
};

TEST_F(QtPrintingTest, CapabilitiesAreThePrintableAreaInWholeMillimetresAndTheResolution) {
  // Expected values are the A4 page, 210 x 297 mm, less its margins: 210 - 5 - 5 = 200 and 297 - 5
  // - 5 = 287. The "parts cut" case tells cutting from rounding: 210 - 10.6 = 199.4 gives 199, and
  // 297 - 8.4 = 288.6 gives 288, not 289. Landscape swaps the two sizes.
  struct Case {
    const char* name;
    int dotsPerInch;
    QMarginsF marginsMm;
    QPageLayout::Orientation orientation;
    DeviceCapabilities expected;
  } cases[] = {
      {"A4 at 300 dpi", 300, {5, 5, 5, 5}, QPageLayout::Portrait, {200, 287, 300, 300}},
      {"A4 at 600 dpi", 600, {5, 5, 5, 5}, QPageLayout::Portrait, {200, 287, 600, 600}},
      {"parts cut", 300, {5.3, 4, 5.3, 4.4}, QPageLayout::Portrait, {199, 288, 300, 300}},
      {"landscape", 300, {5, 5, 5, 5}, QPageLayout::Landscape, {287, 200, 300, 300}},
  };
  for (const Case& c : cases) {
    QtPrintDevice device(
        pdfPrinter(folder.file("out.pdf"), c.dotsPerInch, c.marginsMm, c.orientation));
    // Asked before any document is started, so the answer has to come from the printer's layout
    // and resolution alone.
    const DeviceCapabilities got = device.capabilities();
    EXPECT_EQ(got.horizontalSizeMm, c.expected.horizontalSizeMm) << c.name;
    EXPECT_EQ(got.verticalSizeMm, c.expected.verticalSizeMm) << c.name;
    EXPECT_EQ(got.logPixelsX, c.expected.logPixelsX) << c.name;
    EXPECT_EQ(got.logPixelsY, c.expected.logPixelsY) << c.name;
  }
}

// Device units of 1/300 inch as points from the page's edge, past the 5 mm margin.
double pagePoints(int units) {
  // A point is 1/72 inch and the margin 5 / 25.4 inch, about 14.17 points. For x = 236 that gives
  // 14.17 + 56.64 = 70.81 points. The same sum serves x and y because the left and top margins are
  // equal; it holds only at 300 dpi.
  return 5 * 72 / 25.4 + units * 72.0 / 300;
}

TEST_F(QtPrintingTest, DrawsTextOnItsBaselineLeftOrRightOfXPageAfterPage) {
  const std::string path = folder.file("out.pdf");
  {
    // The inner block destroys the device before the file is read back.
    QtPrintDevice device(pdfPrinter(path, 300));
    ASSERT_TRUE(device.startDocument("Tilivakka: päiväkirja"_w));
    ASSERT_TRUE(device.startPage());
    device.selectFont({"Times New Roman", -50, 700});
    device.text(2303, 236, TextAlign::Right, "Päiväkirja,"_w);
    device.line(236, 259, 2303, 259);
    device.selectFont({"Times New Roman", -46, 400});
    device.text(236, 499, TextAlign::Left, "Vasen");
    device.text(1948, 499, TextAlign::Right, "1234,56");
    device.text(1948, 600, TextAlign::Right, "100€"_w);
    ASSERT_TRUE(device.endPage());
    ASSERT_TRUE(device.startPage());
    // No font is selected again on this page. The font list expected at the end has just two
    // entries, so falling back to some third font here would show.
    device.text(236, 3000, TextAlign::Left, "Toinen");
    ASSERT_TRUE(device.endPage());
    ASSERT_TRUE(device.endDocument());
  }
  // Skipping only now means the drawing calls above are still checked on a machine without the
  // tool.
  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext is missing";
  const std::optional<PdfText> text = tilivakka::testing::readPdfText(path);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->title, "Tilivakka: päiväkirja");
  ASSERT_EQ(text->pages.size(), 2u);

  struct Case {
    const char* text;  // UTF-8
    int page;
    TextAlign align;
    int x, y;  // device units: where the text starts or ends, its baseline
  } cases[] = {
      {"Päiväkirja,", 1, TextAlign::Right, 2303, 236},  // bold
      {"Vasen", 1, TextAlign::Left, 236, 499},          // 20 mm
      {"1234,56", 1, TextAlign::Right, 1948, 499},      // 165 mm
      {"100€", 1, TextAlign::Right, 1948, 600},         // the euro sign is a Windows-1252 byte
      {"Toinen", 2, TextAlign::Left, 236, 3000},
  };
  for (const Case& c : cases) {
    // Each text is free of spaces and drawn once, so exactly one word must match; a second match
    // would make the position ambiguous.
    const std::vector<PdfWord> found = text->find(c.text);
    ASSERT_EQ(found.size(), 1u) << c.text;
    const PdfWord& word = found[0];
    EXPECT_EQ(word.page, c.page) << c.text;
    // Only the edge that the alignment pins to x is compared; the other one depends on the width
    // of the font's glyphs.
    const double edge = c.align == TextAlign::Left ? word.xMin : word.xMax;
    // One device unit is 72 / 300 = 0.24 points, so the tolerance is a little over one unit.
    EXPECT_NEAR(edge, pagePoints(c.x), 0.3) << c.text;
    // The box holds the baseline, nearer its bottom: the descent is a quarter of the ascent.
    const double baseline = pagePoints(c.y);
    EXPECT_LT(word.yMin, baseline) << c.text;
    EXPECT_GT(word.yMax, baseline) << c.text;
    // Y grows downwards here. Text placed by its bottom or its middle instead of its baseline
    // would fail one of these three checks.
    EXPECT_LT(word.yMax - baseline, (baseline - word.yMin) / 2) << c.text;
  }
  const auto fonts = tilivakka::testing::embeddedFonts(path);
  ASSERT_TRUE(fonts.has_value());
  // The order counts as well: the bold face is used first. The test asks for Times New Roman, so
  // it relies on a system that substitutes Liberation Serif for it.
  EXPECT_EQ(*fonts, (std::vector<std::string>{"LiberationSerif-Bold", "LiberationSerif"}));
}

TEST_F(QtPrintingTest, ADocumentGivenUpBeforeItsEndLeavesNoFile) {
  const std::string path = folder.file("kesken.pdf");
  {
    QtPrintDevice device(pdfPrinter(path, 300));
    ASSERT_TRUE(device.startDocument("Tilivakka: testi"));
    ASSERT_TRUE(device.startPage());
    device.text(236, 499, TextAlign::Left, "Vasen");
    // The page is complete but endDocument is never called; the device's destruction at the end of
    // this block has to discard the output.
    ASSERT_TRUE(device.endPage());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(QtPrintingTest, StartingFailsWhereTheFileCannotBeCreated) {
  // The subfolder is never created, so the failure has to be reported by startDocument itself,
  // before any page is begun.
  QtPrintDevice device(pdfPrinter(folder.file("puuttuva/out.pdf"), 300));
  EXPECT_FALSE(device.startDocument("Tilivakka: testi"));
}

TEST_F(QtPrintingTest, ThePrintDialogOpensOverTheOwnerOnAFreshPrinterEveryTime) {
  QtPrinting printing;
  QPrinter* first = nullptr;
  {
    // The hand must exist before choosePrinter is called, since that call returns only after the
    // dialog has closed.
    const WhenShown<QPrintDialog> hand([&](QPrintDialog& dialog) {
      EXPECT_EQ(dialog.parentWidget(), owner.widget());
      EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
      EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
      EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
      EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
      first = dialog.printer();
      // A change from the portrait default, made so that the second dialog below can show whether
      // it leaks through.
      first->setPageOrientation(QPageLayout::Landscape);
      // Past the dialog's own checks of the output file: the choice stands as it is.
      dialog.done(QDialog::Accepted);
    });
    const auto device = printing.choosePrinter(owner);
    ASSERT_NE(device, nullptr);
    // The same printer object must come back, as it carries what was chosen in the dialog.
    EXPECT_EQ(&static_cast<QtPrintDevice&>(*device).printer(), first);
  }
  {
    // Starts as the wrong answer, so the check for portrait passes only if the hand has really
    // read the new printer.
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    const WhenShown<QPrintDialog> hand([&](QPrintDialog& dialog) {
      orientation = dialog.printer()->pageLayout().orientation();
      dialog.reject();
    });
    EXPECT_EQ(printing.choosePrinter(owner), nullptr) << "cancelled";
    EXPECT_EQ(orientation, QPageLayout::Portrait) << "the earlier choice is not remembered";
  }
}

TEST_F(QtPrintingTest, ThePrintDialogProposesTheSuggestedFileForPrintingToAFileOnce) {
  QtPrinting printing;
  const std::string path = folder.file("kerho-paakirja.pdf");
  printing.suggestOutputFile(path);
  QStringList proposed;
  for (int dialog = 0; dialog < 2; ++dialog) {
    // A hand acts once only, so each round needs its own.
    const WhenShown<QPrintDialog> hand([&](QPrintDialog& shown) {
      const auto* field = shown.findChild<QLineEdit*>(QStringLiteral("filename"));
      // A missing field still adds an entry, which keeps the count at two and makes the comparison
      // of the path fail with a readable text.
      proposed << (field != nullptr ? field->text() : QStringLiteral("(no field)"));
      shown.reject();
    });
    EXPECT_EQ(printing.choosePrinter(owner), nullptr);
  }
  ASSERT_EQ(proposed.size(), 2);
  EXPECT_EQ(proposed[0], QString::fromStdString(path));
  EXPECT_NE(proposed[1], proposed[0]) << "the next dialog has Qt's own name again";
}

TEST_F(QtPrintingTest, QtsOwnPrintDialogSpeaksFinnishWhateverTheLocale) {
  // With English as the default locale, Finnish texts can come only from the installed
  // translation.
  QLocale::setDefault(QLocale(QLocale::English));
  ASSERT_TRUE(installFinnishQtTranslation()) << "qtbase_fi.qm of qt6-translations-l10n";
  EXPECT_TRUE(installFinnishQtTranslation()) << "a second call keeps the one translator";
  QtPrinting printing;
  QString title;
  QStringList buttons;
  const WhenShown<QPrintDialog> hand([&](QPrintDialog& dialog) {
    title = dialog.windowTitle();
    // All captions are collected, so that a failure can list what the dialog had instead.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
      buttons << button->text();
    }
    dialog.reject();
  });
  EXPECT_EQ(printing.choosePrinter(owner), nullptr);
  EXPECT_EQ(title, QStringLiteral("Tulosta"));
  EXPECT_TRUE(buttons.contains(QStringLiteral("Peru"))) << buttons.join(", ").toStdString();
}

TEST_F(QtPrintingTest, YieldingRepaintsWhatWaitsForIt) {
  class Counting final : public QWidget {
   public:
    int paints = 0;

   protected:
    // Counts paint events and draws nothing.
    void paintEvent(QPaintEvent*) override { ++paints; }
  } widget;
  widget.resize(100, 100);
  widget.show();
  QtPrinting printing;
  printing.yieldToSystem();
  const int shown = widget.paints;
  // Showing a window may take more than one paint, so the count reached here becomes the starting
  // point for the exact check below.
  EXPECT_GE(shown, 1);
  // update() only schedules a repaint; the count can rise only when the yield lets the event
  // through.
  widget.update();
  printing.yieldToSystem();
  EXPECT_EQ(widget.paints, shown + 1);
}

}  // namespace
}  // namespace tilivakka::platform
