/*
 * Shows a budget as a table in a modal dialog, takes typed amounts in two of its columns, and
 * passes the chosen report on to be printed, previewed or written as PDF or CSV. The rows and the
 * rules for changing them stay in the BudgetEditor, which dialog and model share by reference; the
 * model keeps no copy, so after a change it must tell the view to read again. Typed text goes from
 * the cell through setData to the BudgetEditor, and a refusal returns through the refused callback
 * to the label below the table. Tab and Enter end in moveInColumn, whether a cell is being edited
 * or not.
 */
#include "desktop/budget_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "model/money.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka::desktop {

namespace {

using budget::BudgetColumn;
using budget::BudgetRow;
using platform::fromQt;
using platform::toQt;

// Tells the two columns that take typing from those that only show something. An empty result
// makes setData refuse, flags leave the cell read-only and moveInColumn step without opening an
// editor.
std::optional<BudgetColumn> amountColumnOf(int column) {
  if (column == kBudgetAmountColumn) return BudgetColumn::Budget;
  if (column == kBudgetProposalColumn) return BudgetColumn::Proposal;
  return std::nullopt;
}

bool isMoveKey(int key) {
  return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
         key == Qt::Key_Enter;
}

// Qt reports Shift+Tab as Key_Backtab, but Shift+Enter as Enter with a modifier, so both are
// tested. Either gives -1, up the column; plain Tab or Enter gives 1, down.
int stepOf(const QKeyEvent& key) {
  return key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier) ? -1 : 1;
}

// An amount's editor that hands Tab and Enter to the dialog: down the column, not across.
class ColumnDelegate final : public QStyledItemDelegate {
 public:
  ColumnDelegate(BudgetDialog& dialog, QObject* parent)
      : QStyledItemDelegate(parent), dialog_(dialog) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    editing_ = index;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

 protected:
  // The view installs the delegate as event filter on the editors it creates, so keys arrive here
  // before the editor sees them. The base class would take Tab across to the next cell, so the
  // move keys are consumed and the rest is left to it.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (isMoveKey(key->key())) {
        const QModelIndex at = editing_;
        // The order matters: commit while the editor still holds the text, close it with NoHint so
        // that the view picks no next cell of its own, and only then move, as moveInColumn may
        // open another editor.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        dialog_.moveInColumn(at.row(), at.column(), stepOf(*key));
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  BudgetDialog& dialog_;
  // The cell of the latest editor, since eventFilter is given only the widget. Mutable because
  // createEditor is const in Qt's interface.
  mutable QModelIndex editing_;
};

// The table passes Tab and Enter on a cell not being edited down its column too.
class ColumnKeys final : public QObject {
 public:
  ColumnKeys(BudgetDialog& dialog, QTableView& table)
      : QObject(&table), dialog_(dialog), table_(table) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QModelIndex current = table_.currentIndex();
      // Consumed even when moveInColumn finds nowhere to go, so Tab on the last line keeps the
      // focus in the table. Without a current cell the key gets Qt's usual handling.
      if (isMoveKey(key->key()) && current.isValid()) {
        dialog_.moveInColumn(current.row(), current.column(), stepOf(*key));
        return true;
      }
    }
    return QObject::eventFilter(object, event);
  }

 private:
  BudgetDialog& dialog_;
  QTableView& table_;
};

QPushButton* button(QWidget* parent, std::string_view text, const char* name) {
  auto* made = new QPushButton(toQt(text), parent);
  made->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and then Enter in the date
  // field would also click one of them.
  made->setAutoDefault(false);
  return made;
}

QString figureText(std::int64_t figure) {
  return toQt(formatMoney(figure));
}

}  // namespace

BudgetTableModel::BudgetTableModel(budget::BudgetEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor) {
  bold_.setBold(true);
}

// Runs a change that may touch any figure, then has the view read every cell again. Only
// dataChanged is emitted, so the change must keep the number of rows; with no rows there is no
// valid range to report.
void BudgetTableModel::changeAll(const std::function<void()>& change) {
  change();
  if (rowCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, kBudgetColumns - 1));
  }
}

// Derives the bold face from the table's own font, so that bold lines match the others in family
// and size. Emits nothing, so call it before the table is shown.
void BudgetTableModel::setFont(const QFont& font) {
  bold_ = font;
  bold_.setBold(true);
}

// A valid parent has no children: the table is flat, and the depth of a line shows only as
// indentation of its name.
int BudgetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(editor_.rows().size());
}

int BudgetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kBudgetColumns;
}

// Answers role by role. Account lines fall through the font test to an empty value, which leaves
// them in the table's font.
QVariant BudgetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const BudgetRow& line = editor_.rows()[row];
  const bool account = line.kind == AssociationLineKind::Account;
  const int column = index.column();
  if (role == Qt::FontRole && !account) return bold_;
  if (role == Qt::TextAlignmentRole && column >= kBudgetAmountColumn) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Tells why no editor opens on an account line's budget. Headings, totals and the proposal
  // column get no tip.
  if (role == Qt::ToolTipRole && column == kBudgetAmountColumn && account &&
      !editor_.editable(row, BudgetColumn::Budget)) {
    return toQt("Jaettu kuukausille: muutetaan talousarviotiedostolla."_w);
  }
  // The editor starts from the BudgetEditor's own text for the amount, not from the formatted
  // figure that the cell displays.
  if (role == Qt::EditRole) {
    if (const auto amount = amountColumnOf(column)) return toQt(editor_.amountText(row, *amount));
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  if (column == kBudgetAccountColumn) return account ? QVariant(line.number) : QVariant();
  if (column == kBudgetNameColumn) {
    // Two spaces a level: a line at depth 2 has its name set in by four.
    return QString(line.depth * 2, ' ') + toQt(line.text);
  }
  // Headings carry a name but no figures; the other kinds of line go on to the switch.
  if (line.kind == AssociationLineKind::Heading) return {};
  switch (column) {
    case kBudgetAmountColumn:
      return figureText(line.budget);
    case kBudgetActualColumn:
      return figureText(line.actual);
    case kBudgetDifferenceColumn:
      return figureText(line.difference());
    case kBudgetPercentColumn:
      // Without a percentage for these two figures the cell stays empty.
      if (const auto percent = budget::realisationPercent(line.actual, line.budget)) {
        return QString::number(*percent) + " %";
      }
      return {};
    case kBudgetProposalColumn:
      return figureText(line.proposal);
    default:
      return {};
  }
}

// Called by the view when an editor commits. On refusal the message goes to the callback, no cell
// is reported as changed and false is returned; on success an empty text clears the earlier
// message.
bool BudgetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const auto amount = amountColumnOf(index.column());
  if (!index.isValid() || role != Qt::EditRole || !amount) return false;
  const Result<> set =
      editor_.setAmount(static_cast<std::size_t>(index.row()), *amount, fromQt(value.toString()));
  if (!set) {
    if (refused) refused(toQt(set.refusal().text));
    return false;
  }
  if (refused) refused({});
  // A total anywhere above or below may have changed with the line.
  emit dataChanged(this->index(0, kBudgetAmountColumn),
                   this->index(rowCount() - 1, kBudgetColumns - 1));
  return true;
}

// Editability is asked per line and per column, so a line may take a proposal while its budget is
// locked.
Qt::ItemFlags BudgetTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  const auto amount = amountColumnOf(index.column());
  if (amount && editor_.editable(static_cast<std::size_t>(index.row()), *amount)) {
    flags |= Qt::ItemIsEditable;
  }
  return flags;
}

QVariant BudgetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kBudgetAccountColumn:
      return QString("Tili");
    case kBudgetNameColumn:
      return QString("Nimi");
    case kBudgetAmountColumn:
      return QString("Talousarvio");
    case kBudgetActualColumn:
      return QString("Toteutunut");
    case kBudgetDifferenceColumn:
      return QString("Erotus");
    case kBudgetPercentColumn:
      return QString("%");
    case kBudgetProposalColumn:
      return QString("Ehdotus");
    default:
      return {};
  }
}

// The editor and actions are kept by reference and must outlive the dialog. The model is a member
// that also has the dialog as QObject parent; it is destroyed before the base class deletes its
// children, so it isn't deleted twice.
BudgetDialog::BudgetDialog(budget::BudgetEditor& editor, budget::BudgetActions& actions,
                           QWidget* parent)
    : QDialog(parent), editor_(editor), actions_(actions), model_(editor, this) {
  setWindowTitle("Talousarvio");
  auto* layout = new QVBoxLayout(this);
  auto* dateRow = new QHBoxLayout;
  auto* dateLabel = new QLabel(toQt("Toteutuma päivään:"_w), this);
  date_ = new QLineEdit(toQt(tasekirjaDate(editor.date())), this);
  date_->setObjectName("date");
  dateLabel->setBuddy(date_);
  dateRow->addWidget(dateLabel);
  dateRow->addWidget(date_);
  dateRow->addStretch();
  layout->addLayout(dateRow);

  table_ = new QTableView(this);
  table_->setObjectName("table");
  table_->setModel(&model_);
  // The view doesn't take ownership of a delegate, hence the table as its parent.
  table_->setItemDelegate(new ColumnDelegate(*this, table_));
  table_->installEventFilter(new ColumnKeys(*this, *table_));
  table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  // Widths from the font, never from the rows: the widest chart has thousands of them.
  const QFontMetrics metrics(table_->font());
  table_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
  QHeaderView* header = table_->horizontalHeader();
  // The call without a column sets every section, so the stretching name column has to come after
  // it, and both after setModel, which creates the sections.
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionResizeMode(kBudgetNameColumn, QHeaderView::Stretch);
  const int figure = metrics.horizontalAdvance("-99999999,99") + 16;
  for (int column = kBudgetAmountColumn; column < kBudgetColumns; ++column) {
    table_->setColumnWidth(column, figure);
  }
  table_->setColumnWidth(kBudgetAccountColumn, metrics.horizontalAdvance("99999") + 16);
  // Set after the loop, so that this width is the one that stays.
  table_->setColumnWidth(kBudgetPercentColumn, metrics.horizontalAdvance("-9999 %") + 16);
  layout->addWidget(table_);
  model_.setFont(table_->font());

  // Shared by refused amounts and refused dates; it shows whichever message came last.
  refusal_ = new QLabel(this);
  refusal_->setObjectName("refusal");
  layout->addWidget(refusal_);
  model_.refused = [this](const QString& text) { refusal_->setText(text); };

  auto* buttons = new QHBoxLayout;
  report_ = new QComboBox(this);
  report_->setObjectName("report");
  // The order of the items counts: the click handler below takes index 1 as the proposal and
  // anything else as the realisation.
  report_->addItem("Talousarvion toteutuma");
  report_->addItem("Talousarvioehdotus");
  buttons->addWidget(report_);
  const struct {
    std::string_view text;
    const char* name;
    budget::BudgetOutput output;
  } outputs[] = {
      {"Tulosta...", "print", budget::BudgetOutput::Print},
      {"Esikatselu", "preview", budget::BudgetOutput::Preview},
      {"PDF-tiedostoksi...", "pdf", budget::BudgetOutput::Pdf},
      {"CSV-tiedostoksi...", "csv", budget::BudgetOutput::Csv},
  };
  for (const auto& each : outputs) {
    QPushButton* made = button(this, each.text, each.name);
    // The output is captured by value because the array is gone once the constructor returns. The
    // report is read at the click, so it follows the box's current choice.
    connect(made, &QPushButton::clicked, this, [this, output = each.output] {
      const budget::BudgetReport report = report_->currentIndex() == 1
                                              ? budget::BudgetReport::Proposal
                                              : budget::BudgetReport::Realisation;
      actions_.output(editor_, report, output);
    });
    buttons->addWidget(made);
  }
  buttons->addStretch();
  QPushButton* close = button(this, "Sulje", "close");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // editingFinished comes on Enter and also when the field loses focus, so takeDate may run with
  // nothing changed.
  connect(date_, &QLineEdit::editingFinished, this, &BudgetDialog::takeDate);
  resize(820, 560);
  // The first amount to type is the first line that takes one.
  for (int row = 0; row < model_.rowCount(); ++row) {
    if (editor_.editable(static_cast<std::size_t>(row), BudgetColumn::Budget)) {
      table_->setCurrentIndex(model_.index(row, kBudgetAmountColumn));
      break;
    }
  }
  // Puts the keyboard in the table rather than the date field, so typing can start at once in the
  // cell chosen above.
  table_->setFocus();
}

// Unchanged text returns early and spares the recalculation and redraw. A refused date stays in
// the field to be corrected; an accepted one is rewritten in the form tasekirjaDate gives, which
// the next comparison relies on.
void BudgetDialog::takeDate() {
  const std::string typed = fromQt(date_->text());
  if (typed == tasekirjaDate(editor_.date())) return;
  Result<> set;
  model_.changeAll([&] { set = editor_.setDate(typed); });
  if (!set) {
    refusal_->setText(toQt(set.refusal().text));
    return;
  }
  refusal_->clear();
  date_->setText(toQt(tasekirjaDate(editor_.date())));
}

// In an amount column, skips lines that can't be edited and opens the editor on the next that can:
// if rows 4 and 5 are locked, a step of 1 from row 3 lands on row 6. In other columns it goes one
// row, to 4, without editing. Past either end nothing moves.
void BudgetDialog::moveInColumn(int row, int column, int step) {
  const auto amount = amountColumnOf(column);
  for (int next = row + step; next >= 0 && next < model_.rowCount(); next += step) {
    if (!amount) {
      table_->setCurrentIndex(model_.index(next, column));
      return;
    }
    if (editor_.editable(static_cast<std::size_t>(next), *amount)) {
      const QModelIndex index = model_.index(next, column);
      table_->setCurrentIndex(index);
      table_->edit(index);
      return;
    }
  }
}

// Blocks until the dialog is closed, so the references need to hold only for this call. With no
// parent window to block, the whole application is blocked instead.
void BudgetDialogs::showBudget(budget::BudgetEditor& editor, budget::BudgetActions& actions) {
  BudgetDialog dialog(editor, actions, parent_);
  dialog.setWindowModality(parent_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog.exec();
}

}  // namespace tilivakka::desktop
