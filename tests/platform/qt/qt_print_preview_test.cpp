// The print preview of the Qt backend over a real report: its pages, the same drawing as the
// batch PDF device's, and its "Tallenna PDF...".

#include <gtest/gtest.h>

#include <QAction>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <cmath>

#include "app/shared/calculated_book.h"
#include "platform/console/console_window.h"
#include "platform/console/pdf_printing.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_test_application.h"
#include "reports/report_catalogue.h"
#include "support/pdf_words.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using testing::WhenShown;
using tilivakka::testing::PdfText;
using tilivakka::testing::PdfWord;
using tilivakka::testing::TemporaryFolder;

const std::string kExampleBook = std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk";

// The batch device's page: A4 portrait, 5 mm margins, 300 dots per inch.
void useBatchPage(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  printer.setResolution(300);
}

class QtPrintPreview : public testing::QtWidgetTest {
 protected:
  QtPrintPreview() {
    CalculatedBook read = readCalculatedBook(kExampleBook);
    EXPECT_TRUE(read.book.ok());
    if (read.book) book = std::move(read.book.value());
  }

  Result<void> preview(
      const ReportEntry& report, const PreviewSaving& save = [](Window&) {}) {
    return printing.showPreview(
        owner, "Esikatselu: " + std::string(report.title),
        [&](Printing& on) {
          ++drawings;
          return report.make(book, on, owner);
        },
        save);
  }

  TemporaryFolder folder;
  testing::OwnerWindow owner;
  QtPrinting printing;
  Book book;
  int drawings = 0;
};

TEST_F(QtPrintPreview, ShowsTheReportsPagesDrawnWhereThePdfDeviceDrawsThem) {
  const ReportEntry& report = *findReportByName("paakirja");
  PdfPrinting batch;
  ConsoleWindow console;
  ASSERT_TRUE(report.make(book, batch, console).ok());
  const std::string batchPath = folder.write("batch.pdf", batch.document());
  const std::string previewPath = folder.file("preview.pdf");

  QString title;
  int pages = 0;
  const WhenShown<QPrintPreviewDialog> hand([&](QPrintPreviewDialog& dialog) {
    title = dialog.windowTitle();
    auto* pagesShown = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pagesShown, nullptr);
    QPrinter& printer = *dialog.printer();
    useBatchPage(printer);
    pagesShown->updatePreview();
    pages = pagesShown->pageCount();
    // What the preview shows, drawn once more into a file as its own print button would.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(previewPath));
    pagesShown->print();
    dialog.reject();
  });
  ASSERT_TRUE(preview(report).ok());
  EXPECT_EQ(title, QStringLiteral("Esikatselu: Pääkirja"));
  EXPECT_EQ(pages, batch.pageCount());
  EXPECT_GE(drawings, 3) << "opened, page set up, printed";

  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext is missing";
  const std::optional<PdfText> shown = tilivakka::testing::readPdfText(previewPath);
  const std::optional<PdfText> printed = tilivakka::testing::readPdfText(batchPath);
  ASSERT_TRUE(shown.has_value());
  ASSERT_TRUE(printed.has_value());
  ASSERT_EQ(shown->pages.size(), printed->pages.size());
  ASSERT_EQ(shown->words.size(), printed->words.size());
  // A tenth of a millimetre. Qt kerns pairs that cairo does not: a word stands in place when the
  // edge its text is aligned on does, and a word that goes on a text of several words, up to
  // three blanks after the one before, may have moved by the kerning before it, well below a
  // millimetre.
  constexpr double kPoints = 0.3;
  constexpr double kKerning = 2.0;
  constexpr double kSpace = 12.0;  // the page header's three blanks
  for (std::size_t i = 0; i < shown->words.size(); ++i) {
    const PdfWord& a = shown->words[i];
    const PdfWord& b = printed->words[i];
    ASSERT_EQ(a.text, b.text) << "word " << i;
    EXPECT_EQ(a.page, b.page) << a.text;
    const bool aligned = std::abs(a.xMin - b.xMin) < kPoints || std::abs(a.xMax - b.xMax) < kPoints;
    const bool goesOn = i > 0 && shown->words[i - 1].page == a.page &&
                        std::abs(shown->words[i - 1].yMin - a.yMin) < 0.1 &&
                        a.xMin - shown->words[i - 1].xMax < kSpace;
    EXPECT_TRUE(aligned || (goesOn && std::abs(a.xMin - b.xMin) < kKerning))
        << a.text << " at " << a.xMin << ".." << a.xMax << ", printed at " << b.xMin << ".."
        << b.xMax;
    EXPECT_NEAR(a.yMin, b.yMin, kPoints) << a.text;
    EXPECT_NEAR(a.yMax, b.yMax, kPoints) << a.text;
  }
}

TEST_F(QtPrintPreview, ItsToolBarSavesThePdfOverThePreview) {
  QWidget* savedOver = nullptr;
  QWidget* previewWindow = nullptr;
  const WhenShown<QPrintPreviewDialog> hand([&](QPrintPreviewDialog& dialog) {
    previewWindow = &dialog;
    QAction* save = nullptr;
    for (QAction* action : dialog.findChild<QToolBar*>()->actions()) {
      if (action->text() == QStringLiteral("Tallenna PDF...")) save = action;
    }
    ASSERT_NE(save, nullptr);
    save->trigger();
    dialog.reject();
  });
  ASSERT_TRUE(
      preview(*findReportByName("tase"), [&](Window& over) { savedOver = widgetOf(over); }).ok());
  EXPECT_NE(previewWindow, nullptr);
  EXPECT_EQ(savedOver, previewWindow);
}

TEST_F(QtPrintPreview, AFirstDrawingThatRefusesOpensNoPreviewAndComesBack) {
  const Refusal refusal{"Paperikoko ei riitä.", "Tilivakka", MessageIcon::Stop};
  const Result<void> shown = printing.showPreview(
      owner, "Esikatselu: Tase", [&](Printing&) -> Result<void> { return refusal; },
      [](Window&) {});
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.refusal(), refusal);
  EXPECT_EQ(testing::visibleTopLevel<QPrintPreviewDialog>(), nullptr);
}

}  // namespace
}  // namespace tilivakka::platform
