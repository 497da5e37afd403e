/*
 * Shows a bank statement's rows in a table where the user picks the rows to import, their accounts
 * and their documents. The ImportList holds the data; the model and the dialog share it by
 * reference. A change goes to the list first and is then told to the table, by rowChanged for one
 * row or by changeAll around a wider change. The model calls back to the dialog through changed,
 * which refreshes the summary and balances, and refused, which shows or clears the refusal. "Tuo"
 * closes the dialog only when the list's checkChosen passes.
 */
#include "desktop/import_list_window.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "desktop/csv_format_dialog.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::desktop {
namespace {

using platform::fromQt;
using platform::toQt;

ImportColumn columnOf(const QModelIndex& index) {
  return static_cast<ImportColumn>(index.column());
}

bool isAmount(ImportColumn column) {
  return column == ImportColumn::In || column == ImportColumn::Out;
}

// Grey is for rows left out, red for the note of an included row that still has no account.
const QColor kLeftOut(128, 128, 128);
const QColor kWanting(160, 0, 0);

}  // namespace

ImportListModel::ImportListModel(ImportList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

// For changes that may touch several rows. The reset makes the table read everything again and
// also drops its selection, so callers collect the selected rows before they call this.
void ImportListModel::changeAll(const std::function<void()>& change) {
  beginResetModel();
  change();
  endResetModel();
  if (changed) changed();
}

// The picker's counterpart to typing an account in setData. tell runs on success too, which clears
// an earlier refusal; the result lets pickForSelectedRows stop at the first row refused.
bool ImportListModel::pickAccount(int row, std::int16_t account) {
  const Result<void> set = list_.setAccount(row, account);
  tell(set);
  if (set) rowChanged(row);
  return set.ok();
}

// Made from the table's font so that the italic cells match the others in size and family.
void ImportListModel::setFont(const QFont& font) {
  italic_ = font;
  italic_.setItalic(true);
}

int ImportListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.rowCount();
}

int ImportListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kImportColumnCount;
}

QVariant ImportListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const ImportColumn column = columnOf(index);
  const ImportRow& importRow = list_.row(row);
  // An account from one of these sources counts as suggested and is shown in italics.
  const bool suggested = importRow.source == AccountSource::Rule ||
                         importRow.source == AccountSource::Default ||
                         importRow.source == AccountSource::Known;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return toQt(list_.cell(row, column));
    case Qt::CheckStateRole:
      // The other columns must give an empty value and not Unchecked, as Qt draws a check box in a
      // cell that has any check state.
      if (column != ImportColumn::Include) return {};
      return list_.included(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter |
                                 (isAmount(column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
      // Red needs an included row and grey one that is left out, so the two never compete for a
      // cell.
      if (column == ImportColumn::Note && list_.canInclude(row) && list_.included(row) &&
          importRow.account == 0) {
        return kWanting;
      }
      if (!list_.included(row)) return kLeftOut;
      return {};
    case Qt::FontRole:
      if (suggested && (column == ImportColumn::Account || column == ImportColumn::AccountName)) {
        return italic_;
      }
      return {};
    case Qt::ToolTipRole:
      if (column == ImportColumn::Note || column == ImportColumn::Counterparty ||
          column == ImportColumn::Message || column == ImportColumn::Document) {
        const std::string text = list_.cell(row, column);
        // An empty value, unlike an empty text, tells Qt that the cell has no tooltip.
        return text.empty() ? QVariant() : QVariant(toQt(text));
      }
      if (column == ImportColumn::Account || column == ImportColumn::AccountName) {
        return toQt(std::string("Kuitin selite: ") + importRow.text);
      }
      return {};
    default:
      return {};
  }
}

// Takes two kinds of edit, the tick in Include and the text in Account, and refuses the rest.
// After a refused account no change is signalled, and the refusal stays on show until the next
// attempt to set one.
bool ImportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const int row = index.row();
  const ImportColumn column = columnOf(index);
  if (column == ImportColumn::Include && role == Qt::CheckStateRole) {
    // flags already leaves such a row without a usable check box; this holds for direct calls as
    // well.
    if (!list_.canInclude(row)) return false;
    list_.setIncluded(row, value.toInt() == Qt::Checked);
    rowChanged(row);
    return true;
  }
  if (column == ImportColumn::Account && role == Qt::EditRole) {
    const Result<void> set = list_.setAccountText(row, fromQt(value.toString()));
    tell(set);
    if (set) rowChanged(row);
    return set.ok();
  }
  return false;
}

// Rows that cannot be included stay selectable, so a selection may contain them; attaching and
// picking pass over them by the same canInclude.
Qt::ItemFlags ImportListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const bool usable = list_.canInclude(index.row());
  if (columnOf(index) == ImportColumn::Include && usable) flags |= Qt::ItemIsUserCheckable;
  if (columnOf(index) == ImportColumn::Account && usable) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant ImportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kImportColumnCount) return {};
  const auto column = static_cast<ImportColumn>(section);
  if (role == Qt::DisplayRole) return toQt(importColumnTitle(column));
  // The titles are aligned as their cells are, so that an amount's title stands above its figures.
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(Qt::AlignVCenter |
                               (isAmount(column) ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

// Signals the whole row, because one edit reaches beyond its own cell: a change of the tick, for
// example, recolours the row.
void ImportListModel::rowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, kImportColumnCount - 1));
  if (changed) changed();
}

// An empty text stands for success, and the dialog hides the refusal's label on it.
void ImportListModel::tell(const Result<void>& result) {
  if (refused) refused(result ? QString() : toQt(result.refusal().text));
}

namespace {

// "?" in the list opens the picker, as the "?" beside the receipt dialog's account fields does;
// every other key goes to the table, digits starting the account's editor.
class ImportTable final : public QTableView {
 public:
  ImportTable(std::function<void()> pick, QWidget* parent)
      : QTableView(parent), pick_(std::move(pick)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Caught before the base class, where any key starts an editor and "?" would be typed into the
    // account. While an editor is open the key is left alone.
    if (event->text() == "?" && state() != EditingState) {
      pick_();
      return;
    }
    QTableView::keyPressEvent(event);
  }

 private:
  std::function<void()> pick_;
};

}  // namespace

// The list is kept by reference and must outlive the dialog. Either function may be empty; both
// are tested before they are called.
ImportListDialog::ImportListDialog(ImportList& list, std::function<std::int16_t()> pickAccount,
                                   ChooseRowDocument chooseDocument, QWidget* parent)
    : QDialog(parent),
      list_(list),
      pickAccount_(std::move(pickAccount)),
      chooseDocument_(std::move(chooseDocument)),
      model_(list, this) {
  const std::string& account = list.statement().account;
  setWindowTitle(
      toQt(account.empty() ? std::string("Tiliotteen tuonti") : "Tiliotteen tuonti - " + account));
  auto* layout = new QVBoxLayout(this);

  auto* bankRow = new QHBoxLayout;
  auto* bankLabel = new QLabel(toQt("&Pankkitili:"), this);
  bankAccount_ = new QComboBox(this);
  bankAccount_->setObjectName("bankAccount");
  for (const std::int16_t number : list.bankAccountChoices()) {
    // Stored as an int and looked up as an int below, so that findData compares like with like.
    bankAccount_->addItem(toQt(list.accountLabel(number)), QVariant(int{number}));
  }
  // Done before the signal is connected, so opening the dialog does not set the bank account
  // again. An account missing from the choices leaves the box without a current item.
  bankAccount_->setCurrentIndex(bankAccount_->findData(QVariant(int{list.bankAccount()})));
  bankLabel->setBuddy(bankAccount_);
  bankRow->addWidget(bankLabel);
  bankRow->addWidget(bankAccount_, 1);
  layout->addLayout(bankRow);

  table_ = new ImportTable([this] { pickForSelectedRows(); }, this);
  table_->setObjectName("table");
  table_->setAccessibleName(toQt("Tiliotteen rivit"));
  model_.setFont(table_->font());
  table_->setModel(&model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->setWordWrap(false);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_, 1);

  refusal_ = new QLabel(this);
  refusal_->setObjectName("refusal");
  refusal_->setStyleSheet("color: #a00000");
  refusal_->hide();
  layout->addWidget(refusal_);

  summary_ = new QLabel(this);
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  layout->addWidget(summary_);

  balances_ = new QLabel(this);
  balances_->setObjectName("balances");
  balances_->setWordWrap(true);
  layout->addWidget(balances_);

  // Built once and not kept in a member, so unlike the summary it does not follow later changes.
  if (!list.statement().problems.empty()) {
    std::string text = "Tiliotteelta ei voi tuoda:";
    for (const RowProblem& problem : list.statement().problems) text += "\n" + problem.text;
    auto* problems = new QLabel(toQt(text), this);
    problems->setObjectName("problems");
    problems->setWordWrap(true);
    problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(problems);
  }

  auto* buttons = new QDialogButtonBox(this);
  auto* pick = buttons->addButton("?", QDialogButtonBox::ActionRole);
  pick->setObjectName("pick");
  pick->setToolTip(toQt("Valitse valituille riveille tili luettelosta"));
  pick->setAccessibleName(toQt("Valitse tili"));
  // Buttons in a dialog are auto-default, and one with the focus would take Enter for itself.
  // Turned off here and on the others so that "Tuo" remains the default.
  pick->setAutoDefault(false);
  auto* attach = buttons->addButton(toQt("Liitä tosite..."_w), QDialogButtonBox::ActionRole);
  attach->setObjectName("attach");
  attach->setToolTip(toQt("Liitä valituista riveistä tehtäviin kuitteihin tosite"_w));
  attach->setAutoDefault(false);
  auto* detach = buttons->addButton(toQt("Poista tositteet"), QDialogButtonBox::ActionRole);
  detach->setObjectName("detach");
  detach->setToolTip(toQt("Poista valituille riveille liitetyt tositteet"_w));
  detach->setAutoDefault(false);
  auto* import = buttons->addButton("Tuo", QDialogButtonBox::AcceptRole);
  import->setObjectName("import");
  import->setDefault(true);
  auto* cancel = buttons->addButton("Peruuta", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cancel");
  cancel->setAutoDefault(false);
  layout->addWidget(buttons);

  connect(pick, &QPushButton::clicked, this, [this] { pickForSelectedRows(); });
  connect(attach, &QPushButton::clicked, this, [this] { attachToSelectedRows(); });
  connect(detach, &QPushButton::clicked, this, [this] { detachFromSelectedRows(); });
  connect(import, &QPushButton::clicked, this, [this] { tryToImport(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Another bank account can affect more than one row, so the whole table is reset; changed then
  // brings the balances up to date.
  connect(bankAccount_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const auto number = static_cast<std::int16_t>(bankAccount_->itemData(index).toInt());
    model_.changeAll([&] { list_.setBankAccount(number); });
  });
  model_.changed = [this] { showSummary(); };
  model_.refused = [this](const QString& text) {
    refusal_->setText(text);
    refusal_->setVisible(!text.isEmpty());
  };
  // Nothing has changed yet to trigger the callback, so the first texts are set directly.
  showSummary();

  // Comes first, since the limits below adjust the widths it sets: a message column of 900 pixels
  // is cut to 260, and one of 120 stays.
  table_->resizeColumnsToContents();
  // A long message would push the account out of sight; its whole text is in the tooltip.
  for (const ImportColumn column :
       {ImportColumn::Counterparty, ImportColumn::Message, ImportColumn::Document}) {
    const int section = static_cast<int>(column);
    table_->setColumnWidth(section, std::min(table_->columnWidth(section), 260));
  }
  // Leaves room for five digits and 16 pixels more, even when no row has an account yet.
  table_->setColumnWidth(static_cast<int>(ImportColumn::Account),
                         std::max(table_->columnWidth(static_cast<int>(ImportColumn::Account)),
                                  fontMetrics().horizontalAdvance("99999") + 16));
  resize(980, 560);
  // Starts in the first row's account, where digits can be typed at once. An empty list gives an
  // invalid index, and no cell is made current.
  const QModelIndex first = model_.index(0, static_cast<int>(ImportColumn::Account));
  if (first.isValid()) table_->setCurrentIndex(first);
  table_->setFocus();
}

// Falls back to the current cell's row when no row is selected, and is empty when there is no
// current cell either. The set gives the rows in ascending order, each once.
std::set<int> ImportListDialog::selectedRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.insert(index.row());
  }
  if (rows.empty() && table_->currentIndex().isValid()) rows.insert(table_->currentIndex().row());
  return rows;
}

void ImportListDialog::attachToSelectedRows() {
  std::set<int> rows = selectedRows();
  // Dropped before the question, so that no document is asked for when no row could take it.
  std::erase_if(rows, [this](int row) { return !list_.canInclude(row); });
  if (rows.empty() || !chooseDocument_) return;
  // One file for several rows: one invoice paid in parts.
  const std::optional<Result<RowDocument>> chosen = chooseDocument_();
  // Three outcomes: no value ends quietly, a refusal is shown, and a document goes to the rows.
  if (!chosen) return;
  if (!*chosen) {
    const Refusal& refusal = chosen->refusal();
    platform::showMessageBox(this, refusal.text, refusal.caption, refusal.icon,
                             platform::MessageButtons::Ok);
    return;
  }
  model_.changeAll([&] {
    for (const int row : rows) list_.addDocument(row, chosen->value());
  });
}

// Unlike attaching, this takes the selected rows as they are, including those that cannot be
// included.
void ImportListDialog::detachFromSelectedRows() {
  const std::set<int> rows = selectedRows();
  if (rows.empty()) return;
  model_.changeAll([&] {
    for (const int row : rows) list_.removeDocuments(row);
  });
}

// Account 0 means that none was picked, or that there is no picker. Rows that cannot be included
// are skipped. The loop ends at the first refusal, because a later success would clear its text;
// the rows before it keep their new account.
void ImportListDialog::pickForSelectedRows() {
  const std::set<int> rows = selectedRows();
  if (rows.empty()) return;
  const std::int16_t account = pickAccount_ ? pickAccount_() : 0;
  if (account == 0) return;
  for (const int row : rows) {
    if (list_.canInclude(row) && !model_.pickAccount(row, account)) break;
  }
}

// Connected to the button's click, while the button box's own accepted signal is left unconnected,
// so "Tuo" cannot close the dialog without this check. After a refusal the list stays open with
// its choices.
void ImportListDialog::tryToImport() {
  const Result<void> checked = list_.checkChosen();
  if (!checked) {
    const Refusal& refusal = checked.refusal();
    platform::showMessageBox(this, refusal.text, refusal.caption, refusal.icon,
                             platform::MessageButtons::Ok);
    return;
  }
  accept();
}

void ImportListDialog::showSummary() {
  summary_->setText(toQt(list_.summary()));
  // The opening balance is the chosen bank account's, so it follows that choice.
  const std::string balances = list_.balancesText();
  balances_->setText(toQt(balances));
  // Hidden when empty, so that the label takes no space in the layout.
  balances_->setVisible(!balances.empty());
}

std::optional<CsvFormat> StatementImportDialogs::askCsvFormat(const CsvFormatQuestion& question) {
  // The namespace is needed: the bare name would find this method and not the function that runs
  // the dialog.
  return desktop::askCsvFormat(parent_, question);
}

// The dialog edits the caller's list directly, so changes made before "Peruuta" remain in it; the
// result only tells whether "Tuo" was accepted.
bool StatementImportDialogs::chooseRows(ImportList& list,
                                        const std::function<std::int16_t()>& pickAccount,
                                        const ChooseRowDocument& chooseDocument) {
  ImportListDialog dialog(list, pickAccount, chooseDocument, parent_);
  // Modal over the main window only, as the program's dialogs are, so that the picker opened
  // over the main window from inside the list is not blocked by the list.
  dialog.setWindowModality(parent_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tilivakka::desktop
