// The two real print devices against each other: the same drawing calls put every word at the
// same place on the page, whether Qt prints it or cairo makes the PDF of a batch print.

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "model/windows1252.h"
#include "platform/console/console_window.h"
#include "platform/console/pdf_printing.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_test_application.h"
#include "reports/report_catalogue.h"
#include "support/book_builder.h"
#include "support/pdf_words.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using tilivakka::testing::PdfText;
using tilivakka::testing::PdfWord;
using tilivakka::testing::TemporaryFolder;

// The fonts the reports ask for at 300 dots per inch, and a large one that shows any
// difference in the widths that right alignment depends on.
constexpr FontDescription kBody{"Times New Roman", -46, 400};
constexpr FontDescription kHeading{"Times New Roman", -50, 700};
constexpr FontDescription kLarge{"Times New Roman", -150, 400};

// Qt kerns pairs such as "Va" and "To", cairo's text does not: in a word with such a pair
// only the edge the text is aligned on lies at the same place.
enum class Kerning { None, Pair };

struct Draw {
  const FontDescription& font;
  int page;  // 1 for the first
  TextAlign align;
  int x, y;          // device units from the printable area's corner; y is the baseline
  const char* text;  // UTF-8, one word
  Kerning kerning = Kerning::None;
};

const Draw kDraws[] = {
    {kHeading, 1, TextAlign::Right, 2303, 236, "Päiväkirja,"},
    {kHeading, 1, TextAlign::Left, 236, 236, "Yhdistys"},
    {kBody, 1, TextAlign::Left, 236, 499, "Vasen", Kerning::Pair},
    {kBody, 1, TextAlign::Right, 1948, 499, "1234,56"},
    {kBody, 1, TextAlign::Right, 2303, 499, "-1234567,89"},
    {kBody, 1, TextAlign::Left, 0, 560, "Kulmassa"},
    {kBody, 1, TextAlign::Right, 1948, 600, "100€"},
    {kBody, 1, TextAlign::Left, 236, 3380, "Alhaalla"},
    {kLarge, 1, TextAlign::Right, 2303, 1500, "Leveä"},
    {kLarge, 1, TextAlign::Left, 236, 1500, "WWW"},
    {kBody, 2, TextAlign::Left, 236, 3000, "Toinen", Kerning::Pair},
    {kBody, 2, TextAlign::Right, 1948, 3000, "Tavoite", Kerning::Pair},
    {kHeading, 2, TextAlign::Right, 2303, 236, "Sivu"},
};

// Draws the table, page after page, as a report does.
void drawOn(PrintDevice& device) {
  ASSERT_TRUE(device.startDocument("Tilivakka: testi"));
  for (int page = 1; page <= 2; ++page) {
    ASSERT_TRUE(device.startPage());
    for (const Draw& draw : kDraws) {
      if (draw.page != page) continue;
      device.selectFont(draw.font);
      device.text(draw.x, draw.y, draw.align, *utf8ToWindows1252(draw.text));
    }
    ASSERT_TRUE(device.endPage());
  }
  ASSERT_TRUE(device.endDocument());
}

// A Qt printer writing a PDF file with the batch device's page: A4 portrait, 5 mm margins,
// 300 dots per inch.
std::unique_ptr<QPrinter> pdfPrinter(const std::string& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  printer->setResolution(300);
  return printer;
}

class PrintDevices : public testing::QtWidgetTest {
 protected:
  TemporaryFolder folder;
};

TEST_F(PrintDevices, PlaceTheSameTextAtTheSamePlace) {
  const std::string qtPath = folder.file("qt.pdf");
  {
    QtPrintDevice device(pdfPrinter(qtPath));
    drawOn(device);
  }
  PdfPrinting printing;
  ConsoleWindow owner;
  drawOn(*printing.choosePrinter(owner));
  const std::string batchPath = folder.write("batch.pdf", printing.document());

  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext is missing";
  const std::optional<PdfText> qt = tilivakka::testing::readPdfText(qtPath);
  const std::optional<PdfText> batch = tilivakka::testing::readPdfText(batchPath);
  ASSERT_TRUE(qt.has_value());
  ASSERT_TRUE(batch.has_value());
  ASSERT_EQ(qt->pages.size(), batch->pages.size());
  for (std::size_t page = 0; page < qt->pages.size(); ++page) {
    EXPECT_NEAR(qt->pages[page].width, batch->pages[page].width, 0.5) << "page " << page + 1;
    EXPECT_NEAR(qt->pages[page].height, batch->pages[page].height, 0.5) << "page " << page + 1;
  }
  // A tenth of a millimetre is well below what an eye or a ruler tells apart.
  constexpr double kPoints = 0.3;
  for (const Draw& draw : kDraws) {
    const std::vector<PdfWord> onQt = qt->find(draw.text);
    const std::vector<PdfWord> onBatch = batch->find(draw.text);
    ASSERT_EQ(onQt.size(), 1u) << draw.text;
    ASSERT_EQ(onBatch.size(), 1u) << draw.text;
    const PdfWord& a = onQt[0];
    const PdfWord& b = onBatch[0];
    EXPECT_EQ(a.page, draw.page) << draw.text;
    EXPECT_EQ(b.page, draw.page) << draw.text;
    const bool left = draw.align == TextAlign::Left;
    EXPECT_NEAR(left ? a.xMin : a.xMax, left ? b.xMin : b.xMax, kPoints) << draw.text;
    if (draw.kerning == Kerning::None) {
      EXPECT_NEAR(left ? a.xMax : a.xMin, left ? b.xMax : b.xMin, kPoints) << draw.text;
    }
    EXPECT_NEAR(a.yMin, b.yMin, kPoints) << draw.text;
    EXPECT_NEAR(a.yMax, b.yMax, kPoints) << draw.text;
  }
}

// A Print dialog's printing that gives one device, prepared beforehand.
class OneDevice final : public Printing {
 public:
  explicit OneDevice(std::unique_ptr<PrintDevice> device) : device_(std::move(device)) {}
  std::unique_ptr<PrintDevice> choosePrinter(Window&) override { return std::move(device_); }
  void yieldToSystem() override {}

 private:
  std::unique_ptr<PrintDevice> device_;
};

// A text longer than its column ends before the figure beside it, on either device, and the
// report's other texts stay whole.
TEST_F(PrintDevices, ATextLongerThanItsColumnEndsBeforeTheFigureBesideIt) {
  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext is missing";
  const std::string longText = "KESÄJUHLANARPAJAISETKAHVIOJAMYYJÄISETTUOTOTWWWW";  // one word
  Book book;
  book.info.associationName = "Kerho";
  tilivakka::testing::addAccount(book, 1000, AccountType::Asset, "Kassa");
  tilivakka::testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma");
  tilivakka::testing::addAccount(book, 2900, AccountType::Result, "Tulos");
  tilivakka::testing::addAccount(book, 3000, AccountType::Income, "Kahvionjamyyjäistentuotot");
  tilivakka::testing::addReceipt(book, {{1000, 500, 0}, {3000, 0, 500}}, longText);
  ASSERT_TRUE(calculateBalances(book));
  const ReportEntry& ledger = *findReportByName("paakirja");
  ConsoleWindow owner;

  const std::string qtPath = folder.file("qt.pdf");
  {
    OneDevice printing(std::make_unique<QtPrintDevice>(pdfPrinter(qtPath)));
    ASSERT_TRUE(ledger.make(book, printing, owner));
  }
  PdfPrinting batch;
  ASSERT_TRUE(ledger.make(book, batch, owner));
  const std::string batchPath = folder.write("batch.pdf", batch.document());

  for (const std::string& path : {qtPath, batchPath}) {
    const std::optional<PdfText> text = tilivakka::testing::readPdfText(path);
    ASSERT_TRUE(text.has_value()) << path;
    int cut = 0;
    for (const PdfWord& word : text->words) {
      if (!word.text.starts_with("KESÄJUHLAN")) continue;
      ++cut;
      EXPECT_LT(word.text.size(), longText.size()) << path << ": cut";
      EXPECT_TRUE(longText.starts_with(word.text)) << path << ": " << word.text;
      // The nearest word to the right on its line is the debit column's figure.
      const PdfWord* next = nullptr;
      for (const PdfWord& other : text->words) {
        if (std::abs(other.yMin - word.yMin) < 1 && other.xMin > word.xMin &&
            (next == nullptr || other.xMin < next->xMin)) {
          next = &other;
        }
      }
      ASSERT_NE(next, nullptr) << path;
      EXPECT_TRUE(next->text == "5,00" || next->text == "0,00") << path << ": " << next->text;
      // A millimetre apart, less what rounding to device units takes.
      EXPECT_GE(next->xMin - word.xMax, 72 / 25.4 * 0.9) << path;
    }
    EXPECT_EQ(cut, 2) << path << ": the posting in both accounts' blocks";
    // The account's name has room before "Alkusaldo:" and stays whole.
    EXPECT_EQ(text->find("Kahvionjamyyjäistentuotot").size(), 1u) << path;
  }
}

}  // namespace
}  // namespace tilivakka::platform
