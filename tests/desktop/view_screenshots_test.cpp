// The README's pictures of the views' windows and the budget's table over the example book,
// written only when asked:
// TILIVAKKA_SCREENSHOTS=1 build/tests/tilivakka_qt_tests --gtest_filter='ViewScreenshots*'

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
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
  std::vector<std::pair<int, QRgb>> byUse;
  for (const auto& [colour, count] : uses) byUse.emplace_back(count, colour);
  std::sort(byUse.begin(), byUse.end(), std::greater<>());
  QList<QRgb> palette;
  for (std::size_t i = 0; i < byUse.size() && i < 256; ++i) palette.push_back(byUse[i].second);
  return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

void write(QWidget& window, const char* name) {
  const std::string path = std::string(TILIVAKKA_SOURCE_DIR) + "/docs/" + name;
  QApplication::processEvents();
  const QImage image = withPalette(window.grab().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG", 0)) << path;
}

class ViewScreenshots : public platform::testing::QtWidgetTest {};

TEST_F(ViewScreenshots, OfTheExampleBook) {
  if (std::getenv("TILIVAKKA_SCREENSHOTS") == nullptr) {
    GTEST_SKIP() << "TILIVAKKA_SCREENSHOTS=1 writes docs/saldot.png, docs/kuittiluettelo.png and "
                    "docs/tilin-tapahtumat.png";
  }
  const tilivakka::testing::DecimalSeparatorScope finnish(',');
  Book book;
  ASSERT_TRUE(
      readBookFile(book, std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk"));
  NoRequests requests;
  const auto size = [](std::string_view section, std::string_view key, int fallback) {
    if (key == "Width") return section == "Saldot" ? 900 : 720;
    if (key == "Height") return 400;
    return fallback;
  };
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

struct NoBudgetActions final : budget::BudgetActions {
  void output(const budget::BudgetEditor&, budget::BudgetReport, budget::BudgetOutput) override {}
};

TEST_F(ViewScreenshots, OfTheBudgetTable) {
  if (std::getenv("TILIVAKKA_SCREENSHOTS") == nullptr) {
    GTEST_SKIP() << "TILIVAKKA_SCREENSHOTS=1 writes docs/talousarvio.png";
  }
  const tilivakka::testing::DecimalSeparatorScope finnish(',');
  Book book;
  ASSERT_TRUE(
      readBookFile(book, std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk"));
  const Result<budget::Budget> budget =
      budget::readBudgetCsv(TemporaryFolder::read(std::string(TILIVAKKA_SOURCE_DIR) +
                                                  "/examples/malliyhdistys-talousarvio.csv"),
                            book, "malliyhdistys-talousarvio.csv");
  ASSERT_TRUE(budget);
  const PeriodDates year{packDate(1, 1, 2026), packDate(31, 12, 2026)};
  Result<budget::BudgetEditor> editor =
      budget::BudgetEditor::open(book, budget.value(), year, packDate(30, 9, 2026));
  ASSERT_TRUE(editor);
  NoBudgetActions actions;
  BudgetDialog dialog(editor.value(), actions, nullptr);
  dialog.resize(900, 520);
  dialog.show();
  write(dialog, "talousarvio.png");
}

}  // namespace
}  // namespace tilivakka::desktop
