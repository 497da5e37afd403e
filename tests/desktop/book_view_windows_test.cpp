/*
 * Drives the book's view windows as a user would, by clicks, keys and drops on widgets found by
 * their object names, and compares their tables with rows computed straight from the view classes.
 * The fixture owns a small book, a fake that answers the windows' questions and records their
 * requests, and a map in place of the settings file. A test changes the book or the fake's answers
 * directly and then calls bookChanged() or shows the window, as nothing else tells the windows of
 * it. Expected figures come from the same view code, so these tests are about the windows and not
 * about the sums.
 */
#include "desktop/book_view_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/windows1252.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "support/book_builder.h"
#include "support/preview_documents.h"
#include "views/account_postings.h"
#include "views/balances.h"
#include "views/change_history.h"
#include "views/receipt_list.h"

namespace tilivakka::desktop {
namespace {

using platform::toQt;
using platform::testing::doubleClick;
using platform::testing::pressKey;
using platform::testing::typeText;
using tilivakka::testing::addAccount;
using tilivakka::testing::addReceipt;

// An association's first quarter: two members paid, two months' rent.
Book smallBook() {
  // Slots count from 1 in the order of adding: 1000 is slot 1, 2000 is 2, 2999 is 3, 3000 is 4,
  // 4000 is 5 and 9000 is 6. The tests below use these numbers, and the receipts' slots 1 to 4, so
  // an insertion in the middle would shift them.
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 100000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 100000);
  addAccount(book, 2999, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Vuokrat");
  addAccount(book, 9000, AccountType::Sum, "Tulos", 0, 0, 3000, 4999);
  addReceipt(book, {{1000, 5000, 0}, {3000, 0, 5000}}, "Jäsenmaksu Virtanen",
             packDate(15, 1, 2026));
  addReceipt(book, {{4000, 12050, 0}, {1000, 0, 12050}}, "Vuokra tammikuu", packDate(1, 2, 2026));
  // Receipt 3 is dated 10 March and receipt 4 is dated 1 March, so the book's order differs from
  // the order by date. The sorting test depends on that.
  addReceipt(book, {{1000, 2500, 0}, {3000, 0, 2500}}, "Jäsenmaksu Äijälä", packDate(10, 3, 2026));
  addReceipt(book, {{4000, 12050, 0}, {1000, 0, 12050}}, "Vuokra helmikuu", packDate(1, 3, 2026));
  return book;
}

// Stands in for the main window. Requests are appended to vectors in the order they came, and
// questions are answered from public members that a test fills in beforehand. Nothing here changes
// the book or removes a document, so a list stays as it was until the test itself changes it.
struct FakeRequests final : BookViewRequests {
  void editAccount(int slot) override { accounts.push_back(slot); }
  void editReceipt(int slot) override { receipts.push_back(slot); }
  void editReceiptOfIdentity(std::int64_t identity) override { identities.push_back(identity); }
  std::vector<ChangeLogEntry> changeLog() const override { return log; }
  std::vector<int> documentCountsBySlot() const override { return counts; }
  // The file list is empty when the button asks, since the window then names just the receipt; a
  // drop brings the paths with it.
  void attachDocuments(int slot, std::vector<std::string> files) override {
    attached.emplace_back(slot, std::move(files));
  }
  // Receipt 1 alone has documents, so moving to another row is enough to see the pane emptied.
  std::vector<ShownDocument> documentsOf(int slot) const override {
    return slot == 1 ? documents : std::vector<ShownDocument>{};
  }
  // Looks first by id in files, then by path in inboxBytes, and last gives image to document 1.
  // Anything else gets an empty string, which is how a test has a document without bytes. A
  // document with id 0 is found by its path.
  std::string documentBytes(const ShownDocument& document) const override {
    if (const auto file = files.find(document.id); file != files.end()) return file->second;
    if (const auto file = inboxBytes.find(document.path); file != inboxBytes.end()) {
      return file->second;
    }
    return document.id == 1 ? image : std::string();
  }
  void detachDocument(int slot, std::int64_t document) override {
    detached.emplace_back(slot, document);
  }
  void saveDocumentCopy(const ShownDocument& document) override { copied.push_back(document.id); }
  std::vector<ShownDocument> looseDocumentsOfBook() const override { return loose; }
  void linkLooseDocument(int slot, std::int64_t document) override {
    linked.emplace_back(slot, document);
  }
  void removeLooseDocument(const ShownDocument& document) override {
    removed.push_back(document.id);
  }
  ShownInbox inbox() const override { return inboxShown; }
  // Takes the place of the folder dialog: the choice is made at once, and the next call of inbox()
  // tells of it.
  void chooseInboxFolder() override { inboxShown.folder = "/srv/Puhelin"; }
  void attachInboxFile(int slot, const std::string& path) override {
    inboxAttached.emplace_back(slot, path);
  }
  void newReceiptFromInboxFile(const std::string& path) override {
    inboxNewReceipts.push_back(path);
  }
  std::optional<bool> inboxMoves() const override { return moves; }
  void setInboxMoves(bool chosen) override { moves = chosen; }
  ShownInbox inboxShown;
  std::map<std::string, std::string> inboxBytes;  // by path
  std::vector<std::pair<int, std::string>> inboxAttached;
  std::vector<std::string> inboxNewReceipts;
  // Empty until the user has chosen, which is a different state from a stored false.
  std::optional<bool> moves;
  // Receipt 1 is at index 0. The vector may be shorter than the list of receipts.
  std::vector<int> counts;
  std::vector<std::pair<int, std::vector<std::string>>> attached;
  std::vector<ShownDocument> documents;
  std::string image;
  std::map<std::int64_t, std::string> files;
  std::vector<std::pair<int, std::int64_t>> detached;
  std::vector<std::int64_t> copied;
  std::vector<ShownDocument> loose;
  std::vector<std::pair<int, std::int64_t>> linked;
  std::vector<std::int64_t> removed;
  std::vector<int> accounts;
  std::vector<int> receipts;
  std::vector<std::int64_t> identities;
  std::vector<ChangeLogEntry> log;
};

// The settings file as a map from "Section/Key" to the value written.
struct StoredSettings {
  // Both functions hold this object's address, so it must stay in place and outlive the views that
  // were given them. Reading falls back when the key is missing; a value that is there must be a
  // number, or std::stoi throws.
  ViewSettings settings() {
    return {[this](std::string_view section, std::string_view key, int fallback) {
              const auto found = values.find(name(section, key));
              return found == values.end() ? fallback : std::stoi(found->second);
            },
            [this](std::string_view section, std::string_view key, std::string_view value) {
              values[name(section, key)] = std::string(value);
            }};
  }
  // The one place where the key is formed, for reading and writing alike: "Saldot" and "X" give
  // "Saldot/X", the form the tests use to look into values.
  static std::string name(std::string_view section, std::string_view key) {
    return std::string(section) + "/" + std::string(key);
  }
  std::map<std::string, std::string> values;
};

// Each row's cells joined, as the window's table shows them and as the view computes them.
std::vector<QString> rowsShown(const QTableView& view) {
  // Reads the model and not the painted cells, so rows scrolled out of sight count too.
  const QAbstractItemModel& model = *view.model();
  std::vector<QString> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) {
      cells.push_back(model.index(row, column).data().toString());
    }
    rows.push_back(cells.join('|'));
  }
  return rows;
}

// Joins the cells in the same way as rowsShown, so that the two results can be compared directly.
std::vector<QString> rowsOf(const ViewTable& table) {
  std::vector<QString> rows;
  for (int row = 0; row < table.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < static_cast<int>(table.columns().size()); ++column) {
      cells.push_back(toQt(table.cell(row, column)));
    }
    rows.push_back(cells.join('|'));
  }
  return rows;
}

// With an empty search this gives the whole list in the book's own order, which is what a newly
// opened window is expected to show.
std::vector<QString> receiptListRows(const Book& book, const char* search = "") {
  ReceiptList list;
  list.setRows(receiptRows(book));
  list.setSearch(search);
  return rowsOf(list);
}

std::vector<QString> postingsRows(const Book& book, int slot) {
  const AccountPostings postings = accountPostings(book, slot);
  return rowsOf(PostingsTable(postings));
}

// The point is in the viewport's coordinates, so the mouse events that use it go to
// table.viewport() and not to the table itself.
QPoint centreOfRow(const QTableView& view, int row) {
  return view.visualRect(view.model()->index(row, 0)).center();
}

// Aims at the middle of the section, because a press near its edge would be taken by the header as
// the start of a resize.
void clickHeader(QTableView& view, int section) {
  QHeaderView& header = *view.horizontalHeader();
  QTest::mouseClick(
      header.viewport(), Qt::LeftButton, {},
      QPoint(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
             header.height() / 2));
}

// Every column at least as wide as its widest cell and its title, and the spare width in the text
// columns: the figures' columns, the last one too, exactly as wide as they need.
void expectColumnsFit(const QTableView& table, const std::string& what) {
  // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, so it is called
  // through the base class.
  const QAbstractItemView& view = table;
  const QHeaderView& header = *table.horizontalHeader();
  const int columns = table.model()->columnCount();
  // Without columns and rows the loop below would have nothing to check and would pass.
  ASSERT_GT(columns, 0) << what;
  ASSERT_GT(table.model()->rowCount(), 0) << what;
  int total = 0;
  for (int column = 0; column < columns; ++column) {
    const int needed = std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    // A column is a text column when its title is not aligned right. For example, AlignRight with
    // AlignVCenter is 2 + 128 = 130, and 130 & 2 is 2, so that is a figures' column; a header
    // without an alignment gives 0 and counts as text.
    const bool text =
        (table.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
         Qt::AlignRight) == 0;
    if (text) {
      EXPECT_GE(header.sectionSize(column), needed) << what << ", column " << column;
    } else {
      EXPECT_EQ(header.sectionSize(column), needed) << what << ", figures' column " << column;
    }
    total += header.sectionSize(column);
  }
  // The sections must fill the viewport exactly. As the figures' columns were held to their needed
  // width above, whatever is left over can have gone nowhere but to the texts.
  EXPECT_EQ(total, table.viewport()->width()) << what << ": the spare width is the texts'";
}

// Gives each test a fresh book, fake, settings map and owner window, with the views made but no
// view window opened yet. Tests that need another book or owner make a BookViewWindows of their
// own beside this one.
class BookViewWindowsTest : public platform::testing::QtWidgetTest {
 protected:
  BookViewWindowsTest() {
    owner_.setGeometry(100, 80, 400, 300);
    owner_.show();
  }

  // Shows the view and hands back its window, the same widget on later calls for that view as long
  // as the owner lives.
  QWidget& shown(BookView view) {
    views_->show(view);
    QWidget* window = views_->window(view);
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // Searches the whole tree below the window by type and object name. The names are therefore part
  // of what these tests hold fixed: renaming a widget in the window breaks its lookup here.
  template <class W>
  static W& child(QWidget& window, const char* name) {
    W* found = window.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  // The order of these members matters. The views are made from the four above them and, being
  // last, are destroyed first, while the settings they write to and the owner of their windows
  // still exist.
  Book book_ = smallBook();
  FakeRequests requests_;
  StoredSettings stored_;
  QWidget owner_;
  std::unique_ptr<BookViewWindows> views_ =
      std::make_unique<BookViewWindows>(book_, requests_, &owner_, stored_.settings());
};

TEST_F(BookViewWindowsTest, EachViewOpensAsAWindowOfItsOwnBesideTheMainWindow) {
  struct Case {
    BookView view;
    const char* title;
  } cases[] = {{BookView::Balances, "Saldot"},
               {BookView::ReceiptList, "Kuittiluettelo"},
               {BookView::AccountPostings, "Tilin tapahtumat"},
               {BookView::ChangeHistory, "Muutoshistoria"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A window is made at its first showing, so there is none to find before that.
    EXPECT_EQ(views_->window(c.view), nullptr) << "made before it was shown";
    QWidget& window = shown(c.view);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.parentWidget(), &owner_);
    EXPECT_EQ(window.windowTitle(), c.title);
    // The second show must bring back the same widget; the addresses are compared, since a new
    // window could look just alike.
    views_->show(c.view);
    EXPECT_EQ(views_->window(c.view), &window) << "a second window for the same view";
  }
}

TEST_F(BookViewWindowsTest, TheWindowsCloseWithTheMainWindow) {
  // A separate owner, because this one is destroyed in the middle of the test and the fixture's
  // owner_ must last until its end.
  auto owner = std::make_unique<QWidget>();
  BookViewWindows views(book_, requests_, owner.get(), stored_.settings());
  views.show(BookView::Balances);
  views.show(BookView::ReceiptList);
  // Qt deletes child widgets with their parent, so the windows go while the views object lives on.
  // It has to notice that and answer null instead of keeping their old addresses.
  owner.reset();
  EXPECT_EQ(views.window(BookView::Balances), nullptr);
  EXPECT_EQ(views.window(BookView::ReceiptList), nullptr);
  views.bookChanged();  // nothing left to tell, and nothing to crash on
}

TEST_F(BookViewWindowsTest, SaldotShowsEveryAccountAndTheSummaryLine) {
  QWidget& window = shown(BookView::Balances);
  const Result<Balances> balances = balancesOf(book_);
  ASSERT_TRUE(balances);
  auto& table = child<QTableView>(window, "table");
  EXPECT_EQ(rowsShown(table), rowsOf(BalancesTable(balances.value())));
  // One row for each account, six here, the sum account 9000 included.
  EXPECT_EQ(table.model()->rowCount(), book_.accountCount());
  EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_TRUE(table.isVisible());
  EXPECT_EQ(child<QLabel>(window, "summary").text(), toQt(balancesSummary(balances.value())));
  // The label for a refusal is there from the start but hidden, so the next test can look for it
  // by the same name.
  EXPECT_FALSE(child<QLabel>(window, "refusal").isVisible());
}

TEST_F(BookViewWindowsTest, SaldotShowsTheRefusalInPlaceOfTheFiguresUntilItIsMended) {
  // accounts is indexed by slot, so [3] is 2999. As a capital account it leaves the book without a
  // result account, and balancesOf refuses.
  book_.accounts[3].type = static_cast<std::int16_t>(AccountType::Capital);  // no result account
  const Result<Balances> refused = balancesOf(book_);
  ASSERT_FALSE(refused);
  QWidget& window = shown(BookView::Balances);
  auto& refusal = child<QLabel>(window, "refusal");
  EXPECT_TRUE(refusal.isVisible());
  EXPECT_EQ(refusal.text(), toQt(refused.refusal().text));
  EXPECT_FALSE(child<QTableView>(window, "table").isVisible());
  // The button goes with the table, since there is no current row for it to act on while the
  // figures are hidden.
  EXPECT_FALSE(child<QPushButton>(window, "accountDetails").isVisible());

  book_.accounts[3].type = static_cast<std::int16_t>(AccountType::Result);
  views_->bookChanged();
  // The same label that was fetched before the change: mending the book changes what the window
  // shows and does not build its widgets anew.
  EXPECT_FALSE(refusal.isVisible());
  EXPECT_TRUE(child<QTableView>(window, "table").isVisible());
  EXPECT_EQ(child<QTableView>(window, "table").model()->rowCount(), book_.accountCount());
}

TEST_F(BookViewWindowsTest, TheColumnsFitTheRowsShownAfterEveryChange) {
  // Tilin tapahtumat opened on an account without postings, then on one with large figures.
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa");
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma");
  addAccount(book, 2999, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Lahjoitukset");
  addReceipt(book, {{1000, 1234567, 0}, {3000, 0, 1234567}}, "Suuri lahjoitus",
             packDate(15, 1, 2026));
  // Saldot opened on a refusal: no result account yet.
  book.accounts[3].type = static_cast<std::int16_t>(AccountType::Capital);
  // These views have their own book but share the fixture's owner and settings. They are local, so
  // they are gone before owner_ is.
  BookViewWindows views(book, requests_, &owner_, stored_.settings());
  // Slot 2 is 2000 without postings, slot 4 is 3000 with 1234567. Widths measured for the first
  // account would be too narrow for the second, so they must be worked out again when the account
  // changes.
  views.showAccountPostings(2);
  QWidget& postings = *views.window(BookView::AccountPostings);
  auto& postingsTable = child<QTableView>(postings, "table");
  views.showAccountPostings(4);
  expectColumnsFit(postingsTable, "Tilin tapahtumat after another account");

  // The table is filled for the first time by bookChanged(), in a window that is already open, so
  // fitting the columns just when the window opens would not be enough.
  views.show(BookView::Balances);
  QWidget& balances = *views.window(BookView::Balances);
  book.accounts[3].type = static_cast<std::int16_t>(AccountType::Result);
  views.bookChanged();
  auto& balancesTable = child<QTableView>(balances, "table");
  expectColumnsFit(balancesTable, "Saldot once the refusal is mended");

  views.show(BookView::ReceiptList);
  QWidget& list = *views.window(BookView::ReceiptList);
  expectColumnsFit(child<QTableView>(list, "table"), "Kuittiluettelo");
  // A wider window gives its width to the texts; a much narrower one takes it from them first.
  for (QWidget* window : {&postings, &balances, &list}) {
    window->resize(window->width() + 200, window->height());
  }
  expectColumnsFit(postingsTable, "Tilin tapahtumat, wider");
  expectColumnsFit(balancesTable, "Saldot, wider");
  // 300 is meant to be less than the columns need together. The figures must keep their full
  // width, and the text columns shrink, though not below the width of their titles.
  balances.resize(300, balances.height());
  const QAbstractItemView& view = balancesTable;
  const QHeaderView& header = *balancesTable.horizontalHeader();
  int figures = 0;
  int textsGaveWay = 0;
  for (int column = 0; column < balancesTable.model()->columnCount(); ++column) {
    const int needed = std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    if (balancesTable.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
        Qt::AlignRight) {
      ++figures;
      EXPECT_EQ(header.sectionSize(column), needed) << "a narrow Saldot cuts no figure, " << column;
    } else {
      EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << column;
      // A text column narrower than its widest cell has given way.
      if (header.sectionSize(column) < needed) ++textsGaveWay;
    }
  }
  // Both counts guard the loop above: without a figures' column, or with enough room for the
  // texts, its checks would say nothing about a narrow window.
  EXPECT_GT(figures, 0);
  EXPECT_GT(textsGaveWay, 0) << "the window was narrow enough to matter";
}

TEST_F(BookViewWindowsTest, EscapeClosesAViewWindowWhereverTheFocusIs) {
  // Views are listed again for their other widgets, as a line edit or an editable combo box
  // handles keys differently from a table, and Escape has to reach the window from those too.
  const struct Case {
    BookView view;
    const char* focus;
  } cases[] = {
      {BookView::Balances, "table"},          {BookView::ReceiptList, "table"},
      {BookView::ReceiptList, "search"},      {BookView::AccountPostings, "table"},
      {BookView::AccountPostings, "chooser"},
  };
  for (const Case& c : cases) {
    // Kuittiluettelo and Tilin tapahtumat come up twice, so this also shows a window again after
    // Escape has closed it.
    QWidget& window = shown(c.view);
    ASSERT_TRUE(window.isVisible()) << c.focus;
    QWidget* focus = window.findChild<QWidget*>(c.focus);
    ASSERT_NE(focus, nullptr) << c.focus;
    focus->setFocus();
    platform::testing::pressKey(focus, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << static_cast<int>(c.view) << " " << c.focus;
  }
}

TEST_F(BookViewWindowsTest, ASaldotRowOpensThatAccountsPostingsByDoubleClickOrEnter) {
  QWidget& window = shown(BookView::Balances);
  auto& table = child<QTableView>(window, "table");
  const int rent = 4;  // the row of 4000 Vuokrat, slot 5
  // Rows count from 0 and slots from 1, so row 4 must open slot 5. The chooser's choices count
  // from 0 as well, hence the index 4 below.
  doubleClick(table.viewport(), centreOfRow(table, rent));
  QWidget* postings = views_->window(BookView::AccountPostings);
  ASSERT_NE(postings, nullptr);
  EXPECT_TRUE(postings->isVisible());
  EXPECT_EQ(child<QComboBox>(*postings, "chooser").currentText(), toQt(accountChoices(book_)[4]));
  EXPECT_EQ(rowsShown(child<QTableView>(*postings, "table")), postingsRows(book_, 5));

  // Enter acts on the current row, so row 0 is made current and the table given the focus first.
  // The postings window already open must change over to slot 1.
  table.setCurrentIndex(table.model()->index(0, 0));
  table.setFocus();
  pressKey(&window, Qt::Key_Return);
  EXPECT_EQ(child<QComboBox>(*postings, "chooser").currentText(), toQt(accountChoices(book_)[0]));
  EXPECT_EQ(rowsShown(child<QTableView>(*postings, "table")), postingsRows(book_, 1));
  // The views open the postings themselves; no request may reach the main window for it.
  EXPECT_TRUE(requests_.accounts.empty());
  EXPECT_TRUE(requests_.receipts.empty());
}

TEST_F(BookViewWindowsTest, TilinTiedotAsksForTheCurrentRowsAccountByButtonAndContextMenu) {
  QWidget& window = shown(BookView::Balances);
  auto& table = child<QTableView>(window, "table");
  // Column 2 is chosen to show that any cell will do to name the account: row 3 is slot 4. The
  // menu item is then used on row 1, slot 2.
  table.setCurrentIndex(table.model()->index(3, 2));
  child<QPushButton>(window, "accountDetails").click();
  table.setCurrentIndex(table.model()->index(1, 0));
  QAction* item = nullptr;
  // With ActionsContextMenu Qt builds the menu from the table's own actions, so triggering the
  // action is the same as choosing it from the menu, and no menu needs to be opened.
  for (QAction* action : table.actions()) {
    if (action->text() == "Tilin tiedot") item = action;
  }
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(table.contextMenuPolicy(), Qt::ActionsContextMenu);
  item->trigger();
  EXPECT_EQ(requests_.accounts, (std::vector<int>{4, 2}));
  // Asking for an account's details must not open its postings as a double click would.
  EXPECT_EQ(views_->window(BookView::AccountPostings), nullptr);
}

TEST_F(BookViewWindowsTest, KuittiluetteloShowsEveryReceiptAndTheSearchNarrowsRowsAndFoot) {
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  auto& search = child<QLineEdit>(window, "search");
  auto& foot = child<QLabel>(window, "foot");
  EXPECT_FALSE(search.placeholderText().isEmpty());
  EXPECT_EQ(rowsShown(table), receiptListRows(book_));
  ReceiptList all;
  all.setRows(receiptRows(book_));
  EXPECT_EQ(foot.text(), toQt(all.foot()));

  typeText(&search, "vuokra");
  // Receipts 2 and 4 begin with "Vuokra"; the search is typed in small letters and must find them
  // all the same.
  EXPECT_EQ(table.model()->rowCount(), 2);
  EXPECT_EQ(rowsShown(table), receiptListRows(book_, "vuokra"));
  // The foot is computed from the narrowed list, so a window that went on showing the foot of the
  // whole list would fail here.
  ReceiptList rent;
  rent.setRows(receiptRows(book_));
  rent.setSearch("vuokra");
  EXPECT_EQ(foot.text(), toQt(rent.foot()));

  typeText(&search, "x");  // "vuokrax" matches nothing
  EXPECT_EQ(table.model()->rowCount(), 0);
  // clear() is not typing: the list has to follow the field's text however it changes.
  search.clear();
  EXPECT_EQ(rowsShown(table), receiptListRows(book_));
  EXPECT_EQ(foot.text(), toQt(all.foot()));
}

TEST_F(BookViewWindowsTest, AHeaderClickSortsTheListByThatColumnAndASecondTurnsItAround) {
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  // Computes the expected rows with a list of its own, so the window's order is compared with
  // ReceiptList's and not with a table written by hand.
  const auto sorted = [this](ReceiptColumn column, bool descending) {
    ReceiptList list;
    list.setRows(receiptRows(book_));
    list.sortBy(column, descending);
    return rowsOf(list);
  };
  const int date = static_cast<int>(ReceiptColumn::Date);
  clickHeader(table, date);
  // By date the receipts come as 1, 2, 4, 3, as 1 March is before 10 March. The second click turns
  // that into 3, 4, 2, 1.
  EXPECT_EQ(rowsShown(table), sorted(ReceiptColumn::Date, false));
  EXPECT_NE(rowsShown(table), receiptListRows(book_)) << "the book's order is not by date";
  clickHeader(table, date);
  EXPECT_EQ(rowsShown(table), sorted(ReceiptColumn::Date, true));

  // The order holds while searching and after the book changes.
  typeText(&child<QLineEdit>(window, "search"), "vuokra");
  ReceiptList expected;
  expected.setRows(receiptRows(book_));
  expected.setSearch("vuokra");
  expected.sortBy(ReceiptColumn::Date, true);
  EXPECT_EQ(rowsShown(table), rowsOf(expected));
  addReceipt(book_, {{4000, 12050, 0}, {1000, 0, 12050}}, "Vuokra maaliskuu", packDate(1, 4, 2026));
  views_->bookChanged();
  // Rows, search and order are all given anew, so the expected list does not depend on what
  // setRows keeps. Newest first, the rents are now receipts 5, 4 and 2.
  expected.setRows(receiptRows(book_));
  expected.setSearch("vuokra");
  expected.sortBy(ReceiptColumn::Date, true);
  EXPECT_EQ(rowsShown(table), rowsOf(expected));
  EXPECT_EQ(table.model()->rowCount(), 3);
}

TEST_F(BookViewWindowsTest, TheChangeHistoryShowsTheLogNewestFirstAndALineOpensItsReceipt) {
  // The second entry has the larger time and is expected on the first row. The 7 is the receipt's
  // identity, while the account's entry has 0 there.
  requests_.log = {
      {1, 1767225600, "matti", ChangeKind::ReceiptAdded, "Kuitti 1", 7, "", "Vuokra"},
      {2, 1767225700, "liisa", ChangeKind::AccountAdded, "Tili 4000", 0, "", "Kulut"},
  };
  QWidget& window = shown(BookView::ChangeHistory);
  auto& table = child<QTableView>(window, "table");
  ChangeHistory expected;
  expected.setLog(requests_.log);
  EXPECT_EQ(rowsShown(table), rowsOf(expected));
  EXPECT_TRUE(rowsShown(table)[0].contains("liisa"));
  EXPECT_EQ(child<QLabel>(window, "foot").text(), "2 muutosta");

  // The log grows with a save: the window follows.
  requests_.log.push_back({3, 1767225800, "matti", ChangeKind::ReceiptChanged, "Kuitti 1", 7,
                           "Vuokra", "Vuokra, korjattu"});
  views_->bookChanged();
  EXPECT_EQ(table.model()->rowCount(), 3);

  // Two words in mixed case, one from the user and one from the target. Both must match, which
  // leaves out liisa's line and keeps entries 1 and 3.
  typeText(&child<QLineEdit>(window, "search"), "MATTI kuitti");
  EXPECT_EQ(table.model()->rowCount(), 2);
  table.setCurrentIndex(table.model()->index(0, 0));
  table.setFocus();
  pressKey(&window, Qt::Key_Return);
  // The request carries the identity from the log and goes to editReceiptOfIdentity. A slot would
  // not do, as the log knows the receipt by its identity.
  EXPECT_EQ(requests_.identities, std::vector<std::int64_t>{7});
}

TEST_F(BookViewWindowsTest, AReceiptRowAsksForItsReceiptByDoubleClickOrEnter) {
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  // Searched, so that a row's place and its receipt's slot differ.
  typeText(&child<QLineEdit>(window, "search"), "vuokra");
  // The search leaves receipts 2 and 4 on rows 0 and 1. Row 1 must ask for 4 and row 0 for 2; a
  // window that took the row's place for the slot would ask for 2 and 1.
  doubleClick(table.viewport(), centreOfRow(table, 1));
  table.setCurrentIndex(table.model()->index(0, 3));
  table.setFocus();
  // Key_Enter is the keypad's key, a different code from the Key_Return used in the other tests;
  // both must work.
  pressKey(&window, Qt::Key_Enter);
  EXPECT_EQ(requests_.receipts, (std::vector<int>{4, 2}));
}

TEST_F(BookViewWindowsTest, KuittiluetteloCountsDocumentsAndAttachesByButtonMenuAndDrop) {
  // Three counts for four receipts: the fourth has none and must be shown blank, just like a count
  // of 0.
  requests_.counts = {1, 0, 2};
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  const int documents = static_cast<int>(ReceiptColumn::Documents);
  // The documents' column is the last one in the list.
  ASSERT_EQ(table.model()->columnCount(), documents + 1);
  EXPECT_EQ(table.model()->headerData(documents, Qt::Horizontal).toString(), "Tositteet");
  const auto column = [&table, documents] {
    std::vector<QString> cells;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
      cells.push_back(table.model()->index(row, documents).data().toString());
    }
    return cells;
  };
  EXPECT_EQ(column(), (std::vector<QString>{"1", "", "2", ""}));

  // "Kuitit ilman tositetta": the second and fourth receipt are left.
  child<QCheckBox>(window, "withoutDocuments").setChecked(true);
  EXPECT_EQ(column(), (std::vector<QString>{"", ""}));
  table.setCurrentIndex(table.model()->index(1, 0));
  // With the box checked the rows are receipts 2 and 4, so row 1 stands for slot 4.
  child<QPushButton>(window, "attach").click();
  // The filter is taken off before the drop, so that the third row is receipt 3 again.
  child<QCheckBox>(window, "withoutDocuments").setChecked(false);

  // A file dropped on the third row.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/srv/kuitit/lasku.pdf")});
  const QPoint at = centreOfRow(table, 2);
  // The events are sent straight to the viewport, the enter before the drop as in a real drag.
  // sendEvent returns once they are handled, and the events only point to data, which must
  // therefore live past both calls.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(table.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(table.viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());

  // The counts follow a change.
  requests_.counts = {0, 0, 3, 1};
  views_->bookChanged();
  EXPECT_EQ(column(), (std::vector<QString>{"", "", "3", "1"}));
  // The button's request for receipt 4 has no files and the drop's for receipt 3 has its path, in
  // the order they were made.
  EXPECT_EQ(requests_.attached, (std::vector<std::pair<int, std::vector<std::string>>>{
                                    {4, {}}, {3, {"/srv/kuitit/lasku.pdf"}}}));
}

TEST_F(BookViewWindowsTest, TheSelectedReceiptsDocumentsAreListedAndAnImageIsShownScaled) {
  // Twice as wide as high, so that a preview stretched to the pane's shape can be told from one
  // that keeps its proportions.
  QImage red(400, 200, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(red.save(&buffer, "PNG"));
  // The fake gives these bytes for document 1. Document 2 has none, in keeping with its note of a
  // missing file.
  requests_.image = png.toStdString();
  requests_.documents = {
      {1, "kuitti.png", "image/png", "", "/srv/kassa.tositteet/aa", "aa"},
      {2, "lasku.pdf", "application/pdf", std::string("Tiedosto puuttuu"), "/srv/bb", "bb"},
  };
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  auto& documents = child<QListWidget>(window, "documents");
  auto& preview = child<QLabel>(window, "preview");
  table.setCurrentIndex(table.model()->index(0, 0));
  // Choosing the receipt also chooses its first document: the preview is read below without a
  // click in the list.
  ASSERT_EQ(documents.count(), 2);
  EXPECT_EQ(documents.item(0)->text(), "kuitti.png");
  EXPECT_EQ(documents.item(1)->text(), "lasku.pdf (Tiedosto puuttuu)");
  // The image fits the pane, its sides in proportion.
  const QPixmap shownImage = preview.pixmap();
  ASSERT_FALSE(shownImage.isNull());
  EXPECT_LE(shownImage.width(), preview.width());
  EXPECT_LE(shownImage.height(), preview.height());
  // Scaling rounds each side to whole pixels, so a difference of 2 is allowed.
  EXPECT_NEAR(shownImage.width(), 2 * shownImage.height(), 2);

  documents.setCurrentRow(1);
  // What cannot be drawn is replaced by a text that begins with the document's name; the earlier
  // image must not stay behind.
  EXPECT_TRUE(preview.pixmap().isNull());
  EXPECT_TRUE(preview.text().startsWith("lasku.pdf"));
  child<QPushButton>(window, "saveCopy").click();
  EXPECT_EQ(requests_.copied, (std::vector<std::int64_t>{2}));
  child<QPushButton>(window, "detach").click();
  // Slot 1 and document 2: the request names the receipt as well as the document.
  EXPECT_EQ(requests_.detached, (std::vector<std::pair<int, std::int64_t>>{{1, 2}}));

  // One waiting for the save is shown from its bytes, but has no file to open, copy or remove.
  requests_.documents.push_back({0, "uusi.png", "image/png",
                                 std::string("Liitetään talletettaessa"_w), "/srv/Puhelin/uusi.png",
                                 "cc"});
  requests_.inboxBytes["/srv/Puhelin/uusi.png"] = png.toStdString();
  // Goes to another receipt and back. The row is already current, and setting it again would be no
  // change, so the documents would not be asked for anew.
  table.setCurrentIndex(table.model()->index(1, 0));
  table.setCurrentIndex(table.model()->index(0, 0));
  ASSERT_EQ(documents.count(), 3);
  EXPECT_EQ(documents.item(2)->text(), "uusi.png (Liitetään talletettaessa)");
  documents.setCurrentRow(2);
  EXPECT_FALSE(preview.pixmap().isNull());
  // These three need a stored file, and this document has none yet, although its image can be
  // shown.
  for (const char* button : {"open", "saveCopy", "detach"}) {
    EXPECT_FALSE(child<QPushButton>(window, button).isEnabled()) << button;
  }

  // A receipt without documents leaves nothing to open, copy or remove.
  table.setCurrentIndex(table.model()->index(1, 0));
  EXPECT_EQ(documents.count(), 0);
  EXPECT_FALSE(child<QPushButton>(window, "saveCopy").isEnabled());
  EXPECT_FALSE(child<QPushButton>(window, "detach").isEnabled());
}

TEST_F(BookViewWindowsTest, APdfIsShownPageByPageAndOneThatCannotBeOpenedSaysWhy) {
  // Keyed by document id. The two pages differ in colour, so the colour in the middle of the
  // preview tells which page is drawn.
  requests_.files = {{1, testing::pdfOfColouredPages({Qt::red, Qt::blue})},
                     {2, testing::encryptedPdf()},
                     {3, testing::imageOfColour("image/webp", Qt::green, 40, 40)}};
  requests_.documents = {
      {1, "lasku.pdf", "application/pdf", "", "/srv/aa", "aa"},
      {2, "suojattu.pdf", "application/pdf", "", "/srv/bb", "bb"},
      {3, "kuva.webp", "image/webp", "", "/srv/cc", "cc"},
  };
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  auto& documents = child<QListWidget>(window, "documents");
  auto& preview = child<QLabel>(window, "preview");
  auto& previous = child<QToolButton>(window, "previousPage");
  auto& next = child<QToolButton>(window, "nextPage");
  auto& pageNumber = child<QLabel>(window, "pageNumber");
  table.setCurrentIndex(table.model()->index(0, 0));
  ASSERT_EQ(documents.currentRow(), 0);

  // An empty preview gives an invalid colour, which equals none of those expected, so a missing
  // image cannot pass for a page.
  const auto shownColour = [&preview] {
    const QImage image = preview.pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
  };
  ASSERT_FALSE(preview.pixmap().isNull()) << preview.text().toStdString();
  EXPECT_LE(preview.pixmap().width(), preview.width());
  EXPECT_LE(preview.pixmap().height(), preview.height());
  EXPECT_EQ(shownColour(), QColor(Qt::red));
  // isVisibleTo asks whether the label would show if its window did, so the answer is about the
  // label's own hiding.
  EXPECT_TRUE(pageNumber.isVisibleTo(&window));
  EXPECT_EQ(pageNumber.text(), "Sivu 1/2");
  // The buttons stop at the ends: no previous page on 1/2 and no next one on 2/2.
  EXPECT_FALSE(previous.isEnabled());
  ASSERT_TRUE(next.isEnabled());
  next.click();
  EXPECT_EQ(pageNumber.text(), "Sivu 2/2");
  EXPECT_EQ(shownColour(), QColor(Qt::blue));
  EXPECT_FALSE(next.isEnabled());
  previous.click();
  EXPECT_EQ(pageNumber.text(), "Sivu 1/2");
  EXPECT_EQ(shownColour(), QColor(Qt::red));

  // The pane drawn larger draws the page again at its new size.
  window.resize(window.width() + 300, window.height() + 200);
  // Lets the pending resize and repaint events run, so that the preview is read after the window
  // has reacted to its new size.
  QApplication::processEvents();
  EXPECT_GT(preview.pixmap().height(), 0);
  // A page scaled to the pane touches it on at least one side. One still drawn for the old,
  // smaller pane would touch neither.
  EXPECT_TRUE(preview.pixmap().width() == preview.width() ||
              preview.pixmap().height() == preview.height())
      << ::testing::PrintToString(preview.pixmap().size()) << " in "
      << ::testing::PrintToString(preview.size());

  documents.setCurrentRow(1);
  EXPECT_TRUE(preview.pixmap().isNull());
  EXPECT_EQ(preview.text(),
            QString::fromUtf8("suojattu.pdf\nPDF-tiedosto on salattu, eikä sitä voi esikatsella."));
  // The page number belonged to the PDF before this one and must go when the document has no pages
  // to show.
  EXPECT_FALSE(pageNumber.isVisibleTo(&window));
  // A document that cannot be previewed here can still be opened from its file.
  EXPECT_TRUE(child<QPushButton>(window, "open").isEnabled());

  // An image after the refused PDF: the preview recovers, and without pages the number stays
  // hidden.
  documents.setCurrentRow(2);
  EXPECT_EQ(shownColour(), QColor(Qt::green));
  EXPECT_FALSE(pageNumber.isVisibleTo(&window));
}

TEST_F(BookViewWindowsTest, LooseDocumentsAreLinkedToTheReceiptChosenInTheListOrRemoved) {
  requests_.loose = {
      {7, "vanha kuitti.jpg", "image/jpeg", "", "/srv/kassa.tositteet/cc", "cc"},
      {9, "lasku.pdf", "application/pdf", std::string("Tiedosto on muuttunut"), "/srv/dd", "dd"},
  };
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  // The loose documents have a window inside the tree of Kuittiluettelo, so the lookups below
  // start from that widget.
  child<QPushButton>(window, "loose").click();
  auto& loose = child<QWidget>(window, "looseDocuments");
  EXPECT_TRUE(loose.isVisible());
  auto& list = child<QListWidget>(loose, "looseList");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1)->text(), "lasku.pdf (Tiedosto on muuttunut)");
  EXPECT_FALSE(child<QLabel>(loose, "looseNone").isVisible());

  // No receipt chosen yet: nothing to link to, though the file may be removed.
  table.setCurrentIndex(QModelIndex());
  // Linking needs both a receipt and a document, removing needs just the document.
  EXPECT_FALSE(child<QPushButton>(loose, "linkLoose").isEnabled());
  EXPECT_TRUE(child<QPushButton>(loose, "removeLoose").isEnabled());
  // Row 2 is receipt 3 and list row 1 is document 9. The receipt is chosen in the main list while
  // the other window is open, and the button must follow.
  table.setCurrentIndex(table.model()->index(2, 0));
  list.setCurrentRow(1);
  child<QPushButton>(loose, "linkLoose").click();
  EXPECT_EQ(requests_.linked, (std::vector<std::pair<int, std::int64_t>>{{3, 9}}));
  list.setCurrentRow(0);
  child<QPushButton>(loose, "removeLoose").click();
  // Document 7 by its id. The fake keeps its list as it was, so the window is emptied by the
  // clear() below and not by this click.
  EXPECT_EQ(requests_.removed, (std::vector<std::int64_t>{7}));

  // The list follows the book; an empty one says so.
  requests_.loose.clear();
  // The open window of loose documents is told through the same call as the others.
  views_->bookChanged();
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(child<QLabel>(loose, "looseNone").isVisible());
  EXPECT_FALSE(child<QPushButton>(loose, "linkLoose").isEnabled());
  EXPECT_FALSE(child<QPushButton>(loose, "removeLoose").isEnabled());
}

TEST_F(BookViewWindowsTest, SaapuneetTositteetAttachesAFileToTheReceiptChosenOrToANewOne) {
  // Keyed by path, since a file in the inbox is not yet a document with an id.
  requests_.inboxBytes = {
      {"/srv/Puhelin/kuitti.png", testing::imageOfColour("image/png", Qt::blue, 300, 300)},
      {"/srv/Puhelin/lasku.pdf", testing::pdfOfColouredPages({Qt::green, Qt::red})},
  };
  QWidget& window = shown(BookView::ReceiptList);
  auto& table = child<QTableView>(window, "table");
  child<QPushButton>(window, "inbox").click();
  auto& inbox = child<QWidget>(window, "inboxWindow");
  EXPECT_TRUE(inbox.isVisible());
  EXPECT_EQ(child<QLabel>(inbox, "inboxFolder").text(), "Kansiota ei ole valittu.");

  // Set after the window was opened: it must ask for the inbox again once a folder has been
  // chosen.
  requests_.inboxShown.files = {
      {"kuitti.png", "/srv/Puhelin/kuitti.png", "", 0, ""},
      {"putki", "/srv/Puhelin/putki", "ei tavallinen tiedosto", 0, ""},
      {"lasku.pdf", "/srv/Puhelin/lasku.pdf", "", 0, "liitetty kuittiin 2"},
  };
  requests_.inboxShown.foot = "3 tiedostoa";
  child<QPushButton>(inbox, "chooseInboxFolder").click();
  EXPECT_EQ(child<QLabel>(inbox, "inboxFolder").text(), "/srv/Puhelin");
  auto& files = child<QListWidget>(inbox, "inboxFiles");
  ASSERT_EQ(files.count(), 3);
  // A reason why a file cannot be taken and a note that it is already attached come from different
  // fields but are shown alike, in brackets after the name.
  EXPECT_EQ(files.item(1)->text(), "putki (ei tavallinen tiedosto)");
  EXPECT_EQ(files.item(2)->text(), "lasku.pdf (liitetty kuittiin 2)");
  EXPECT_EQ(child<QLabel>(inbox, "inboxFoot").text(), "3 tiedostoa");
  auto& preview = child<QLabel>(inbox, "inboxPreview");
  const auto shownColour = [&preview] {
    const QImage image = preview.pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
  };
  // The first file is shown without being chosen by hand.
  ASSERT_FALSE(preview.pixmap().isNull()) << preview.text().toStdString();
  EXPECT_LE(preview.pixmap().height(), preview.height());
  EXPECT_EQ(shownColour(), QColor(Qt::blue));
  // A PDF by its first page, drawn again when the window grows.
  files.setCurrentRow(2);
  // The pages are green and red; green is the first.
  EXPECT_EQ(shownColour(), QColor(Qt::green));
  // The height is kept before the resize, so that the later comparison shows the page was drawn
  // larger and not merely left in a larger pane.
  const int height = preview.pixmap().height();
  inbox.resize(inbox.width() + 200, inbox.height() + 300);
  QApplication::processEvents();
  EXPECT_GT(preview.pixmap().height(), height);
  files.setCurrentRow(0);

  auto& attach = child<QPushButton>(inbox, "attachInbox");
  auto& newReceipt = child<QPushButton>(inbox, "newReceiptFromInbox");
  // Without a receipt there is nothing to attach to. Choosing one in the list of receipts must
  // enable the button in this window at once.
  table.setCurrentIndex(QModelIndex());
  EXPECT_FALSE(attach.isEnabled());
  table.setCurrentIndex(table.model()->index(2, 0));
  ASSERT_TRUE(attach.isEnabled());
  attach.click();
  EXPECT_EQ(requests_.inboxAttached,
            (std::vector<std::pair<int, std::string>>{{3, "/srv/Puhelin/kuitti.png"}}));
  // The new receipt is asked for by the path alone, even though receipt 3 is chosen.
  newReceipt.click();
  EXPECT_EQ(requests_.inboxNewReceipts, std::vector<std::string>{"/srv/Puhelin/kuitti.png"});

  // What cannot be taken offers nothing, though a receipt is chosen.
  files.setCurrentRow(1);
  EXPECT_FALSE(attach.isEnabled());
  EXPECT_FALSE(newReceipt.isEnabled());
  EXPECT_TRUE(child<QLabel>(inbox, "inboxPreview").pixmap().isNull());

  // Not chosen yet: the box is clear, and the user's click is the choice.
  auto& moves = child<QCheckBox>(inbox, "inboxMoves");
  EXPECT_FALSE(moves.isChecked());
  EXPECT_FALSE(requests_.moves.has_value());
  // click() acts as the user does. setChecked() would not emit clicked, so it could not stand for
  // a choice made by hand.
  moves.click();
  EXPECT_EQ(requests_.moves, true);

  // A file the scanner wrote again since is shown as it is now.
  files.setCurrentRow(0);
  // The path stays the same while the bytes turn from blue to red and the modified value from 0 to
  // another. The refresh must show the new image although the chosen row has not changed.
  requests_.inboxBytes["/srv/Puhelin/kuitti.png"] =
      testing::imageOfColour("image/png", Qt::red, 300, 300);
  requests_.inboxShown.files[0].modified = 1767225600;
  child<QPushButton>(inbox, "refreshInbox").click();
  EXPECT_EQ(shownColour(), QColor(Qt::red));
}

TEST_F(BookViewWindowsTest, TilinTapahtumatShowsTheFirstAccountAndTheOneChosen) {
  QWidget& window = shown(BookView::AccountPostings);
  auto& chooser = child<QComboBox>(window, "chooser");
  auto& table = child<QTableView>(window, "table");
  EXPECT_EQ(chooser.count(), book_.accountCount());
  EXPECT_EQ(chooser.currentText(), toQt(accountChoices(book_)[0]));
  // Nothing was asked for by name, so the window starts from slot 1.
  EXPECT_EQ(rowsShown(table), postingsRows(book_, 1));

  chooser.lineEdit()->setFocus();
  // Selecting the old text first makes the typing replace it. The number alone is enough, and the
  // chooser then shows the whole choice.
  chooser.lineEdit()->selectAll();
  typeText(chooser.lineEdit(), "3000");
  pressKey(&window, Qt::Key_Return);
  EXPECT_EQ(rowsShown(table), postingsRows(book_, 4));
  EXPECT_EQ(chooser.currentText(), toQt(accountChoices(book_)[3]));

  // A text that names no account leaves the account shown.
  chooser.lineEdit()->selectAll();
  typeText(chooser.lineEdit(), "8888");
  pressKey(&window, Qt::Key_Return);
  EXPECT_EQ(rowsShown(table), postingsRows(book_, 4));
  // The text is put back too, so the chooser never names another account than the table shows.
  EXPECT_EQ(chooser.currentText(), toQt(accountChoices(book_)[3]));

  views_->show(BookView::AccountPostings);
  EXPECT_EQ(rowsShown(table), postingsRows(book_, 4)) << "showing again keeps the account";
}

TEST_F(BookViewWindowsTest, TheChoosersCompletionFindsAnyPartOfTheChoiceInAnyCase) {
  QWidget& window = shown(BookView::AccountPostings);
  // The completer is asked directly, without opening its list on the screen.
  QCompleter* completer = child<QComboBox>(window, "chooser").completer();
  ASSERT_NE(completer, nullptr);
  struct Case {
    const char* typed;
    std::vector<QString> offered;
  } cases[] = {
      {"VUOK", {"4000 Vuokrat"}},
      {"maksu", {QString::fromUtf8("3000 Jäsenmaksut")}},
      {"tulos", {"2999 Tilikauden tulos", "9000 Tulos"}},
      {"00",
       {"1000 Kassa", QString::fromUtf8("2000 Oma pääoma"), QString::fromUtf8("3000 Jäsenmaksut"),
        "4000 Vuokrat", "9000 Tulos"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    completer->setCompletionPrefix(QString::fromUtf8(c.typed));
    std::vector<QString> offered;
    // setCurrentRow returns false past the last match, and that ends the loop.
    for (int row = 0; completer->setCurrentRow(row); ++row) {
      offered.push_back(completer->currentCompletion());
    }
    EXPECT_EQ(offered, c.offered);
  }
}

TEST_F(BookViewWindowsTest, APostingAsksForItsReceiptAndTheOtherRowsForNothing) {
  views_->showAccountPostings(5);  // 4000 Vuokrat: receipts 2 and 4
  QWidget* window = views_->window(BookView::AccountPostings);
  ASSERT_NE(window, nullptr);
  auto& table = child<QTableView>(*window, "table");
  const AccountPostings postings = accountPostings(book_, 5);
  // receiptOf gives 0 for a row that is not a posting, so the collected slots are those of the
  // postings in the order they are shown.
  const PostingsTable expected(postings);
  std::vector<int> receipts;
  for (int row = 0; row < expected.rowCount(); ++row) {
    if (expected.receiptOf(row) != 0) receipts.push_back(expected.receiptOf(row));
  }
  ASSERT_EQ(receipts.size(), 2u);
  // Double-clicks every row, balances included. The requests must equal the receipts exactly, so
  // one from a row without a receipt would show as an extra.
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    doubleClick(table.viewport(), centreOfRow(table, row));
  }
  table.setCurrentIndex(table.model()->index(table.model()->rowCount() - 1, 0));
  table.setFocus();
  pressKey(window, Qt::Key_Return);  // the closing balance
  EXPECT_EQ(requests_.receipts, receipts);
}

TEST_F(BookViewWindowsTest, AChangeOfTheBookShowsInTheOpenWindowsAndInAHiddenOneWhenShown) {
  QWidget& list = shown(BookView::ReceiptList);
  QWidget& balances = shown(BookView::Balances);
  views_->showAccountPostings(1);
  QWidget& postings = *views_->window(BookView::AccountPostings);
  // Closing hides the window but keeps it, so the reference is still good when the window is shown
  // again below.
  balances.close();
  addReceipt(book_, {{1000, 99900, 0}, {3000, 0, 99900}}, "Lahjoitus", packDate(2, 4, 2026));
  // Slot 1 is the account whose postings are open, so its new name must appear in the chooser.
  book_.accounts[1].name = "Käteinen"_w;
  views_->bookChanged();

  EXPECT_EQ(rowsShown(child<QTableView>(list, "table")), receiptListRows(book_));
  EXPECT_EQ(rowsShown(child<QTableView>(postings, "table")), postingsRows(book_, 1));
  EXPECT_EQ(child<QComboBox>(postings, "chooser").currentText(), toQt(accountChoices(book_)[0]));
  // The text in the field and the entry in the list are separate in an editable combo box, so both
  // are checked.
  EXPECT_EQ(child<QComboBox>(postings, "chooser").itemText(0), toQt(accountChoices(book_)[0]));

  // Whatever the window did while hidden, it must have the new figures once it is shown.
  views_->show(BookView::Balances);
  EXPECT_EQ(rowsShown(child<QTableView>(balances, "table")),
            rowsOf(BalancesTable(balancesOf(book_).value())));
  EXPECT_EQ(child<QLabel>(balances, "summary").text(),
            toQt(balancesSummary(balancesOf(book_).value())));
}

TEST_F(BookViewWindowsTest, ThePostingsFollowTheirAccountWhenAStoreMovesItToAnotherSlot) {
  views_->showAccountPostings(5);  // 4000 Vuokrat
  QWidget& window = *views_->window(BookView::AccountPostings);
  // 1500 is added last, in slot 7, and accountCount() is then 7, so that slot is the one moved
  // into its place by number. Those from 2000 on move up by one.
  addAccount(book_, 1500, AccountType::Asset, "Pankki");
  reorderAccount(book_, book_.accountCount());  // 1500 goes to slot 2, 4000 to slot 6
  views_->bookChanged();
  // The window must still show 4000, now in slot 6. Had it kept the number 5, it would show 3000
  // instead.
  EXPECT_EQ(rowsShown(child<QTableView>(window, "table")), postingsRows(book_, 6));
  EXPECT_EQ(child<QComboBox>(window, "chooser").currentText(), toQt(accountChoices(book_)[5]));
}

TEST_F(BookViewWindowsTest, EachWindowStandsWhereItWasAndIsWrittenWhenClosed) {
  struct Case {
    BookView view;
    const char* section;
  } cases[] = {{BookView::Balances, "Saldot"},
               {BookView::ReceiptList, "Kuittiluettelo"},
               {BookView::AccountPostings, "Tilin tapahtumat"},
               {BookView::ChangeHistory, "Muutoshistoria"}};
  // Gives each window its own X, 120, 130, 140 and 150, so that a place read from another window's
  // section would be noticed.
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string section = c.section;
    // The place is stored before the window is first shown, as that is when it is made and put in
    // its place.
    stored_.values[section + "/X"] = std::to_string(120 + shift);
    stored_.values[section + "/Y"] = "90";
    stored_.values[section + "/Width"] = "500";
    stored_.values[section + "/Height"] = "300";
    QWidget& window = shown(c.view);
    EXPECT_EQ(window.pos(), QPoint(120 + shift, 90));
    EXPECT_EQ(window.size(), QSize(500, 300));

    window.move(150 + shift, 100);
    window.resize(520, 310);
    // Closing is what writes the place. The values looked at below are those after the move and
    // the resize, not the ones stored above.
    window.close();
    EXPECT_EQ(stored_.values[section + "/X"], std::to_string(150 + shift));
    EXPECT_EQ(stored_.values[section + "/Y"], "100");
    EXPECT_EQ(stored_.values[section + "/Width"], "520");
    EXPECT_EQ(stored_.values[section + "/Height"], "310");
    shift += 10;
  }
}

TEST_F(BookViewWindowsTest, APlaceOffEveryScreenIsBroughtBackOnOne) {
  stored_.values["Saldot/X"] = "30000";
  stored_.values["Saldot/Y"] = "-5000";
  stored_.values["Saldot/Width"] = "500";
  stored_.values["Saldot/Height"] = "300";
  QWidget& window = shown(BookView::Balances);
  // The screen is asked from the window itself, so the check holds whichever screen it was brought
  // to.
  const QRect screen = window.screen()->availableGeometry();
  // The frame's top left corner must be on the screen, so that the title bar can be reached. The
  // size is kept as stored.
  EXPECT_TRUE(screen.contains(window.frameGeometry().topLeft()))
      << window.frameGeometry().topLeft().x() << "," << window.frameGeometry().topLeft().y();
  EXPECT_EQ(window.size(), QSize(500, 300));
}

TEST_F(BookViewWindowsTest, TheWindowsPlacesAreWrittenWhenTheViewsGo) {
  QWidget& list = shown(BookView::ReceiptList);
  list.move(60, 70);
  list.resize(610, 320);
  // The window is still open here: destroying the views must write its place without a close from
  // the user.
  views_.reset();
  EXPECT_EQ(stored_.values["Kuittiluettelo/X"], "60");
  EXPECT_EQ(stored_.values["Kuittiluettelo/Y"], "70");
  EXPECT_EQ(stored_.values["Kuittiluettelo/Width"], "610");
  EXPECT_EQ(stored_.values["Kuittiluettelo/Height"], "320");
  // Counted and not read with [], which would add the missing key to the map.
  EXPECT_EQ(stored_.values.count("Saldot/X"), 0u) << "a window never shown has no place";
}

}  // namespace
}  // namespace tilivakka::desktop
