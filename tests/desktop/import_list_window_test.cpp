/*
 * Drives the statement import dialog through its widgets and its model over one small book. The
 * statement has a row the book already holds, a row the rules have an account for and a row with
 * no account. ImportList keeps the state of the import and the dialog edits it, so results are
 * checked both in the cells and in the list. Callbacks given to the dialog answer for the account
 * picker and the file chooser, while message boxes are answered by a handler set up before the
 * click that opens them.
 */
#include "desktop/import_list_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <optional>

#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka::desktop {
namespace {

using platform::toQt;
using platform::testing::pressKey;
using platform::testing::typeText;
using platform::testing::WhenShown;
using tilivakka::testing::addAccount;
using tilivakka::testing::addReceipt;
using tilivakka::testing::ansi;

constexpr std::int16_t kBank = 1910;
constexpr int kAccount = static_cast<int>(ImportColumn::Account);

BankTransaction transaction(int number, int day, std::int64_t amount, std::string_view party,
                            std::string_view message) {
  return {number, number + 1, {2026, 3, day}, amount, "EUR", ansi(party), ansi(message), ""};
}

// A fee the book has already, a fee the rules know, and an invoice nobody has seen.
Statement march() {
  Statement statement;
  statement.account = "FI2112345600000785";
  statement.rows = {transaction(1, 2, 2500, "Matti Virtanen", "Jäsenmaksu"),
                    transaction(2, 5, 2500, "Liisa Laine", "Jäsenmaksu"),
                    transaction(3, 9, -12000, "Sähkö Oy", "Lasku 4411")};
  // A transaction that cannot be imported is kept among the problems and not among the rows: the
  // model has three rows, and the summary counts this one apart.
  RowProblem& dollars = statement.problems.emplace_back();
  dollars.number = 4;
  dollars.line = 20;
  dollars.text = "Tapahtuma 4 (rivi 20): valuutta on USD.";
  return statement;
}

Book marchBook() {
  Book book;
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  addAccount(book, 1000, AccountType::Asset, "Kassa");
  addAccount(book, kBank, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4100, AccountType::Expense, "Sähkö");
  addAccount(book, 4900, AccountType::Expense, "Pankkikulut");
  // The bank account gets 25,00 on 2 March, the same day and sum as transaction 1. That makes the
  // first row a duplicate, but only while 1910 is the bank account of the import.
  addReceipt(book, {{kBank, 2500}, {3000, 0, 2500}}, "Matti Virtanen Jäsenmaksu",
             packDate(2, 3, 2026));
  return book;
}

// Learns from the statement's own second row, so exactly one earlier match stands behind the
// proposal of 3000. The note "Ehdotus: 1 aiempi sama" depends on that count.
ImportRules marchRules() {
  ImportRules rules;
  rules.learn(march().rows[1], 3000);
  return rules;
}

// Members are built in the order they are declared: the list needs the book and the rules, and the
// dialog needs the list. The counters and answers that the callbacks use also stand before the
// dialog.
class ImportListWindow : public platform::testing::QtWidgetTest {
 protected:
  // A missing widget is reported by name and null is returned. EXPECT is used because the ASSERT
  // macros can only stand in a function that returns void.
  template <class W>
  W* part(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString cell(ImportListDialog& dialog, int row, ImportColumn column, int role = Qt::DisplayRole) {
    return dialog.model()
        .data(dialog.model().index(row, static_cast<int>(column)), role)
        .toString();
  }

  Book book = marchBook();
  ImportRules rules = marchRules();
  ImportList list{book, march(), rules, kBank};
  int picks = 0;
  // The account number the picker answers with; 0 means that it was cancelled.
  std::int16_t picked = 4900;
  // "Liitä tosite..." gives what the test puts here, and counts its asks.
  std::optional<Result<RowDocument>> chosenDocument;
  int documentAsks = 0;
  ImportListDialog dialog{list,
                          [this] {
                            ++picks;
                            return picked;
                          },
                          [this] {
                            ++documentAsks;
                            // Empty means that the chooser was cancelled, a Refusal that the file
                            // could not be attached, and a RowDocument is the file to attach.
                            return chosenDocument;
                          },
                          nullptr};
  tilivakka::testing::DecimalSeparatorScope comma{','};
};

TEST_F(ImportListWindow, ShowsEachRowsChoiceItsAccountAndWhereItCameFrom) {
  dialog.show();
  ImportListModel& model = dialog.model();
  ASSERT_EQ(model.rowCount(), 3);
  // A row found in the book starts without its tick and in grey, so it is not booked twice unless
  // the user ticks it.
  EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(cell(dialog, 0, ImportColumn::Note), "Jo kirjanpidossa");
  EXPECT_EQ(model.data(model.index(0, 4), Qt::ForegroundRole).value<QColor>(),
            QColor(128, 128, 128));
  EXPECT_EQ(cell(dialog, 1, ImportColumn::Account), "3000");
  EXPECT_EQ(cell(dialog, 1, ImportColumn::AccountName), QString::fromUtf8("Jäsenmaksut"));
  // Italics mark an account proposed by the rules; one picked by hand is shown upright.
  EXPECT_TRUE(model.data(model.index(1, kAccount), Qt::FontRole).value<QFont>().italic());
  EXPECT_EQ(cell(dialog, 1, ImportColumn::Note), "Ehdotus: 1 aiempi sama");
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Out), "120,00");
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Note), "Tili puuttuu");
  EXPECT_EQ(model.headerData(kAccount, Qt::Horizontal).toString(), "Tili");
  EXPECT_EQ(part<QComboBox>(dialog, "bankAccount")->currentText(), "1910 Pankkitili");
  // Two of the three rows are ticked: row 1 with its proposed account and row 2 with none. Row 0
  // is the one already in the book, and the USD transaction is the one that cannot be imported.
  EXPECT_EQ(part<QLabel>(dialog, "summary")->text(),
            QString::fromUtf8("Tuodaan 2 kuittia, joista 1 tilillä ehdotuksesta. Tili puuttuu 1 "
                              "riviltä. 1 rivi on jo kirjanpidossa. 1 tapahtumaa ei voi tuoda."));
  EXPECT_TRUE(part<QLabel>(dialog, "problems")->text().contains("valuutta on USD"));
  EXPECT_EQ(dialog.windowTitle(), "Tiliotteen tuonti - FI2112345600000785");
}

TEST_F(ImportListWindow, AnAccountTypedIntoTheListIsTakenOrRefusedWithTheRowAsItWas) {
  dialog.show();
  auto* table = part<QTableView>(dialog, "table");
  table->setCurrentIndex(dialog.model().index(2, kAccount));
  // Digits on the account start its editor, as on a spreadsheet; Enter takes what was typed.
  typeText(table, "4");
  QLineEdit* editor = table->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // The key that opened the editor is already its first character, so "4" and "100" together make
  // 4100.
  typeText(editor, "100");
  pressKey(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits once the key's handling has ended
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Account), "4100");
  EXPECT_EQ(cell(dialog, 2, ImportColumn::AccountName), QString::fromUtf8("Sähkö"));
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Note), "");
  EXPECT_TRUE(part<QLabel>(dialog, "summary")->text().startsWith("Tuodaan 2 kuittia"));
  EXPECT_FALSE(part<QLabel>(dialog, "summary")->text().contains("puuttuu"));
  EXPECT_TRUE(part<QLabel>(dialog, "refusal")->isHidden());

  // Until its deferred deletion runs, the closed editor is still a child of the table, and
  // findChild below could return it instead of the new one. Calling processEvents here does not
  // run such deletions.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  table->setCurrentIndex(dialog.model().index(2, kAccount));
  typeText(table, "5");
  editor = table->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  typeText(editor, "555");
  pressKey(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits once the key's handling has ended
  // No account 5555 is in the book, so the row keeps its 4100, and the reason appears in a label
  // of the dialog and not in a message box.
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Account), "4100");
  EXPECT_FALSE(part<QLabel>(dialog, "refusal")->isHidden());
  EXPECT_EQ(part<QLabel>(dialog, "refusal")->text(),
            QString::fromUtf8("Tiliä 5555 ei ole tilikartassa."));
}

TEST_F(ImportListWindow, TheQuestionMarkPicksOneAccountForEverySelectedRow) {
  dialog.show();
  auto* table = part<QTableView>(dialog, "table");
  table->selectRow(1);
  // Select without Clear adds row 2 to the selection instead of replacing row 1, and Rows widens
  // the index in column 0 to the whole row.
  table->selectionModel()->select(dialog.model().index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  typeText(table, "?");
  // One question serves both rows. The account proposed for row 1 is replaced as well, not only
  // the empty one in row 2.
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(cell(dialog, 1, ImportColumn::Account), "4900");
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Account), "4900");
  EXPECT_FALSE(
      dialog.model().data(dialog.model().index(2, kAccount), Qt::FontRole).value<QFont>().italic());

  // The picker cancelled: nothing changes.
  picked = 0;
  part<QPushButton>(dialog, "pick")->click();
  // The count shows that the picker was really opened and its 0 ignored, so the unchanged cell is
  // not just the sign of a dead button.
  EXPECT_EQ(picks, 2);
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Account), "4900");
}

TEST_F(ImportListWindow, TuoIsRefusedOverTheListWhileAChosenRowHasNoAccount) {
  dialog.show();
  QString refusal;
  {
    // The click below returns only when the box has been closed, so whatever closes it has to be
    // in place first.
    const WhenShown<QMessageBox> answer([&refusal](QMessageBox& box) {
      refusal = box.text();
      box.buttons().front()->click();
    });
    part<QPushButton>(dialog, "import")->click();
  }
  EXPECT_EQ(refusal,
            QString::fromUtf8("Tapahtuma 3 (rivi 4): vastatili puuttuu. Anna tili tai jätä rivi "
                              "pois."));
  EXPECT_TRUE(dialog.isVisible());

  // Left out with its check box, the row no longer stops the import.
  ASSERT_TRUE(
      dialog.model().setData(dialog.model().index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
  part<QPushButton>(dialog, "import")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Only row 1 is left: row 0 never had its tick, being a duplicate, and row 2 has just lost its
  // own.
  EXPECT_EQ(list.chosenRows().size(), 1u);
}

TEST_F(ImportListWindow, LiitaTositeGivesEverySelectedRowTheDocumentAndPoistaTakesItAway) {
  dialog.show();
  auto* table = part<QTableView>(dialog, "table");
  // One invoice paid in two parts: one file for both rows.
  chosenDocument = RowDocument{"lasku 4411.pdf", std::string(64, 'a'),
                               std::make_shared<const std::string>("%PDF-1.4")};
  table->selectRow(1);
  table->selectionModel()->select(dialog.model().index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  part<QPushButton>(dialog, "attach")->click();
  // The file is asked for once and given to both selected rows; row 0, outside the selection,
  // stays without.
  EXPECT_EQ(documentAsks, 1);
  EXPECT_EQ(cell(dialog, 0, ImportColumn::Document), "");
  EXPECT_EQ(cell(dialog, 1, ImportColumn::Document), "lasku 4411.pdf");
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Document, Qt::ToolTipRole), "lasku 4411.pdf");
  EXPECT_EQ(list.documents(2).size(), 1u);

  // A file that cannot be attached is told over the list; a cancel does nothing.
  table->selectRow(0);
  chosenDocument = Result<RowDocument>(Refusal{"Tiedostoa ei voi lukea.", "/x/rikki.pdf"});
  QString refusal;
  {
    const WhenShown<QMessageBox> answer([&refusal](QMessageBox& box) {
      refusal = box.text();
      box.buttons().front()->click();
    });
    part<QPushButton>(dialog, "attach")->click();
  }
  // The box's text is the refusal's message alone, without the path that came with it.
  EXPECT_EQ(refusal, "Tiedostoa ei voi lukea.");
  chosenDocument = std::nullopt;
  part<QPushButton>(dialog, "attach")->click();
  // Three asks in all: the attached file, the refused one and the cancelled one. Row 0 has no
  // document after the last two.
  EXPECT_EQ(documentAsks, 3);
  EXPECT_EQ(cell(dialog, 0, ImportColumn::Document), "");

  table->selectRow(1);
  // Detaching touches the selected row alone, though both rows were given the same file.
  part<QPushButton>(dialog, "detach")->click();
  EXPECT_EQ(cell(dialog, 1, ImportColumn::Document), "");
  EXPECT_EQ(cell(dialog, 2, ImportColumn::Document), "lasku 4411.pdf");
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ImportListWindow, AnotherBankAccountFindsTheDuplicatesAgain) {
  dialog.show();
  auto* bank = part<QComboBox>(dialog, "bankAccount");
  // The book's receipt is on 1910 and not on 1000, so with the cash account chosen row 0 matches
  // nothing any more. It is ticked again, and since no rule knows it, its account is now missing.
  bank->setCurrentIndex(bank->findText("1000 Kassa"));
  EXPECT_EQ(list.bankAccount(), 1000);
  EXPECT_EQ(dialog.model().data(dialog.model().index(0, 0), Qt::CheckStateRole).toInt(),
            Qt::Checked);
  EXPECT_EQ(cell(dialog, 0, ImportColumn::Note), "Tili puuttuu");
}

TEST_F(ImportListWindow, ShowsTheStatementsBalancesAgainstTheBookOnlyWhenItHasThem) {
  dialog.show();
  EXPECT_TRUE(part<QLabel>(dialog, "balances")->isHidden());
  Statement withBalances = march();
  withBalances.opening = StatedBalance{-2500, CalendarDate{2026, 3, 3}, false};
  withBalances.closing = StatedBalance{-12000, CalendarDate{2026, 3, 31}, true};
  // The fixture's statement has no balances, so a second list and dialog are made over the same
  // book and rules.
  ImportList balanced(book, withBalances, rules, kBank);
  ImportListDialog shown(
      balanced, [] { return std::int16_t{0}; }, {}, nullptr);
  shown.show();
  QLabel* balances = part<QLabel>(shown, "balances");
  EXPECT_FALSE(balances->isHidden());
  // The book's bank account has the 25,00 of 2 March before the statement's first day.
  EXPECT_EQ(balances->text(),
            QString::fromUtf8("Tiliotteen alkusaldo -25,00, loppusaldo -120,00. Pankkitilin "
                              "alkusaldo 3.3.2026 on kirjanpidossa 25,00, tiliotteessa -25,00: "
                              "ero 50,00."));
}

TEST_F(ImportListWindow, TheDialogsGiveTuoAsTrueAndPeruutaAsFalse) {
  StatementImportDialogs dialogs(nullptr);
  {
    // The call to chooseRows lasts until the dialog is closed, so the handler that presses the
    // button is set up before it.
    const WhenShown<QDialog> cancel(
        [](QDialog& shown) { shown.findChild<QPushButton*>("cancel")->click(); });
    EXPECT_FALSE(dialogs.chooseRows(list, [] { return std::int16_t{0}; }, {}));
  }
  // Without an account on row 2 the import would be refused with a message box and the dialog
  // would stay open. Both dialogs work on the same list, so what is set here is what the second
  // one shows.
  ASSERT_TRUE(list.setAccount(2, 4100));
  {
    const WhenShown<QDialog> import(
        [](QDialog& shown) { shown.findChild<QPushButton*>("import")->click(); });
    EXPECT_TRUE(dialogs.chooseRows(list, [] { return std::int16_t{0}; }, {}));
  }
}

}  // namespace
}  // namespace tilivakka::desktop
