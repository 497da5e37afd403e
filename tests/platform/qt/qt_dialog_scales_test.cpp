// The dialogs on screens of 96, 144 and 192 dpi: every text whole in its control and no two
// controls on top of each other. Qt takes the screen's scale once, as the application starts,
// so each scale runs in a process of its own: this test binary again, with the scale set.
// TILIVAKKA_SCREENSHOTS=1 also writes the dialogs at 192 dpi into docs/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/windows1252.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "resources/resources.h"
#include "support/process.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;
using testing::WhenShown;

struct ShownDialog {
  const DialogTemplate* dialog;
  const char* screenshot;  // the file under docs/
};

const ShownDialog kDialogs[] = {
    {&ids::receiptDialog(), "receipt-dialog-192dpi.png"},
    {&ids::accountDialog(), "account-dialog-192dpi.png"},
    {&ids::pickerDialog(), "picker-192dpi.png"},
    {&ids::generalInfoDialog(), "general-info-192dpi.png"},
    {&ids::nextPeriodDialog(), "next-period-192dpi.png"},
    {&ids::tasekirjaDialog(), "tasekirja-192dpi.png"},
    {&ids::tasekirjaNotesDialog(), "tasekirja-notes-192dpi.png"},
    {&ids::ownItemisationsDialog(), "own-itemisations-192dpi.png"},
    {&ids::aboutDialog(), "about-192dpi.png"},
};

// The texts a dialog shows beside its template's: every type a receipt line can show.
class ShownValues final : public DialogProcedure {
 public:
  explicit ShownValues(const DialogTemplate& dialog) : dialog_(dialog) {}
  void initialize(Dialog& dialog) override {
    if (dialog_.id != ids::kReceiptDialog) return;
    const char* types[] = {"Omaisuustili", "P\xe4\xe4omatili", "Tulostili", "Menotili"};
    for (int k = 0; k < 4; ++k) dialog.setText(ids::kReceiptLineType + k, types[k]);
  }
  void notify(Dialog&, int, Notification) override {}

 private:
  const DialogTemplate& dialog_;
};

QString withoutMarks(QString text) {
  return text.remove(QLatin1Char('&'));
}

// What is wrong with the shown dialog: a text that does not fit, two controls on each other.
std::vector<std::string> problemsOf(QDialog& shown, const DialogTemplate& dialog) {
  std::vector<std::string> problems;
  std::vector<std::pair<std::string, QRect>> places;
  const DialogBaseUnits units = dialogBaseUnits(shown.font());
  for (const ControlTemplate& entry : dialog.controls) {
    // The control's widget is the one at its place.
    const QPoint place =
        dialogUnitsToPixels(units, entry.x, entry.y, entry.width, entry.height).topLeft();
    QWidget* widget = nullptr;
    for (QWidget* child : shown.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->geometry().topLeft() == place) widget = child;
    }
    const std::string name =
        windows1252ToUtf8(entry.text.empty() ? std::to_string(entry.id) : std::string(entry.text));
    if (widget == nullptr) {
      problems.push_back(name + ": no widget");
      continue;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
      // Wrapped at the label's width, the text must be no wider and have no more lines than
      // the label's height holds.
      const QFontMetrics metrics = label->fontMetrics();
      const QRect room = label->contentsRect();
      const QRect needed =
          metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), label->text());
      const int lines = (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
      const int roomLines = std::max(1, room.height() / metrics.height());
      if (needed.width() > room.width() || lines > roomLines) {
        problems.push_back(name + ": needs " + std::to_string(needed.width()) + " across and " +
                           std::to_string(lines) + " line(s), has " + std::to_string(room.width()) +
                           " and " + std::to_string(roomLines));
      }
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      const int needed = button->fontMetrics().horizontalAdvance(withoutMarks(button->text()));
      // The button's frame each side of the text.
      if (needed + 4 > button->width()) {
        problems.push_back(name + ": needs " + std::to_string(needed + 4) + ", has " +
                           std::to_string(button->width()));
      }
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      const int needed = box->fontMetrics().horizontalAdvance(box->title());
      if (needed > box->width()) problems.push_back(name + ": caption wider than the frame");
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
      if (needed > textRoom(*edit)) {
        problems.push_back("field " + name + " \"" + edit->text().toStdString() + "\": needs " +
                           std::to_string(needed) + ", has " + std::to_string(textRoom(*edit)));
      }
      if (edit->font().stretch() != QFont::Unstretched &&
          edit->font().stretch() != QFont::AnyStretch && edit->toolTip() != edit->text()) {
        problems.push_back("field " + name + ": narrowed without its tooltip");
      }
    }
    if (entry.kind != ControlKind::GroupBox) places.emplace_back(name, widget->geometry());
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t k = i + 1; k < places.size(); ++k) {
      if (places[i].second.intersects(places[k].second)) {
        problems.push_back(places[i].first + " lies on " + places[k].first);
      }
    }
  }
  if (!shown.rect().contains(shown.childrenRect())) problems.push_back("controls outside");
  return problems;
}

// One scale, in the process the test below starts.
class QtDialogsAtOneScale : public testing::QtWidgetTest {};

TEST_F(QtDialogsAtOneScale, EveryTextFitsAndNoControlLiesOnAnother) {
  const char* scale = std::getenv("TILIVAKKA_DIALOG_SCALE");
  if (scale == nullptr) GTEST_SKIP() << "run by QtDialogScales with the screen's scale set";
  testing::OwnerWindow owner;
  QtDialogHost host;
  const bool screenshots =
      std::getenv("TILIVAKKA_SCREENSHOTS") != nullptr && std::string(scale) == "192";
  for (const ShownDialog& shownDialog : kDialogs) {
    ShownValues procedure(*shownDialog.dialog);
    const WhenShown<QDialog> hand([&](QDialog& shown) {
      for (const std::string& problem : problemsOf(shown, *shownDialog.dialog)) {
        ADD_FAILURE() << scale << " dpi, " << windows1252ToUtf8(shownDialog.dialog->caption) << ": "
                      << problem;
      }
      if (screenshots) {
        const QString path = QStringLiteral(TILIVAKKA_SOURCE_DIR "/docs/") +
                             QString::fromLatin1(shownDialog.screenshot);
        QApplication::processEvents();
        EXPECT_TRUE(shown.grab().save(path, "PNG", 0)) << path.toStdString();
      }
      shown.done(0);
    });
    host.run(*shownDialog.dialog, procedure, owner);
  }
}

TEST(QtDialogScales, At96And144And192Dpi) {
  // The desktop's scale (QT_SCALE_FACTOR, as a 200 % screen gives) and the font's own dpi
  // (QT_FONT_DPI, as Xft.dpi gives): the one keeps the layout and draws it finer, the other
  // grows the dialog units with the font.
  const std::pair<const char*, std::string> scales[] = {
      {"96", "QT_SCALE_FACTOR=1"}, {"144", "QT_SCALE_FACTOR=1.5"}, {"192", "QT_SCALE_FACTOR=2"},
      {"144", "QT_FONT_DPI=144"},  {"192", "QT_FONT_DPI=192"},
  };
  for (const auto& [dpi, setting] : scales) {
    std::vector<std::string> environment = {"LC_ALL=C", "QT_QPA_PLATFORM=offscreen",
                                            std::string("TILIVAKKA_DIALOG_SCALE=") + dpi, setting};
    for (const char* passed : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                               "TILIVAKKA_SCREENSHOTS", "QT_QPA_FONTDIR", "HOME"}) {
      if (const char* value = std::getenv(passed)) {
        environment.push_back(std::string(passed) + "=" + value);
      }
    }
    // Screenshots come from the first 192 dpi run only.
    if (setting == "QT_FONT_DPI=192") {
      std::erase_if(environment,
                    [](const std::string& v) { return v.starts_with("TILIVAKKA_SCREENSHOTS="); });
    }
    const auto run = tilivakka::testing::runProcess(
        tilivakka::testing::thisProgram(),
        {"--gtest_filter=QtDialogsAtOneScale.*", "--gtest_brief=1"}, environment);
    EXPECT_EQ(run.exitCode, 0) << setting << ":\n" << run.output << run.errors;
  }
}

}  // namespace
}  // namespace tilivakka::platform
