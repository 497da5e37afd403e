// The README's pictures of the views' windows and the budget's table over the example book,
// written only when asked:
// TILIVAKKA_SCREENSHOTS=1 build/tests/tilivakka_qt_tests --gtest_filter='ViewScreenshots*'

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "budget/budget_csv.h"
#include "desktop/book_view_windows.h"
#include "desktop/budget_window.h"
#include "file/book_file.h"
#include "platform/qt/qt_test_application.h"
#include "support/decimal_separator_scope.h"
#include "support/temporary_folder.h"

namespace tilivakka::desktop {
namespace {

using tilivakka::testing::TemporaryFolder;

// GCC 12 warns of a bound it imagines in a literal added to a string here.
std::string sourceFile(const std::string& relative) {
  // Paths start from the source folder the build names, not from the working directory.
  return (std::filesystem::path(TILIVAKKA_SOURCE_DIR) / relative).string();
}

// The windows ask the program to open an account or a receipt through this interface; a picture
// needs neither.
struct NoRequests final : BookViewRequests {
  void editAccount(int) override {}
  void editReceipt(int) override {}
};

// Text and lines on flat colours: a palette of the 256 colours most used keeps every colour of
// the surfaces and nearly every shade of the letters' edges, at a third of the file's size.
QImage withPalette(const QImage& image) {
  std::unordered_map<QRgb, int> uses;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++uses[image.pixel(x, y)];
  }
  // The count comes first in the pair, so the descending sort puts the most used colours in front.
  // Equal counts are ordered by the colour's value, which keeps the palette from depending on the
  // order of the hash map.
  std::vector<std::pair<int, QRgb>> byUse;
  for (const auto& [colour, count] : uses) byUse.emplace_back(count, colour);
  std::sort(byUse.begin(), byUse.end(), std::greater<>());
  QList<QRgb> palette;
  for (std::size_t i = 0; i < byUse.size() && i < 256; ++i) palette.push_back(byUse[i].second);
  // An 8-bit index has room for no more than 256 colours. A colour left out goes to the nearest
  // one in the palette, and ThresholdDither does it without scattering dots over the flat
  // surfaces.
  return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

void write(QWidget& window, const char* name) {
  const std::string path = sourceFile(std::string("docs/") + name);
  // Lets pending layout and painting finish, since grab takes the window as it stands.
  QApplication::processEvents();
  // RGB32 makes each pixel opaque, so colours are counted by their red, green and blue alone.
  const QImage image = withPalette(window.grab().toImage().convertToFormat(QImage::Format_RGB32));
  // For PNG the quality sets only the compression: 0 asks for the smallest file and loses nothing.
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG", 0)) << path;
}

class ViewScreenshots : public platform::testing::QtWidgetTest {};

TEST_F(ViewScreenshots, OfTheExampleBook) {
  // The test writes into the source tree, so an ordinary run skips it. Only the variable's
  // presence counts: any value turns it on, even 0.
  if (std::getenv("TILIVAKKA_SCREENSHOTS") == nullptr) {
    GTEST_SKIP() << "TILIVAKKA_SCREENSHOTS=1 writes docs/saldot.png, docs/kuittiluettelo.png and "
                    "docs/tilin-tapahtumat.png";
  }
  const tilivakka::testing::DecimalSeparatorScope finnish(',');
  Book book;
  ASSERT_TRUE(readBookFile(book, sourceFile("examples/malliyhdistys.tvk")));
  NoRequests requests;
  // The windows ask for their stored sizes through this function. Fixed answers make the pictures
  // the same size on each run: 900 x 400 for the balances and 720 x 400 for the others. Any other
  // key gets the fallback it came with.
  const auto size = [](std::string_view section, std::string_view key, int fallback) {
    if (key == "Width") return section == "Saldot" ? 900 : 720;
    if (key == "Height") return 400;
    return fallback;
  };
  // The second function receives what the windows would store and drops it, so a run leaves no
  // settings behind.
  BookViewWindows views(book, requests, nullptr, {size, [](auto, auto, auto) {}});

  views.show(BookView::Balances);
  write(*views.window(BookView::Balances), "saldot.png");

  views.show(BookView::ReceiptList);
  QWidget& list = *views.window(BookView::ReceiptList);
  list.findChild<QLineEdit*>("search")->setText(QString::fromUtf8("sähkö"));
  write(list, "kuittiluettelo.png");

  views.showAccountPostings(2);  // 1010 Pankkitili, as one ticks it against the statement
  write(*views.window(BookView::AccountPostings), "tilin-tapahtumat.png");
}

// Receipts with their documents: a scanned receipt drawn here, an invoice, one file missing.
struct DocumentRequests final : BookViewRequests {
  void editAccount(int) override {}
  void editReceipt(int) override {}
  std::vector<int> documentCountsBySlot() const override {
    // Forty entries of one document each, except for none at indexes 3 and 9 and three at index 6,
    // so the list shows receipts of each sort.
    std::vector<int> counts(40, 1);
    counts[3] = 0;
    counts[6] = 3;
    counts[9] = 0;
    return counts;
  }
  std::vector<ShownDocument> documentsOf(int slot) const override {
    if (slot != 7) return {};
    std::vector<ShownDocument> shown(3);
    shown[0].id = 1;
    shown[0].name = "lasku-2026-03.pdf";
    shown[0].type = "application/pdf";
    shown[1].id = 2;
    shown[1].name = "kuitti-sahko.jpg";
    shown[1].type = "image/jpeg";
    shown[2].id = 3;
    shown[2].name = "tiliote-2026-03.pdf";
    shown[2].type = "application/pdf";
    // Only this document is given a state, the text that says its file is missing; the other two
    // keep the default.
    shown[2].state = "Tiedosto puuttuu";
    return shown;
  }
  // The invoice as a PDF of two pages: the bill, then its terms.
  std::string documentBytes(const ShownDocument& document) const override {
    // Only document 1 is a PDF; any other id is answered with the drawn JPEG.
    if (document.id != 1) return receiptJpeg();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 72 dots to the inch one unit is one point. Size and resolution are set before the painter
    // starts, because the layout below is reckoned from the writer's width and height.
    writer.setResolution(72);
    QPainter painter(&writer);
    drawBill(painter, QRect(0, 0, writer.width(), writer.height()));
    writer.newPage();
    painter.drawText(QRect(30, 40, writer.width() - 60, 200), Qt::TextWordWrap,
                     QString::fromUtf8("Maksuehdot: 14 päivää netto. Viivästyskorko 8 %."));
    // The end of the PDF is written only here, so the bytes must not be read before it.
    painter.end();
    return bytes.toStdString();
  }
  std::string receiptJpeg() const {
    // The new image's pixels are undefined until drawBill fills the whole area. At 300 x 420 the
    // bill is drawn at its own size, with a scale of 1.
    QImage receipt(300, 420, QImage::Format_RGB32);
    QPainter painter(&receipt);
    drawBill(painter, receipt.rect());
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    receipt.save(&buffer, "JPEG");
    return bytes.toStdString();
  }
  // An electricity bill, drawn on 300 x 420 units scaled to the area.
  static void drawBill(QPainter& painter, QRect area) {
    // The caller's painter gets its font, pen and scale back at the end, so the terms on the PDF's
    // second page are drawn in plain page units.
    painter.save();
    painter.translate(area.topLeft());
    // The decimal divisors matter: in whole numbers a width of 420 over 300 would be 1 and not
    // 1.4. The move comes before the scaling, so the area's corner is not scaled with the drawing.
    // Each axis has its own scale, so an area of another shape stretches the bill.
    painter.scale(area.width() / 300.0, area.height() / 420.0);
    painter.fillRect(QRect(0, 0, 300, 420), QColor(250, 248, 240));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRect(0, 20, 300, 30), Qt::AlignCenter, "Sähkö Oy");
    font.setPixelSize(14);
    painter.setFont(font);
    const char* lines[] = {"Lasku 2026-03", "Sähkö 1.-31.3.", "Perusmaksu", "", "Yhteensä"};
    const char* amounts[] = {"", "84,20", "12,40", "", "96,60 €"};
    // Rows are 28 units apart, and the fourth is left empty to set the total apart. The amounts
    // add up: 84,20 + 12,40 = 96,60.
    for (int i = 0; i < 5; ++i) {
      painter.drawText(QRect(30, 90 + i * 28, 150, 24), Qt::AlignLeft, QString::fromUtf8(lines[i]));
      painter.drawText(QRect(150, 90 + i * 28, 120, 24), Qt::AlignRight,
                       QString::fromUtf8(amounts[i]));
    }
    // The line lies at 90 + 112 - 4 = 198, four units above the top of the total's row at 202.
    painter.drawLine(30, 90 + 4 * 28 - 4, 270, 90 + 4 * 28 - 4);
    painter.restore();
  }
};

TEST_F(ViewScreenshots, OfTheReceiptListWithItsDocuments) {
  if (std::getenv("TILIVAKKA_SCREENSHOTS") == nullptr) {
    GTEST_SKIP() << "TILIVAKKA_SCREENSHOTS=1 writes docs/kuittiluettelo-tositteet.png";
  }
  const tilivakka::testing::DecimalSeparatorScope finnish(',');
  Book book;
  ASSERT_TRUE(readBookFile(book, sourceFile("examples/malliyhdistys.tvk")));
  DocumentRequests requests;
  const auto size = [](std::string_view, std::string_view key, int fallback) {
    if (key == "Width") return 960;
    if (key == "Height") return 440;
    return fallback;
  };
  BookViewWindows views(book, requests, nullptr, {size, [](auto, auto, auto) {}});
  views.show(BookView::ReceiptList);
  QWidget& list = *views.window(BookView::ReceiptList);
  auto* table = list.findChild<QTableView*>("table");
  ASSERT_NE(table, nullptr);
  // The seventh row, counting from 0. It has to be chosen before write, which pictures the window
  // as it is at that moment.
  table->setCurrentIndex(table->model()->index(6, 0));
  write(list, "kuittiluettelo-tositteet.png");
}

// The dialog hands its output over through this interface; the picture needs none.
struct NoBudgetActions final : budget::BudgetActions {
  void output(const budget::BudgetEditor&, budget::BudgetReport, budget::BudgetOutput) override {}
};

TEST_F(ViewScreenshots, OfTheBudgetTable) {
  if (std::getenv("TILIVAKKA_SCREENSHOTS") == nullptr) {
    GTEST_SKIP() << "TILIVAKKA_SCREENSHOTS=1 writes docs/talousarvio.png";
  }
  const tilivakka::testing::DecimalSeparatorScope finnish(',');
  Book book;
  ASSERT_TRUE(readBookFile(book, sourceFile("examples/malliyhdistys.tvk")));
  const Result<budget::Budget> budget = budget::readBudgetCsv(
      TemporaryFolder::read(sourceFile("examples/malliyhdistys-talousarvio.csv")), book,
      "malliyhdistys-talousarvio.csv");
  // ASSERT ends the test here, so value() below is never called on a failed result.
  ASSERT_TRUE(budget);
  const PeriodDates year{packDate(1, 1, 2026), packDate(31, 12, 2026)};
  // Declared before the dialog, which works on the editor inside this result, so it is still there
  // when the dialog is destroyed.
  Result<budget::BudgetEditor> editor =
      budget::BudgetEditor::open(book, budget.value(), year, packDate(30, 9, 2026));
  ASSERT_TRUE(editor);
  NoBudgetActions actions;
  BudgetDialog dialog(editor.value(), actions, nullptr);
  // This dialog is given no function for stored sizes, so its size is set directly.
  dialog.resize(900, 520);
  dialog.show();
  write(dialog, "talousarvio.png");
}

}  // namespace
}  // namespace tilivakka::desktop
