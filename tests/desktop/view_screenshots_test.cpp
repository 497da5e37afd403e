// The README's pictures of the views' windows over the example book, written only when asked:
// TILIVAKKA_SCREENSHOTS=1 build/tests/tilivakka_qt_tests --gtest_filter='ViewScreenshots*'

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <cstdlib>
#include <string>

#include "desktop/book_view_windows.h"
#include "file/book_file.h"
#include "platform/qt/qt_test_application.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka::desktop {
namespace {

struct NoRequests final : BookViewRequests {
  void editAccount(int) override {}
  void editReceipt(int) override {}
};

// A window as grabbed, small: the PNG's best compression over plain RGB.
void write(QWidget& window, const char* name) {
  const std::string path = std::string(TILIVAKKA_SOURCE_DIR) + "/docs/" + name;
  QApplication::processEvents();
  const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB888);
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
  ASSERT_TRUE(readBookFile(book, std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk"));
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

}  // namespace
}  // namespace tilivakka::desktop
