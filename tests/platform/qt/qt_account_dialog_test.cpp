// The account dialog on real widgets: the program's own procedure in the Qt backend's dialog host,
// opened from the main window's menu as the user opens it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/account_dialog.h"
#include "platform/qt/qt_shell_fixture.h"
#include "support/book_builder.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;
using testing::clickOn;
using testing::control;
using testing::DialogHand;
using testing::enabledButtons;
using testing::focusedId;
using testing::shownText;
using testing::typeOver;
using tilivakka::testing::addAccount;

// OK, OK seuraava, Peruuta, Poista, Edellinen, Seuraava, Lopeta.
std::string commandButtons(QWidget& dialog) {
  // One digit for each button in the order listed, 1 for an enabled one: "1010000" means that OK
  // and Peruuta can be pressed, "0001111" that everything from Poista on can.
  return enabledButtons(
      dialog, {ids::kAccountOk, ids::kAccountOkNext, ids::kAccountCancel, ids::kAccountDelete,
               ids::kAccountPrevious, ids::kAccountNext, ids::kAccountClose});
}

class QtAccountDialog : public testing::QtShellTest {};

// Both dialogs run inside chooseMenuCommand, so the hands that play the user must exist before it
// is called. What they see is kept and checked after the command has returned.
TEST_F(QtAccountDialog, ChangingAnAccountFromTheMenuEnablesOkAndStoringPutsItInNumberOrder) {
  addAccount(book(), 1000, AccountType::Asset, "Kassa");
  addAccount(book(), 2000, AccountType::Asset, "Pankkitili", 123450);
  addAccount(book(), 3000, AccountType::Capital, "Oma pääoma");
  addAccount(book(), 4000, AccountType::Income, "Jäsenmaksut");
  // Amounts are whole cents: 98765 is shown as "987,65". The end of the test expects storing to
  // clear this sum, the posting count and the flag, so none of them may start at its cleared
  // value.
  book().accounts[2].balanceDebit = 98765;
  book().accounts[2].postingCount = 3;
  book().balancesCalculated = true;

  // The picker's second line is the account at index 2.
  const DialogHand picker("Tiedot:", {[](QDialog& shown) {
                            // One Down goes from the first line, account 1000, to account 2000,
                            // and Return chooses it.
                            testing::pressKey(&shown, Qt::Key_Down);
                            testing::pressKey(&shown, Qt::Key_Return);
                          }});
  // Declared before the hand that fills it through a reference, so that it outlives the hand.
  struct Seen {
    std::string focus, number, name, type, openingDebit, openingCredit, balanceDebit;
    bool rangesEnabled = true;
    std::string viewing, afterOneKey, afterOk, numberAfterOk, previous;
  } seen;
  const DialogHand dialog(
      "Tilin tiedot", {[&seen](QDialog& shown) {
        seen.focus = focusedId(shown);
        seen.number = shownText(shown, ids::kAccountNumber);
        seen.name = shownText(shown, ids::kAccountName);
        seen.type = control<QComboBox>(shown, ids::kAccountType)->currentText().toStdString();
        seen.openingDebit = shownText(shown, ids::kAccountOpeningDebit);
        seen.openingCredit = shownText(shown, ids::kAccountOpeningCredit);
        seen.balanceDebit = shownText(shown, ids::kAccountBalanceDebit);
        // Joined with "or", so that the single false expected below proves both range fields
        // disabled.
        seen.rangesEnabled = control<QLineEdit>(shown, ids::kAccountRangeStart)->isEnabled() ||
                             control<QLineEdit>(shown, ids::kAccountRangeEnd)->isEnabled();
        seen.viewing = commandButtons(shown);

        // The number is typed in two parts to see the buttons after a single key: "3" replaces the
        // 2000 and "500" follows it, which makes 3500.
        typeOver(shown, "3");
        seen.afterOneKey = commandButtons(shown);
        testing::typeText(shown.focusWidget(), QStringLiteral("500"));
        clickOn(shown, ids::kAccountOk);
        seen.afterOk = commandButtons(shown);
        seen.numberAfterOk = shownText(shown, ids::kAccountNumber);
        // The account that comes up tells where the stored one went: before index 3 stands 3000,
        // while before its old index 2 it would be 1000.
        clickOn(shown, ids::kAccountPrevious);
        seen.previous = shownText(shown, ids::kAccountNumber);
        clickOn(shown, ids::kAccountClose);
      }});
  // Returns after Lopeta has closed the account dialog, so seen is complete from here on.
  chooseMenuCommand(ids::kCommandChangeAccount);

  // The number field has the focus from the start; the typing above goes to the focused field and
  // relies on it.
  EXPECT_EQ(seen.focus, "2401");
  EXPECT_EQ(seen.number, "2000");
  EXPECT_EQ(seen.name, "Pankkitili");
  EXPECT_EQ(seen.type, "Omaisuustili");
  EXPECT_EQ(seen.openingDebit, "1234,50");
  EXPECT_EQ(seen.openingCredit, "0,00");
  EXPECT_EQ(seen.balanceDebit, "987,65");
  EXPECT_FALSE(seen.rangesEnabled);
  // With nothing changed there is nothing to store or cancel, so Poista, Edellinen, Seuraava and
  // Lopeta are the enabled ones.
  EXPECT_EQ(seen.viewing, "0001111");
  EXPECT_EQ(seen.afterOneKey, "1010000") << "the first key moves the buttons to Changed";
  // Stored as 3500, the account moved to index 3, from where "Edellinen" leads to 3000.
  EXPECT_EQ(seen.afterOk, "0001111");
  EXPECT_EQ(seen.numberAfterOk, "3500");
  EXPECT_EQ(seen.previous, "3000");

  std::vector<std::int16_t> numbers;
  // Accounts are counted from 1, so accountCount() is itself the last index.
  for (int i = 1; i <= book().accountCount(); ++i) numbers.push_back(book().accounts[i].number);
  EXPECT_EQ(numbers, (std::vector<std::int16_t>{1000, 3000, 3500, 4000}));
  const Tili& stored = book().accounts[3];
  EXPECT_EQ(stored.name.str(), "Pankkitili");
  // The opening balance moves along with the account; the calculated sum and the posting count
  // start again from zero.
  EXPECT_EQ(stored.openingDebit, 123450);
  EXPECT_EQ(stored.balanceDebit, 0);
  EXPECT_EQ(stored.postingCount, 0);
  EXPECT_TRUE(book().modified);
  EXPECT_FALSE(book().balancesCalculated);
}

TEST_F(QtAccountDialog, EveryControlStandsWhereItsDialogUnitsPutIt) {
  struct Place {
    const char* what;
    int x, y, width, height;
  };
  // A few of each kind, as the dialog's table gives them.
  constexpr Place kFields[] = {
      {"2401", 37, 4, 29, 12},   {"2402", 37, 19, 126, 12}, {"2421", 49, 50, 46, 12},
      {"2422", 109, 50, 46, 12}, {"2423", 50, 65, 46, 12},  {"2431", 109, 100, 46, 12},
      {"2432", 49, 100, 46, 12}, {"2411", 171, 3, 49, 14},  {"2416", 225, 39, 49, 14},
      {"2417", 225, 57, 49, 14}, {"3102", 171, 57, 49, 14},
  };
  // Frames and labels are looked up by their texts, the fields above by their ids.
  constexpr Place kFrames[] = {{"Saldot", 4, 35, 159, 44}, {"Summat", 4, 83, 159, 33}};
  constexpr Place kColumnLabels[] = {{"DEBET", 40, 42, 60, 8},
                                     {"KREDIT", 100, 42, 60, 8},
                                     {"Alku", 40, 92, 60, 8},
                                     {"Loppu", 100, 92, 60, 8}};
  // The labels' widths are the template's own; where they start is the dialog's.
  constexpr Place kLabelCorners[] = {{"Numero:", 2, 6, 0, 0},  {"Tyyppi:", 70, 6, 0, 0},
                                     {"Selite:", 2, 22, 0, 0}, {"Alkusaldo:", 6, 52, 0, 0},
                                     {"Saldo:", 16, 65, 0, 0}, {"Rajat:", 6, 102, 0, 0}};

  // Differences are collected instead of failing one by one, so a single run names every control
  // that is out of place.
  std::vector<std::string> misplaced;
  const DialogHand dialog(
      "Tilin tiedot", {[&](QDialog& shown) {
        const DialogBaseUnits units = dialogBaseUnits(shown.font());
        // Converts with the shown dialog's own font, so the tables stay in dialog units whatever
        // the font measures.
        const auto pixels = [units](const Place& p) {
          return dialogUnitsToPixels(units, p.x, p.y, p.width, p.height);
        };
        // The comparison is exact to the pixel. A control that was not found comes in as an empty
        // rectangle and is reported like a misplaced one.
        const auto check = [&misplaced](const char* what, QRect is, QRect expected) {
          if (is == expected) return;
          std::ostringstream line;
          line << what << " at ";
          PrintTo(is, &line);
          line << " instead of ";
          PrintTo(expected, &line);
          misplaced.push_back(line.str());
        };
        check("dialog size", QRect(QPoint(), shown.size()), pixels({"", 0, 0, 278, 122}));
        // The place counts from the corner of the main window's client area, 24 units across and
        // 25 down. Both rectangles have the same empty size, so only the corners are compared.
        check("dialog place", QRect(shown.frameGeometry().topLeft(), QSize()),
              QRect(dynamic_cast<const QtWindow&>(*window).clientOrigin() +
                        pixels({"", 24, 25, 0, 0}).topLeft(),
                    QSize()));
        for (const Place& p : kFields) {
          // A control's object name is its id in decimal digits.
          const auto* widget = shown.findChild<QWidget*>(QString::fromUtf8(p.what));
          check(p.what, widget ? widget->geometry() : QRect(), pixels(p));
        }
        const auto* types = control<QComboBox>(shown, ids::kAccountType);
        // The height is that of the open list, 95 units.
        check("2403", QRect(types->pos(), QSize(types->width(), 0)), pixels({"", 100, 4, 63, 0}));
        for (const Place& p : kFrames) {
          QRect at;
          for (auto* box : shown.findChildren<QGroupBox*>()) {
            if (box->title() == QString::fromUtf8(p.what)) at = box->geometry();
          }
          check(p.what, at, pixels(p));
        }
        const auto labelAt = [&shown](const char* text) {
          for (auto* label : shown.findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(text)) {
              return label->geometry();
            }
          }
          return QRect();
        };
        for (const Place& p : kColumnLabels) {
          check(p.what, labelAt(p.what), pixels(p));
        }
        for (const Place& p : kLabelCorners) {
          // Leaves the size out on both sides, as the table gives none for these labels.
          check(p.what, QRect(labelAt(p.what).topLeft(), QSize()),
                QRect(pixels(p).topLeft(), QSize()));
        }
        EXPECT_FALSE(shown.windowFlags() & Qt::WindowCloseButtonHint);
        // The dialog has to be ended here, or openAccountDialog below would not return.
        clickOn(shown, ids::kAccountCancel);
      }});
  Shell running = shell();
  openAccountDialog(running, EditorMode::Enter, 0);
  EXPECT_EQ(misplaced, std::vector<std::string>{});
}

// The first row from the top at which the box draws anything, away from its title: its frame's
// top line.
int frameLineRow(QGroupBox& box) {
  // Looks down one pixel column 20 from the right edge, since the title at the left would be met
  // before the line. The colour of row 0 counts as background; a column of one colour gives -1.
  const QImage image = box.grab().toImage();
  const int x = image.width() - 20;
  const QRgb above = image.pixel(x, 0);
  for (int y = 1; y < image.height(); ++y) {
    if (image.pixel(x, y) != above) return y;
  }
  return -1;
}

TEST_F(QtAccountDialog, TheColumnLabelsStandInsideTheFramesUnderTheirTitles) {
  std::vector<std::string> outside;
  const DialogHand dialog(
      "Tilin tiedot", {[&outside](QDialog& shown) {
        const auto frames = shown.findChildren<QGroupBox*>();
        ASSERT_EQ(frames.size(), 2);
        for (QLabel* label : shown.findChildren<QLabel*>()) {
          for (QGroupBox* box : frames) {
            // Labels outside the frame, such as "Numero:", are passed over.
            if (!box->geometry().contains(label->geometry())) continue;
            // The row counts from the top of the box and the label from the top of the dialog, so
            // the box's own place is added. With 13 pixels to 8 units "Saldot" starts at 35 * 13 /
            // 8, pixel 57, and "DEBET" at 42 * 13 / 8, pixel 68: the line may be at row 10 of the
            // box at the lowest.
            const int line = box->y() + frameLineRow(*box);
            if (label->y() <= line) {
              outside.push_back(label->text().toStdString() + " under " + std::to_string(line));
            }
          }
        }
        clickOn(shown, ids::kAccountCancel);
      }});
  Shell running = shell();
  openAccountDialog(running, EditorMode::Enter, 0);
  EXPECT_EQ(outside, std::vector<std::string>{});
}

}  // namespace
}  // namespace tilivakka::platform
