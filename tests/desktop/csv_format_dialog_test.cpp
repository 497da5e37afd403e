/*
 * Checks the dialog where a user confirms how a bank statement's CSV columns map to fields. Each
 * test turns raw bytes into a question carrying a proposed format, changes the drop-downs by
 * index, and reads back the preview, the format shown and the format chosen. The shown format
 * follows the drop-downs at once, while the chosen one stays empty until OK accepts a mapping that
 * can read the file. Message boxes and the modal call are answered by handlers set up before the
 * step that opens them.
 */
#include "desktop/csv_format_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "support/ansi.h"

namespace tilivakka::desktop {
namespace {

using platform::toQt;
using platform::testing::WhenShown;

// Object names of the field drop-downs, in the same order as the expected indexes in the first
// test; the two arrays are read in step.
constexpr std::array<const char*, 9> kFieldNames = {
    "date", "amount", "in", "out", "sign", "party", "message", "reference", "balance"};

// A Windows-1252 export: the header names the columns, the amounts have a decimal comma.
const std::string kExport = tilivakka::testing::ansi(
    "Kirjauspäivä;Arvopäivä;Määrä EUROA;Saaja/Maksaja;Viite;Viesti\n"
    "05.01.2026;05.01.2026;12,50;Matti Meikäläinen;;Jäsenmaksu\n"
    "07.01.2026;07.01.2026;-1 234,50;Sähkö Oy;00000000000000012344;\n");

QComboBox& box(QWidget& dialog, const char* name) {
  auto* found = dialog.findChild<QComboBox*>(name);
  // Throwing fails the test with the missing name, and lets callers use the reference without a
  // null check.
  if (found == nullptr) throw std::runtime_error(std::string("no drop-down ") + name);
  return *found;
}

QPushButton& button(QWidget& dialog, const char* name) {
  auto* found = dialog.findChild<QPushButton*>(name);
  if (found == nullptr) throw std::runtime_error(std::string("no button ") + name);
  return *found;
}

std::vector<QString> itemsOf(const QComboBox& box) {
  std::vector<QString> items;
  for (int k = 0; k < box.count(); ++k) items.push_back(box.itemText(k));
  return items;
}

QString cellOf(const QTableView& table, int row, int column) {
  return table.model()->data(table.model()->index(row, column)).toString();
}

CsvFormatQuestion questionOf(const std::string& bytes) {
  // The file name holds "[*]" on purpose: Qt takes that in a window title as the place of the
  // modified mark, and only a doubled "[*][*]" shows it literally.
  return {"tiliote [*].csv", bytes, proposeCsvFormat(bytes)};
}

class CsvFormatDialogTest : public platform::testing::QtWidgetTest {};

TEST_F(CsvFormatDialogTest, ShowsTheFileSplitAndTheProposalChosen) {
  CsvFormatDialog dialog(nullptr, questionOf(kExport));
  EXPECT_EQ(dialog.windowTitle(), QString("Tiliotteen sarakkeet - tiliote [*][*].csv"));

  const auto& table = *dialog.findChild<QTableView*>("preview");
  // The header line counts as a row, so two transactions give three, and the newline at the end
  // adds none.
  ASSERT_EQ(table.model()->rowCount(), 3);
  ASSERT_EQ(table.model()->columnCount(), 6);
  EXPECT_EQ(cellOf(table, 0, 0), QString("Kirjauspäivä"));
  EXPECT_EQ(cellOf(table, 1, 3), QString("Matti Meikäläinen"));
  // Both headers count from 1 while the model's indexes count from 0, so index 2 reads "3".
  EXPECT_EQ(table.model()->headerData(2, Qt::Horizontal).toString(), QString("3"));
  EXPECT_EQ(table.model()->headerData(1, Qt::Vertical).toString(), QString("2")) << "line";

  // An index here is the column number counted from 1, and 0 is "(ei mitään)". Viesti is the sixth
  // column, so message is 6; in, out, sign and balance have no column in this export. Of the two
  // date columns the first is proposed.
  const std::array<int, 9> proposed = {1, 3, 0, 0, 0, 4, 6, 5, 0};
  for (std::size_t k = 0; k < kFieldNames.size(); ++k) {
    EXPECT_EQ(box(dialog, kFieldNames[k]).currentIndex(), proposed[k]) << kFieldNames[k];
  }
  EXPECT_EQ(itemsOf(box(dialog, "date")),
            (std::vector<QString>{"(ei mitään)", "1: Kirjauspäivä", "2: Arvopäivä",
                                  "3: Määrä EUROA", "4: Saaja/Maksaja", "5: Viite", "6: Viesti"}));
  EXPECT_EQ(box(dialog, "separator").currentText(), QString(";"));
  EXPECT_EQ(itemsOf(box(dialog, "separator")), (std::vector<QString>{";", ",", "sarkain", "|"}));
  EXPECT_EQ(box(dialog, "decimal").currentText(), QString(","));
  EXPECT_EQ(dialog.shown(), proposeCsvFormat(kExport));
  // The proposal is only shown so far; nothing counts as chosen before OK.
  EXPECT_FALSE(dialog.chosen());
  dialog.show();
  EXPECT_EQ(dialog.focusWidget(), &box(dialog, "date"));
  dialog.reject();
}

// A screen reader reads each drop-down with the label beside it.
TEST_F(CsvFormatDialogTest, EveryDropDownIsNamedByItsLabel) {
  CsvFormatDialog dialog(nullptr, questionOf(kExport));
  const std::vector<std::pair<const char*, QString>> labelled = {
      {"date", "Päiväys"},     {"amount", "Summa"},
      {"in", "Sisään"},        {"out", "Ulos"},
      {"sign", "Etumerkki"},   {"party", "Maksaja tai saaja"},
      {"message", "Viesti"},   {"reference", "Viite"},
      {"separator", "Erotin"}, {"decimal", "Desimaalimerkki"},
  };
  for (const auto& [name, text] : labelled) {
    QComboBox& control = box(dialog, name);
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    // Looks the label up by its buddy, so a label that merely stands beside the drop-down without
    // being tied to it does not pass.
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const QLabel* l) { return l->buddy() == &control; });
    ASSERT_NE(label, labels.end()) << name;
    EXPECT_EQ((*label)->text(), text) << name;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(accessible, nullptr) << name;
    EXPECT_EQ(control.accessibleName(), text) << name;
    // On Linux a drop-down's accessible name is its current item; the label is a relation.
    const auto relations = accessible->relations(QAccessible::Label);
    ASSERT_EQ(relations.size(), 1) << name;
    EXPECT_EQ(relations.front().first->object(), *label) << name;
  }
}

TEST_F(CsvFormatDialogTest, AnotherSeparatorRedrawsThePreviewAndTheColumns) {
  const std::string bytes =
      "Pvm;Summa;Nimi, osoite;Viesti\n"
      "5.1.2026;12,50;Matti, Turku;Jäsenmaksu\n";
  CsvFormatDialog dialog(nullptr, questionOf(bytes));
  const auto& table = *dialog.findChild<QTableView*>("preview");
  ASSERT_EQ(table.model()->columnCount(), 4);
  ASSERT_EQ(box(dialog, "message").currentIndex(), 4);
  ASSERT_EQ(box(dialog, "amount").currentIndex(), 2);

  // Split at commas, the header gives two cells, "Pvm;Summa;Nimi" and "osoite;Viesti", but the
  // second line gives three: "5.1.2026;12", "50;Matti" and "Turku;Jäsenmaksu". The widest line
  // sets the column count, and the third column, having no header text, is listed by its number
  // alone.
  box(dialog, "separator").setCurrentIndex(1);  // ","
  EXPECT_EQ(table.model()->columnCount(), 3);
  EXPECT_EQ(cellOf(table, 0, 1), QString("osoite;Viesti"));
  EXPECT_EQ(itemsOf(box(dialog, "party")),
            (std::vector<QString>{"(ei mitään)", "1: Pvm;Summa;Nimi", "2: osoite;Viesti", "3"}));
  EXPECT_EQ(box(dialog, "amount").currentIndex(), 2) << "a column the split still has stays";
  // Message was column 4 and only 3 are left, so it falls back to 0 instead of pointing past the
  // split.
  EXPECT_EQ(box(dialog, "message").currentIndex(), 0) << "one beyond it is none";
  EXPECT_EQ(dialog.shown().separator, ',');

  box(dialog, "separator").setCurrentIndex(2);  // a tab: one column
  EXPECT_EQ(table.model()->columnCount(), 1);
  EXPECT_EQ(dialog.shown().separator, '\t');
  // "(ei mitään)" and the single column.
  EXPECT_EQ(box(dialog, "amount").count(), 2);
}

TEST_F(CsvFormatDialogTest, OkWithAMappingThatCannotReadTheFileKeepsTheDialogOpen) {
  CsvFormatDialog dialog(nullptr, questionOf(kExport));
  dialog.show();
  box(dialog, "amount").setCurrentIndex(2);  // the value dates

  QString text;
  QString caption;
  {
    // The handler has to be in place before the click, because the box is opened and answered
    // while the click is being handled. The block ends its life before the next press of OK, which
    // should open no box.
    const WhenShown<QMessageBox> answer([&](QMessageBox& shown) {
      text = shown.text();
      caption = shown.windowTitle();
      EXPECT_EQ(shown.parentWidget(), &dialog);
      shown.buttons().front()->click();
    });
    button(dialog, "ok").click();
  }
  EXPECT_TRUE(text.startsWith("Tapahtuma 1 (rivi 2): summa \"05.01.2026\"")) << text.toStdString();
  EXPECT_EQ(caption, QString("Tiliotteen tuonti"));
  EXPECT_TRUE(dialog.isVisible());
  // Rejected is also the result of a dialog that has not been closed, so it is the visibility
  // above that shows it is still open.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.chosen());

  // Set right, the same press closes it.
  box(dialog, "amount").setCurrentIndex(3);
  button(dialog, "ok").click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // With the amount back at column 3 every drop-down is as proposed, so the chosen format equals
  // the proposal.
  EXPECT_EQ(dialog.chosen(), proposeCsvFormat(kExport));
}

TEST_F(CsvFormatDialogTest, AColumnChosenTwiceIsRefusedByName) {
  CsvFormatDialog dialog(nullptr, questionOf(kExport));
  dialog.show();
  // Message is already proposed for column 6, so two fields now claim it.
  box(dialog, "party").setCurrentIndex(6);  // the message's column
  QString text;
  {
    const WhenShown<QMessageBox> answer([&](QMessageBox& shown) {
      text = shown.text();
      shown.buttons().front()->click();
    });
    button(dialog, "ok").click();
  }
  // The refusal names both fields by their label texts, not by their object names, and gives the
  // column number as the drop-downs show it.
  EXPECT_EQ(text, QString("Sarake 6 on valittu sekä kohtaan \"Maksaja tai saaja\" että kohtaan "
                          "\"Viesti\"."));
  EXPECT_TRUE(dialog.isVisible());
  dialog.reject();
}

TEST_F(CsvFormatDialogTest, AskingGivesTheFormatAfterOkAndNoneAfterPeruuta) {
  const CsvFormatQuestion question = questionOf(kExport);
  {
    // askCsvFormat returns only when its dialog has closed, so the handler must do all the
    // choosing and press the button from inside the call.
    const WhenShown<QDialog> hand([](QDialog& shown) {
      box(shown, "decimal").setCurrentIndex(0);
      box(shown, "reference").setCurrentIndex(0);
      button(shown, "ok").click();
    });
    // Only the reference differs from the proposal: index 0 of the decimal drop-down is the comma
    // already proposed, whereas index 0 of a field means no column.
    CsvFormat expected = question.proposed;
    expected.columns.reference = 0;
    EXPECT_EQ(askCsvFormat(nullptr, question), expected);
  }
  {
    const WhenShown<QDialog> hand([](QDialog& shown) { button(shown, "cancel").click(); });
    // Cancelling gives no format at all, even though the proposal was complete and could have been
    // used.
    EXPECT_EQ(askCsvFormat(nullptr, question), std::nullopt);
  }
}

}  // namespace
}  // namespace tilivakka::desktop
