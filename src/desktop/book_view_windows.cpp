/*
 * Shows the book's views in windows that are made on first use and hidden, not destroyed, on
 * closing. BookViewWindows keeps one window per view and passes changes of the book on to them: a
 * visible window recomputes its rows at once, a hidden one marks itself stale and does so in
 * present(). The rows reach the screen through a ViewTableModel and are replaced inside its
 * changeRows, after which the current row number is restored. The windows read the book but change
 * nothing in it; editing, attaching and deleting go out through BookViewRequests.
 */
#include "desktop/book_view_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "desktop/document_preview.h"
#include "desktop/inbox_window.h"
#include "desktop/view_table_model.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "platform/window_placement.h"
#include "views/account_postings.h"
#include "views/balances.h"
#include "views/change_history.h"
#include "views/receipt_list.h"

namespace tilivakka::desktop {
namespace {

// Stands for a coordinate that was not stored. Neither 0 nor a plain negative number would do,
// since a screen left of or above the main one has negative coordinates.
constexpr int kNotStored = std::numeric_limits<int>::min();
// Enough of a window to find it again and to pull it larger.
constexpr int kMinimumWidth = 240;
constexpr int kMinimumHeight = 160;

// A view's enumerator value is its place in windows_, so the values must stay within that array.
std::size_t indexOf(BookView view) {
  return static_cast<std::size_t>(view);
}

// A table whose columns fit the rows shown: each as wide as its widest cell (of a sample, so a
// book of thousands need not be measured whole) and its title, so that no figure is ever cut;
// the spare width goes to the text columns, and where the window is too narrow the texts give
// way first, down to their titles.
class FittedTable final : public QTableView {
 public:
  explicit FittedTable(QWidget* parent) : QTableView(parent) {}

  /// Measures the columns again for the rows now shown.
  void fitColumns() {
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    // Both vectors get one entry per column, and layOutColumns relies on that: it does nothing
    // while their size differs from the model's column count, as before the first call here.
    measured_.assign(static_cast<std::size_t>(columns), 0);
    titles_.assign(static_cast<std::size_t>(columns), 0);
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < columns; ++column) {
      // The title counts too, so a measured column is at least as wide as its title, and what it
      // can give up in layOutColumns is not below 0.
      measured_[static_cast<std::size_t>(column)] =
          std::max(sizeHintForColumn(column), header->sectionSizeHint(column));
      titles_[static_cast<std::size_t>(column)] = header->sectionSizeHint(column);
    }
    layOutColumns();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // A resize shares out the widths already measured and measures no rows, so dragging the
    // window's edge stays cheap in a long book.
    QTableView::resizeEvent(event);
    layOutColumns();
  }

 private:
  // Figures are told apart by their header: a right-aligned title marks a column of figures, and
  // other columns count as text. A table's header alignment thus decides which columns grow and
  // shrink.
  bool isText(int column) const {
    const QVariant alignment = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    return (alignment.toInt() & Qt::AlignRight) == 0;
  }

  void layOutColumns() {
    const int columns = static_cast<int>(measured_.size());
    if (model() == nullptr || columns != model()->columnCount() || columns == 0) return;
    // Starts from the measured widths on each call, not from the current ones, so that repeated
    // resizes do not add up.
    std::vector<int> widths = measured_;
    std::vector<int> texts;
    int used = 0;
    for (int column = 0; column < columns; ++column) {
      used += widths[static_cast<std::size_t>(column)];
      if (isText(column)) texts.push_back(column);
    }
    int spare = viewport()->width() - used;
    // Without a text column, the last column takes the spare width or the shortage.
    if (texts.empty()) texts.push_back(columns - 1);
    if (spare > 0) {
      // Spare width is split evenly and the rounding rest goes to the last text column: 100 pixels
      // over three columns give 33 each, and the last gets 1 more, so that the columns fill the
      // viewport exactly.
      const int share = spare / static_cast<int>(texts.size());
      for (const int column : texts) widths[static_cast<std::size_t>(column)] += share;
      widths[static_cast<std::size_t>(texts.back())] +=
          spare - share * static_cast<int>(texts.size());
    } else {
      // From the last text column back, each down to its title at the least.
      for (auto column = texts.rbegin(); column != texts.rend() && spare < 0; ++column) {
        int& width = widths[static_cast<std::size_t>(*column)];
        // A column gives what is missing, but no more than its excess over the title. With 50
        // pixels missing, a last text column of 120 with a title of 90 gives 30, and the text
        // column before it is asked for the other 20. What is still missing after the first text
        // column is left to horizontal scrolling.
        const int give = std::min(width - titles_[static_cast<std::size_t>(*column)], -spare);
        if (give <= 0) continue;
        width -= give;
        spare += give;
      }
    }
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < columns; ++column) {
      header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
  }

  // Set by fitColumns, by column: the full width wanted here, and in titles_ the least a text
  // column may shrink to.
  std::vector<int> measured_;
  std::vector<int> titles_;
};

// A table that draws only the rows in sight: fixed row heights, so that neither scrolling nor a
// new set of rows measures every row.
FittedTable* makeTable(ViewTableModel& model, QWidget* parent) {
  auto* table = new FittedTable(parent);
  table->setObjectName("table");
  table->setModel(&model);
  model.setFont(table->font());
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves on to the next control instead of from cell to cell.
  table->setTabKeyNavigation(false);
  table->setWordWrap(false);
  table->setAlternatingRowColors(true);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  // Interactive lets the user drag a column and lets layOutColumns set widths with resizeSection,
  // which a header that stretches or sizes to contents would not take. The last section is not
  // stretched either, since layOutColumns shares out the spare width itself.
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table->horizontalHeader()->setHighlightSections(false);
  table->horizontalHeader()->setStretchLastSection(false);
  // Column widths from a sample of the rows; a book of thousands need not be measured whole.
  table->horizontalHeader()->setResizeContentsPrecision(200);
  return table;
}

// After the rows were replaced: the same row current as before, or the nearest one left.
void keepCurrentRow(QTableView& table, int row) {
  const int count = table.model()->rowCount();
  if (count == 0) return;
  // The old row number is clamped to what is left: row 7 of a table now 5 rows long becomes row 4,
  // and -1, meaning no current row, becomes row 0. It is the number that is kept, so another
  // record may now stand there.
  table.setCurrentIndex(table.model()->index(std::clamp(row, 0, count - 1), 0));
}

QLabel* makeLine(QWidget* parent, const char* name) {
  auto* line = new QLabel(parent);
  line->setObjectName(name);
  // Plain text, so that a name from the book holding "<" or "&" is shown as written and not read
  // as markup.
  line->setTextFormat(Qt::PlainText);
  return line;
}

}  // namespace

// A view's window: made hidden, shown by present(), hidden again by closing. Its rows are
// computed when it is shown, and again on each change of the book while it shows.
class BookViewWindows::ViewWindow : public QWidget {
 public:
  ViewWindow(BookViewWindows& owner, std::string_view section, QSize defaultSize)
      : QWidget(owner.parent_, Qt::Window),
        owner_(owner),
        section_(section),
        defaultSize_(defaultSize) {
    // The section serves both as the window's title and as the settings section its place is
    // stored under, so a renamed title starts again from the default place.
    setWindowTitle(QString::fromUtf8(section.data(), static_cast<int>(section.size())));
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  }

  void present() {
    // Placed before it is first shown, so that it does not appear in one spot and jump to another.
    // Later calls leave it where the user put it.
    if (!placed_) place();
    // refresh() is virtual and cannot reach the derived window from this class's constructor,
    // which is why stale_ starts true and the first rows are computed here.
    if (stale_) {
      stale_ = false;
      refresh();
    }
    QWidget::show();
    raise();
    activateWindow();
  }

  /// What the rows are computed from changed.
  void rowsChanged() {
    if (isVisible()) {
      refresh();
    } else {
      stale_ = true;
    }
  }

  // Called on closing and by the owner's destructor, which covers a window still open when the
  // views are destroyed.
  void writePlace() const {
    const auto write = [this](std::string_view key, int value) {
      owner_.settings_.write(section_, key, std::to_string(value));
    };
    write("X", pos().x());
    write("Y", pos().y());
    write("Width", width());
    write("Height", height());
  }

 protected:
  virtual void refresh() = 0;

  void closeEvent(QCloseEvent* event) override {
    writePlace();
    QWidget::closeEvent(event);
  }

  // Escape closes a view as it closes any window that only shows: nothing in it is unsaved.
  void keyPressEvent(QKeyEvent* event) override {
    // Reached when the control with the focus leaves the key unhandled. Escape with Shift or
    // another modifier is passed on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  BookViewWindows& owner_;

 private:
  // Where the window stood last, kept on a screen; a window never placed before stands a little
  // below and right of the main window.
  void place() {
    placed_ = true;
    const auto read = [this](std::string_view key, int fallback) {
      return owner_.settings_.readInt(section_, key, fallback);
    };
    // A stored size below the minimum is raised to it, so a width of 100 opens as 240.
    const int width = std::max(read("Width", defaultSize_.width()), kMinimumWidth);
    const int height = std::max(read("Height", defaultSize_.height()), kMinimumHeight);
    int x = read("X", kNotStored);
    int y = read("Y", kNotStored);
    // A place needs both coordinates; if one is missing, the other is dropped too. With the main
    // window at 100, 80 the view starts at 140, 120; without a parent, at 40, 40.
    if (x == kNotStored || y == kNotStored) {
      const QPoint corner = owner_.parent_ != nullptr ? owner_.parent_->pos() : QPoint(0, 0);
      x = corner.x() + 40;
      y = corner.y() + 40;
    }
    resize(width, height);
    // The stored place may lie on a screen that is no longer connected, so the rectangle is fitted
    // to the present screens before the move.
    const platform::Point corner =
        platform::placeWithTitleBarOnScreen({x, y, x + width, y + height}, platform::screenAreas());
    move(corner.x, corner.y);
  }

  std::string section_;
  QSize defaultSize_;
  bool placed_ = false;
  bool stale_ = true;
};

// Lists the accounts' balances with a summary, or a refusal in their place when the balances
// cannot be computed. Activating a row opens the postings of that account, while the button and
// the context menu ask for the account itself to be edited.
class BookViewWindows::BalancesWindow final : public ViewWindow {
 public:
  explicit BalancesWindow(BookViewWindows& owner)
      : ViewWindow(owner, "Saldot", QSize(980, 520)), table_(balances_) {
    pages_ = new QStackedWidget(this);
    figures_ = new QWidget(pages_);
    view_ = makeTable(model_, figures_);
    summary_ = makeLine(figures_, "summary");
    auto* details = new QPushButton(QString::fromUtf8("Tilin tiedot"), figures_);
    details->setObjectName("accountDetails");
    details->setAutoDefault(false);
    auto* detailsItem = new QAction(QString::fromUtf8("Tilin tiedot"), view_);
    view_->addAction(detailsItem);
    // The view's actions become its context menu, so the action added above needs no menu code of
    // its own.
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* foot = new QHBoxLayout;
    foot->addWidget(summary_, 1);
    foot->addWidget(details);
    auto* figuresLayout = new QVBoxLayout(figures_);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addWidget(view_, 1);
    figuresLayout->addLayout(foot);

    // The refusal stands where the figures would, so that the user sees what to mend.
    refusal_ = makeLine(pages_, "refusal");
    refusal_->setAlignment(Qt::AlignCenter);
    refusal_->setWordWrap(true);
    pages_->addWidget(figures_);
    pages_->addWidget(refusal_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    QObject::connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
      // The row number indexes balances_.rows directly, so BalancesTable must show one row per
      // balance in the same order.
      owner_.showAccountPostings(balances_.rows[static_cast<std::size_t>(index.row())].slot);
    });
    const auto editAccount = [this] {
      const QModelIndex current = view_->currentIndex();
      // Nothing is current in an empty table, and the button can still be pressed then.
      if (!current.isValid()) return;
      owner_.requests_.editAccount(balances_.rows[static_cast<std::size_t>(current.row())].slot);
    };
    QObject::connect(details, &QPushButton::clicked, this, editAccount);
    QObject::connect(detailsItem, &QAction::triggered, this, editAccount);
  }

 private:
  void refresh() override {
    const int current = view_->currentIndex().row();
    Result<Balances> computed = balancesOf(owner_.book_);
    // balances_ is replaced inside changeRows because table_ is built on it: the model must not be
    // asked for rows while they change underneath. On a refusal the model gets no table at all and
    // balances_ is emptied.
    model_.changeRows(computed ? &table_ : nullptr,
                      [&] { balances_ = computed ? std::move(computed.value()) : Balances{}; });
    if (!computed) {
      refusal_->setText(platform::toQt(computed.refusal().text));
      pages_->setCurrentWidget(refusal_);
      return;
    }
    summary_->setText(platform::toQt(balancesSummary(balances_)));
    pages_->setCurrentWidget(figures_);
    view_->fitColumns();
    keepCurrentRow(*view_, current);
  }

  // Declared before table_, which is constructed from it: members are initialised in the order of
  // their declaration.
  Balances balances_;
  BalancesTable table_;
  ViewTableModel model_;
  QStackedWidget* pages_;
  QWidget* figures_;
  FittedTable* view_;
  QLabel* summary_;
  QLabel* refusal_;
};

// Lists the receipts with search, filter and sorting, and shows the documents of the current one
// beside them. The current row drives the rest: a change of it reads the receipt's documents, the
// first of which is selected, and that selection draws the preview. The window of loose documents
// and the inbox work with the same current receipt.
class BookViewWindows::ReceiptListWindow final : public ViewWindow {
 public:
  explicit ReceiptListWindow(BookViewWindows& owner)
      : ViewWindow(owner, "Kuittiluettelo", QSize(820, 480)) {
    search_ = new QLineEdit(this);
    search_->setObjectName("search");
    search_->setPlaceholderText(
        platform::toQt("Hae sanalla, tilillä, summalla tai päiväyksellä"_w));
    search_->setClearButtonEnabled(true);
    view_ = makeTable(model_, this);
    model_.setTable(&list_);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The table order until a column is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    foot_ = makeLine(this, "foot");
    withoutDocuments_ = new QCheckBox(platform::toQt("Kuitit ilman tositetta"), this);
    withoutDocuments_->setObjectName("withoutDocuments");
    attach_ = new QPushButton(platform::toQt("Liitä tosite..."_w), this);
    attach_->setObjectName("attach");
    // A file dropped on a row, or the row's own menu, attaches to that row's receipt.
    view_->viewport()->setAcceptDrops(true);
    // Drops arrive at the viewport, the widget inside the table that draws the rows; eventFilter
    // turns them into calls of attachTo.
    view_->viewport()->installEventFilter(this);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);

    loose_ = new QPushButton(platform::toQt("Irralliset tositteet..."), this);
    loose_->setObjectName("loose");
    makeLooseWindow();
    inboxButton_ = new QPushButton(platform::toQt("Saapuneet tositteet..."), this);
    inboxButton_->setObjectName("inbox");
    // The inbox gets a callback, not a slot, so it learns the row that is current at the time it
    // asks.
    inbox_ = new InboxWindow(
        owner_.requests_, [this] { return chosenSlot(); }, this);

    auto* tools = new QHBoxLayout;
    tools->addWidget(search_, 1);
    tools->addWidget(withoutDocuments_);
    tools->addWidget(attach_);
    tools->addWidget(loose_);
    // The selected receipt's documents beside the list: the files, one shown.
    documents_ = new QListWidget(this);
    documents_->setObjectName("documents");
    preview_ = new QLabel(this);
    preview_->setObjectName("preview");
    preview_->setAlignment(Qt::AlignCenter);
    // The picture follows the pane's size, never the other way round.
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    preview_->setMinimumSize(160, 60);
    preview_->setWordWrap(true);
    preview_->setTextFormat(Qt::PlainText);
    // Lets eventFilter draw the page again when the pane changes size.
    preview_->installEventFilter(this);
    // A PDF's pages one at a time; the row shows only for a document of more than one.
    previousPage_ = new QToolButton(this);
    previousPage_->setObjectName("previousPage");
    previousPage_->setArrowType(Qt::LeftArrow);
    previousPage_->setToolTip(QString::fromUtf8("Edellinen sivu"));
    nextPage_ = new QToolButton(this);
    nextPage_->setObjectName("nextPage");
    nextPage_->setArrowType(Qt::RightArrow);
    nextPage_->setToolTip(QString::fromUtf8("Seuraava sivu"));
    pageNumber_ = makeLine(this, "pageNumber");
    pageNumber_->setAlignment(Qt::AlignCenter);
    pageRow_ = new QWidget(this);
    auto* pageButtons = new QHBoxLayout(pageRow_);
    pageButtons->setContentsMargins(0, 0, 0, 0);
    pageButtons->addWidget(previousPage_);
    pageButtons->addWidget(pageNumber_, 1);
    pageButtons->addWidget(nextPage_);
    pageRow_->hide();
    documents_->setMinimumHeight(40);
    open_ = new QPushButton(platform::toQt("Avaa"), this);
    open_->setObjectName("open");
    saveCopy_ = new QPushButton(platform::toQt("Tallenna kopio..."), this);
    saveCopy_->setObjectName("saveCopy");
    detach_ = new QPushButton(platform::toQt("Poista liitos"), this);
    detach_->setObjectName("detach");
    // Two rows, so that the pane takes no width from the list's columns.
    auto* documentButtons = new QGridLayout;
    documentButtons->addWidget(open_, 0, 0);
    documentButtons->addWidget(detach_, 0, 1);
    documentButtons->addWidget(saveCopy_, 1, 0, 1, 2);
    // The files waiting to become documents, under those that are.
    documentButtons->addWidget(inboxButton_, 2, 0, 1, 2);
    auto* pane = new QVBoxLayout;
    // Most of the pane is the picture; the list scrolls.
    pane->addWidget(documents_, 1);
    pane->addWidget(preview_, 3);
    pane->addWidget(pageRow_);
    pane->addLayout(documentButtons);
    auto* body = new QHBoxLayout;
    body->addWidget(view_, 3);
    body->addLayout(pane, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);
    layout->addWidget(foot_);

    // Connected only now, since the handler uses inbox_ and the document widgets made above. The
    // selection model came with the model set in makeTable; setting another model on the view
    // would bring a new one and leave this connection behind.
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] {
                       showDocuments();
                       enableLooseButtons();
                       inbox_->receiptChosen();
                     });
    QObject::connect(documents_, &QListWidget::currentRowChanged, this,
                     [this](int row) { showPreview(row); });
    QObject::connect(previousPage_, &QToolButton::clicked, this, [this] { turnPage(-1); });
    QObject::connect(nextPage_, &QToolButton::clicked, this, [this] { turnPage(1); });
    QObject::connect(open_, &QPushButton::clicked, this, [this] {
      const int row = documents_->currentRow();
      // The row indexes shownDocuments_, so it is checked here even though showPreview disables
      // the button when there is no stored file to open.
      if (row < 0 || row >= static_cast<int>(shownDocuments_.size())) return;
      QDesktopServices::openUrl(QUrl::fromLocalFile(
          QString::fromStdString(shownDocuments_[static_cast<std::size_t>(row)].path)));
    });
    QObject::connect(saveCopy_, &QPushButton::clicked, this, [this] {
      const int row = documents_->currentRow();
      if (row < 0 || row >= static_cast<int>(shownDocuments_.size())) return;
      owner_.requests_.saveDocumentCopy(shownDocuments_[static_cast<std::size_t>(row)]);
    });
    QObject::connect(detach_, &QPushButton::clicked, this, [this] {
      const int row = documents_->currentRow();
      const int receipt = view_->currentIndex().row();
      // Two rows are needed: the document's in the side list and the receipt's in the table, as
      // the link to remove is named by both.
      if (row < 0 || row >= static_cast<int>(shownDocuments_.size()) || receipt < 0) return;
      owner_.requests_.detachDocument(list_.row(receipt).slot,
                                      shownDocuments_[static_cast<std::size_t>(row)].id);
    });

    QObject::connect(loose_, &QPushButton::clicked, this, [this] {
      // Filled before showing, because refresh() skips this window while it is hidden.
      showLoose();
      looseWindow_->show();
      looseWindow_->raise();
      looseWindow_->activateWindow();
    });

    QObject::connect(inboxButton_, &QPushButton::clicked, this, [this] {
      // The inbox is likewise passed over by the list's refresh() while hidden, so it catches up
      // here.
      inbox_->refresh();
      inbox_->show();
      inbox_->raise();
      inbox_->activateWindow();
    });

    QObject::connect(withoutDocuments_, &QCheckBox::toggled, this, [this](bool only) {
      model_.changeRows([&] { list_.setWithoutDocumentsOnly(only); });
      showFoot();
      // The filter starts again from the top, unlike the search, which keeps the row number while
      // the user types.
      keepCurrentRow(*view_, 0);
    });
    QObject::connect(attach_, &QPushButton::clicked, this,
                     [this] { attachTo(view_->currentIndex().row(), {}); });
    QObject::connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      // For a table the position comes in the viewport's coordinates, which is what indexAt
      // expects and why the viewport maps it to the screen below. A click under the last row gives
      // row -1 and no menu.
      const int row = view_->indexAt(at).row();
      if (row < 0) return;
      QMenu menu(this);
      QAction* attach = menu.addAction(platform::toQt("Liitä tosite..."_w));
      // exec returns null when the menu is dismissed, which differs from the action, so nothing is
      // attached then.
      if (menu.exec(view_->viewport()->mapToGlobal(at)) == attach) attachTo(row, {});
    });

    QObject::connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
      const int current = view_->currentIndex().row();
      model_.changeRows([&] { list_.setSearch(text.toStdString()); });
      showFoot();
      keepCurrentRow(*view_, current);
    });
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, this,
                     [this](int section, Qt::SortOrder order) {
                       // A section of -1 means that the indicator was cleared; the order chosen
                       // earlier stays.
                       if (section < 0) return;
                       sortColumn_ = section;
                       sortOrder_ = order;
                       model_.changeRows([this] { sort(); });
                       keepCurrentRow(*view_, 0);
                     });
    QObject::connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
      owner_.requests_.editReceipt(list_.row(index.row()).slot);
    });
  }

 private:
  void refresh() override {
    const int current = view_->currentIndex().row();
    model_.changeRows([this] {
      list_.setRows(receiptRows(owner_.book_));
      list_.setDocumentCounts(owner_.requests_.documentCountsBySlot());
      // The typed search and the chosen column are applied to the new rows within the same change,
      // so that the view does not show them unfiltered or unsorted in between.
      list_.setSearch(search_->text().toStdString());
      if (sortColumn_ >= 0) sort();
    });
    showFoot();
    view_->fitColumns();
    keepCurrentRow(*view_, current);
    // Called outright, since keepCurrentRow sets no row in an empty table and the documents of the
    // earlier receipt must go.
    showDocuments();
    if (looseWindow_->isVisible()) showLoose();
    if (inbox_->isVisible()) inbox_->refresh();
  }

  // The receipt of the row chosen in the list; 0 for none.
  int chosenSlot() const {
    const int row = view_->currentIndex().row();
    return row < 0 || row >= list_.rowCount() ? 0 : list_.row(row).slot;
  }

  // The documents no receipt links to any more, each linked again to the receipt chosen in the
  // list, or deleted.
  void makeLooseWindow() {
    // A child of the list's window, so it is deleted with it, yet a window of its own through
    // Qt::Window.
    looseWindow_ = new QWidget(this, Qt::Window);
    looseWindow_->setObjectName("looseDocuments");
    looseWindow_->setWindowTitle(platform::toQt("Irralliset tositteet"));
    looseWindow_->resize(420, 300);
    looseList_ = new QListWidget(looseWindow_);
    looseList_->setObjectName("looseList");
    looseNone_ = makeLine(looseWindow_, "looseNone");
    looseNone_->setText(platform::toQt("Ei irrallisia tositteita."));
    linkLoose_ = new QPushButton(platform::toQt("Liitä valittuun kuittiin"_w), looseWindow_);
    linkLoose_->setObjectName("linkLoose");
    removeLoose_ = new QPushButton(platform::toQt("Poista tiedosto..."), looseWindow_);
    removeLoose_->setObjectName("removeLoose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(linkLoose_);
    buttons->addWidget(removeLoose_);
    auto* layout = new QVBoxLayout(looseWindow_);
    layout->addWidget(looseList_, 1);
    layout->addWidget(looseNone_);
    layout->addLayout(buttons);
    QObject::connect(looseList_, &QListWidget::currentRowChanged, looseWindow_,
                     [this] { enableLooseButtons(); });
    QObject::connect(linkLoose_, &QPushButton::clicked, looseWindow_, [this] {
      const int loose = looseList_->currentRow();
      const int receipt = view_->currentIndex().row();
      // The receipt comes from the current row of the list's window, not from this one, so both
      // selections are checked before the link is asked for.
      if (loose < 0 || loose >= static_cast<int>(looseDocuments_.size()) || receipt < 0 ||
          receipt >= list_.rowCount()) {
        return;
      }
      owner_.requests_.linkLooseDocument(list_.row(receipt).slot,
                                         looseDocuments_[static_cast<std::size_t>(loose)].id);
    });
    QObject::connect(removeLoose_, &QPushButton::clicked, looseWindow_, [this] {
      const int loose = looseList_->currentRow();
      if (loose < 0 || loose >= static_cast<int>(looseDocuments_.size())) return;
      owner_.requests_.removeLooseDocument(looseDocuments_[static_cast<std::size_t>(loose)]);
    });
  }

  void showLoose() {
    const int current = looseList_->currentRow();
    // Replaced before the list is cleared: clearing and refilling change the current row, and
    // enableLooseButtons then compares that row with looseDocuments_.
    looseDocuments_ = owner_.requests_.looseDocumentsOfBook();
    looseList_->clear();
    for (const ShownDocument& document : looseDocuments_) {
      QString text = QString::fromStdString(document.name);
      if (!document.state.empty()) text += " (" + platform::toQt(document.state) + ")";
      looseList_->addItem(text);
    }
    looseNone_->setVisible(looseDocuments_.empty());
    if (!looseDocuments_.empty()) {
      // After the last of four is deleted, row 3 becomes row 2; with nothing chosen before, -1
      // becomes the first row.
      looseList_->setCurrentRow(
          std::clamp(current, 0, static_cast<int>(looseDocuments_.size()) - 1));
    }
    enableLooseButtons();
  }

  void enableLooseButtons() {
    const int loose = looseList_->currentRow();
    const bool chosen = loose >= 0 && loose < static_cast<int>(looseDocuments_.size());
    // Linking needs a receipt as well as a document; deleting needs only the document. This is why
    // a change of the receipt's row calls this method too.
    linkLoose_->setEnabled(chosen && view_->currentIndex().row() >= 0);
    removeLoose_->setEnabled(chosen);
  }

  void sort() {
    list_.sortBy(static_cast<ReceiptColumn>(sortColumn_), sortOrder_ == Qt::DescendingOrder);
  }

  void showFoot() { foot_->setText(platform::toQt(list_.foot())); }

  void showDocuments() {
    const int row = view_->currentIndex().row();
    // Row n of documents_ is shownDocuments_[n], which the buttons and showPreview rely on. The
    // vector is replaced first, since clearing the list can already call showPreview.
    shownDocuments_ = row < 0 || row >= list_.rowCount()
                          ? std::vector<ShownDocument>{}
                          : owner_.requests_.documentsOf(list_.row(row).slot);
    documents_->clear();
    for (const ShownDocument& document : shownDocuments_) {
      QString text = QString::fromStdString(document.name);
      if (!document.state.empty()) text += " (" + platform::toQt(document.state) + ")";
      documents_->addItem(text);
    }
    if (!shownDocuments_.empty()) documents_->setCurrentRow(0);
    // Covers the receipt without documents: a list that was empty and stays empty reports no
    // change of row, and on the first showing the buttons and the preview still have to be set.
    showPreview(documents_->currentRow());
  }

  // An image scaled to fit, a PDF page by page; any other file by its name and type, and one
  // that cannot be shown by its name and why.
  void showPreview(int row) {
    const bool chosen = row >= 0 && row < static_cast<int>(shownDocuments_.size());
    // A document waiting for the save has no file of its own yet.
    const bool stored = chosen && shownDocuments_[static_cast<std::size_t>(row)].id != 0;
    open_->setEnabled(stored);
    saveCopy_->setEnabled(stored);
    detach_->setEnabled(stored);
    // The earlier document's preview goes first, so that a document which gets none cannot show
    // another's pages, and the page number starts again from the first.
    shownPreview_.reset();
    shownPage_ = 0;
    if (chosen) {
      const ShownDocument& document = shownDocuments_[static_cast<std::size_t>(row)];
      // A stored document that has a state gets no preview, while one waiting for the save is
      // drawn whatever its state: an image with id 7 and a state appears as text, the same image
      // with id 0 as a picture.
      if ((document.state.empty() || !stored) &&
          (document.type == "application/pdf" || document.type.starts_with("image/"))) {
        shownPreview_.emplace(owner_.requests_.documentBytes(document), document.type);
      }
    }
    showPage();
  }

  void turnPage(int by) {
    if (!shownPreview_) return;
    // With 3 pages the number stays within 0 to 2. The inner max keeps the upper bound at 0 for a
    // document without pages, as std::clamp needs a lower bound no greater than the upper.
    shownPage_ = std::clamp(shownPage_ + by, 0, std::max(shownPreview_->pageCount() - 1, 0));
    showPage();
  }

  // The shown page drawn again at the pane's size, so that a page is never drawn larger.
  void showPage() {
    // Starts from an empty pane, so that an early return below leaves either nothing or the text
    // it has set, not the earlier picture.
    preview_->clear();
    const int row = documents_->currentRow();
    const int pages = shownPreview_ ? shownPreview_->pageCount() : 0;
    // Showing or hiding this row changes the height left for the preview, and the resize that
    // follows draws the page again through eventFilter.
    pageRow_->setVisible(pages > 1);
    if (row < 0 || row >= static_cast<int>(shownDocuments_.size())) return;
    const ShownDocument& document = shownDocuments_[static_cast<std::size_t>(row)];
    const QString name = QString::fromStdString(document.name);
    if (pages > 1) {
      // Pages count from 0 inside and from 1 on the screen, so shownPage_ 0 of 3 pages reads 1/3.
      pageNumber_->setText(QString::fromUtf8("Sivu %1/%2").arg(shownPage_ + 1).arg(pages));
      previousPage_->setEnabled(shownPage_ > 0);
      nextPage_->setEnabled(shownPage_ < pages - 1);
    }
    // No pages means either that no preview was made, and the file's type stands under its name,
    // or that the preview has none to give, and its failure, if it names one, stands there
    // instead.
    if (pages == 0) {
      const QString failure = shownPreview_ ? shownPreview_->failure() : QString();
      preview_->setText(name + "\n" +
                        (failure.isEmpty() ? QString::fromStdString(document.type) : failure));
      return;
    }
    // A document whose pages could be counted may still fail on one of them, hence the second look
    // at failure().
    const QImage image = shownPreview_->page(shownPage_, preview_->size());
    if (image.isNull()) {
      preview_->setText(name + "\n" + shownPreview_->failure());
      return;
    }
    preview_->setPixmap(QPixmap::fromImage(image));
  }

  // The receipt of a shown row; nothing for no row.
  void attachTo(int row, std::vector<std::string> files) {
    // A drop or a choice outside the rows arrives as row -1 and attaches nothing. The button and
    // the menu pass an empty list of files, a drop the files it brought.
    if (row < 0 || row >= list_.rowCount()) return;
    owner_.requests_.attachDocuments(list_.row(row).slot, std::move(files));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Does not return here: the event goes on to the next line, whose base class call lets it
    // through, so the label still handles its own resize.
    if (watched == preview_ && event->type() == QEvent::Resize && shownPreview_) showPage();
    if (watched != view_->viewport()) return ViewWindow::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // Drag enter and drag move events both derive from QDropEvent, so one cast serves for both.
      // Returning true keeps the event from the table's own drag handling.
      auto* drag = static_cast<QDropEvent*>(event);
      if (!drag->mimeData()->hasUrls()) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (event->type() != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> files;
    for (const QUrl& url : drop->mimeData()->urls()) {
      // Links to web pages are not local files and are skipped; if nothing is left, the event goes
      // on to the table.
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    }
    if (files.empty()) return false;
    drop->acceptProposedAction();
    // The receipt is the one under the pointer, which need not be the current row.
    attachTo(view_->indexAt(drop->position().toPoint()).row(), std::move(files));
    return true;
  }

  ReceiptList list_;
  ViewTableModel model_;
  QLineEdit* search_;
  QCheckBox* withoutDocuments_;
  QPushButton* attach_;
  QListWidget* documents_;
  QLabel* preview_;
  QWidget* pageRow_;
  QToolButton* previousPage_;
  QToolButton* nextPage_;
  QLabel* pageNumber_;
  // Empty when the chosen document is not drawn; showPage then counts no pages and turnPage does
  // nothing.
  std::optional<DocumentPreview> shownPreview_;
  int shownPage_ = 0;
  QPushButton* open_;
  QPushButton* saveCopy_;
  QPushButton* detach_;
  std::vector<ShownDocument> shownDocuments_;
  QPushButton* loose_;
  QWidget* looseWindow_;
  QListWidget* looseList_;
  QLabel* looseNone_;
  QPushButton* linkLoose_;
  QPushButton* removeLoose_;
  std::vector<ShownDocument> looseDocuments_;
  QPushButton* inboxButton_;
  InboxWindow* inbox_;
  FittedTable* view_;
  QLabel* foot_;
  // Stays -1 until a column is clicked; refresh() sorts only from 0 up.
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Lists the change log with a search over it. The log is read through the requests at each
// refresh, and the text in the search field is then applied to it anew.
class BookViewWindows::ChangeHistoryWindow final : public ViewWindow {
 public:
  explicit ChangeHistoryWindow(BookViewWindows& owner)
      : ViewWindow(owner, "Muutoshistoria", QSize(900, 480)) {
    search_ = new QLineEdit(this);
    search_->setObjectName("search");
    search_->setPlaceholderText(
        platform::toQt("Hae sanalla, kuitin tai tilin numerolla tai päiväyksellä"_w));
    search_->setClearButtonEnabled(true);
    view_ = makeTable(model_, this);
    model_.setTable(&history_);
    foot_ = makeLine(this, "foot");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(view_, 1);
    layout->addWidget(foot_);

    QObject::connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
      const int current = view_->currentIndex().row();
      model_.changeRows([&] { history_.setSearch(text.toStdString()); });
      showFoot();
      keepCurrentRow(*view_, current);
    });
    // A line of a receipt opens the receipt as it is now, wherever it stands by then.
    QObject::connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
      owner_.requests_.editReceiptOfIdentity(history_.line(index.row()).receipt);
    });
  }

 private:
  void refresh() override {
    const int current = view_->currentIndex().row();
    model_.changeRows([this] {
      const std::vector<ChangeLogEntry> log = owner_.requests_.changeLog();
      history_.setLog(log);
      history_.setSearch(search_->text().toStdString());
    });
    showFoot();
    // Measured once, at the first refresh, so that widths the user has dragged survive later
    // changes. fitColumns is not called in this window, so the table's resize handling finds
    // nothing measured and leaves the columns alone.
    if (!sized_) {
      sized_ = true;
      view_->resizeColumnsToContents();
    }
    keepCurrentRow(*view_, current);
  }

  void showFoot() { foot_->setText(platform::toQt(history_.foot())); }

  ChangeHistory history_;
  ViewTableModel model_;
  QLineEdit* search_;
  QTableView* view_;
  QLabel* foot_;
  bool sized_ = false;
};

// Lists the postings of one account, picked from the choices, typed, or handed over from the
// balances. The account is remembered both by slot and by number: the slot is how the book is
// read, the number is how the account is found again when slots shift.
class BookViewWindows::PostingsWindow final : public ViewWindow {
 public:
  explicit PostingsWindow(BookViewWindows& owner)
      : ViewWindow(owner, "Tilin tapahtumat", QSize(760, 480)), table_(postings_) {
    chooser_ = new QComboBox(this);
    chooser_->setObjectName("chooser");
    chooser_->setEditable(true);
    // Typed text serves to find an account and is not added to the choices.
    chooser_->setInsertPolicy(QComboBox::NoInsert);
    chooser_->setMaxVisibleItems(20);
    // Sized by a number and a name, not by measuring every choice of a chart of thousands.
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser_->setMinimumContentsLength(40);
    chooser_->setModel(&choices_);
    chooser_->lineEdit()->setValidator(new platform::Windows1252Validator(chooser_));
    auto* completer = new QCompleter(&choices_, chooser_);
    // Matches anywhere in a choice, so that part of a name finds the account as well as the
    // beginning of its number.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    chooser_->setCompleter(completer);
    view_ = makeTable(model_, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    layout->addWidget(view_, 1);

    // The popup, the completer and the Enter key are three ways to one choice. If two of them fire
    // for the same text, the second shows the same account again.
    QObject::connect(chooser_, &QComboBox::textActivated, this,
                     [this](const QString& text) { choose(text); });
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
                     [this](const QString& text) { choose(text); });
    QObject::connect(chooser_->lineEdit(), &QLineEdit::returnPressed, this,
                     [this] { choose(chooser_->currentText()); });
    QObject::connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
      // A row that stands for no receipt gives 0 and opens nothing.
      if (const int receipt = table_.receiptOf(index.row()); receipt != 0) {
        owner_.requests_.editReceipt(receipt);
      }
    });
  }

  /// Shows the postings of the account in this slot from now on.
  void showAccount(int slot) {
    const Book& book = owner_.book_;
    // Slots count from 1. One out of range leaves number_ at 0, so that refresh() looks for no
    // number and just brings the slot into range.
    number_ = slot >= 1 && slot <= book.accountCount() ? book.accounts[slot].number : 0;
    slot_ = slot;
    rowsChanged();
  }

 private:
  // A text that names no single account leaves the account shown as it was.
  void choose(const QString& text) {
    const std::optional<int> slot = chosenAccount(owner_.book_, text.toStdString());
    if (slot) {
      showAccount(*slot);
    } else {
      // Puts the shown account's text back in place of what was typed.
      showChoice();
    }
  }

  void refresh() override {
    const Book& book = owner_.book_;
    std::vector<std::string> choices = accountChoices(book);
    // The choices are replaced only when they differ, since resetting their model drops the combo
    // box's current entry; showChoice below sets it again.
    if (choices != shownChoices_) {
      QStringList texts;
      texts.reserve(static_cast<qsizetype>(choices.size()));
      for (const std::string& choice : choices) texts.push_back(platform::toQt(choice));
      choices_.setStringList(texts);
      shownChoices_ = std::move(choices);
    }
    // The account shown before, by its number: a store may have moved it to another slot.
    const int count = book.accountCount();
    const bool inPlace = slot_ >= 1 && slot_ <= count && book.accounts[slot_].number == number_;
    // Suppose slot 5 showed account 1910 and a new account was stored before it: slot 5 now holds
    // another number, and the loop finds 1910 in slot 6.
    if (!inPlace && number_ != 0) {
      for (int slot = 1; slot <= count; ++slot) {
        if (book.accounts[slot].number == number_) {
          slot_ = slot;
          break;
        }
      }
    }
    // If the number is gone, the window stays at the same slot, or at the last one when the chart
    // has become shorter: slot 8 of 7 becomes 7. Slot 0 stands for a book without accounts.
    slot_ = count == 0 ? 0 : std::clamp(slot_, 1, count);
    number_ = slot_ >= 1 ? book.accounts[slot_].number : 0;
    const int current = view_->currentIndex().row();
    model_.changeRows(slot_ >= 1 ? &table_ : nullptr, [&] {
      postings_ = slot_ >= 1 ? accountPostings(book, slot_) : AccountPostings{};
    });
    showChoice();
    view_->fitColumns();
    keepCurrentRow(*view_, current);
  }

  void showChoice() {
    // Blocks the combo box's signals, so that setting its entry from code is not taken for a
    // choice by the user.
    const QSignalBlocker quiet(chooser_);
    // Choice n - 1 belongs to slot n, which holds only while there is one choice per account;
    // otherwise the field is left empty rather than naming the wrong account.
    if (slot_ >= 1 && static_cast<std::size_t>(slot_) <= shownChoices_.size() &&
        static_cast<int>(shownChoices_.size()) == owner_.book_.accountCount()) {
      chooser_->setCurrentIndex(slot_ - 1);
    } else {
      chooser_->setCurrentIndex(-1);
    }
    chooser_->setEditText(chooser_->currentIndex() >= 0 ? chooser_->currentText() : QString());
  }

  AccountPostings postings_;
  PostingsTable table_;
  ViewTableModel model_;
  QStringListModel choices_;
  std::vector<std::string> shownChoices_;
  QComboBox* chooser_;
  FittedTable* view_;
  // With number_ at 0 to begin with, refresh() keeps slot 1, so the window shows the first account
  // when it is opened without one named.
  int slot_ = 1;
  std::int16_t number_ = 0;
};

// Keeps the book and the requests by reference, so both must outlive this object; no window is
// made yet.
BookViewWindows::BookViewWindows(const Book& book, BookViewRequests& requests, QWidget* parent,
                                 ViewSettings settings)
    : book_(book), requests_(requests), parent_(parent), settings_(std::move(settings)) {}

// The windows are children of the parent widget, and if that was destroyed first the QPointers are
// already null here. Those left must be deleted now, since they refer back to this object and its
// settings. The place is written before the delete, while the window still has one.
BookViewWindows::~BookViewWindows() {
  for (QPointer<QWidget>& window : windows_) {
    if (window == nullptr) continue;
    static_cast<ViewWindow*>(window.data())->writePlace();
    delete window.data();
  }
}

void BookViewWindows::show(BookView view) {
  windowFor(view).present();
}

void BookViewWindows::showAccountPostings(int accountSlot) {
  PostingsWindow& window = postingsWindow();
  // The account is set first, so that a hidden window computes its rows once, in present(), and
  // for the right account.
  window.showAccount(accountSlot);
  window.present();
}

void BookViewWindows::bookChanged() {
  for (QPointer<QWidget>& window : windows_) {
    // A view not opened yet has no window and needs no notice: it reads the book when it is first
    // shown.
    if (window != nullptr) static_cast<ViewWindow*>(window.data())->rowsChanged();
  }
}

QWidget* BookViewWindows::window(BookView view) const {
  // Null until the view has been asked for once, as this lookup makes no window.
  return windows_[indexOf(view)];
}

// Makes the window on the first request. A new view needs a case of its own: without one the
// pointer would stay null and the return below would dereference it.
BookViewWindows::ViewWindow& BookViewWindows::windowFor(BookView view) {
  QPointer<QWidget>& window = windows_[indexOf(view)];
  if (window == nullptr) {
    switch (view) {
      case BookView::Balances:
        window = new BalancesWindow(*this);
        break;
      case BookView::ReceiptList:
        window = new ReceiptListWindow(*this);
        break;
      case BookView::AccountPostings:
        window = new PostingsWindow(*this);
        break;
      case BookView::ChangeHistory:
        window = new ChangeHistoryWindow(*this);
        break;
    }
  }
  return *static_cast<ViewWindow*>(window.data());
}

BookViewWindows::PostingsWindow& BookViewWindows::postingsWindow() {
  // The cast holds because windowFor makes a PostingsWindow for this view.
  return static_cast<PostingsWindow&>(windowFor(BookView::AccountPostings));
}

}  // namespace tilivakka::desktop
