#pragma once

// The list of "Tuo tiliote...": a statement's rows, which of them come in and to which account.
// It draws the import list and forwards what the user does; the list decides.

#include <QAbstractTableModel>
#include <QDialog>
#include <QFont>
#include <cstdint>
#include <functional>
#include <set>

#include "bankimport/import_list.h"
#include "bankimport/import_windows.h"

class QComboBox;
class QLabel;
class QTableView;

namespace tilivakka::desktop {

/// The import list as Qt's item model: the Include column checkable, the Account column
/// editable, rows left out drawn grey and suggested accounts in italics. A typed account the
/// list refuses leaves the row as it was and goes to refused.
class ImportListModel final : public QAbstractTableModel {
 public:
  ImportListModel(ImportList& list, QObject* parent = nullptr);

  /// Runs change, which may change every row, and tells the views.
  void changeAll(const std::function<void()>& change);
  /// Sets the account of the row as the picker gave it; false (with refused told) when refused.
  bool pickAccount(int row, std::int16_t account);
  /// What the list said of the last account it refused; told with an empty text once one is
  /// taken.
  std::function<void(const QString& refusal)> refused;
  /// Told after any change of a row.
  std::function<void()> changed;
  void setFont(const QFont& font);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  void rowChanged(int row);
  void tell(const Result<void>& result);

  ImportList& list_;
  QFont italic_;
};

/// The list's dialog: the bank account, the rows, what "Tuo" will do, "?" for the picker over
/// the selected rows, "Liitä tosite..." and "Poista tositteet" for their documents, "Tuo" and
/// "Peruuta". "Tuo" closes it accepted only when the list's check lets it; a refusal is shown in
/// a box over it. Its parts have the object names "bankAccount", "table", "summary", "balances",
/// "refusal", "problems", "pick", "attach", "detach", "import" and "cancel".
class ImportListDialog final : public QDialog {
 public:
  ImportListDialog(ImportList& list, std::function<std::int16_t()> pickAccount,
                   ChooseRowDocument chooseDocument, QWidget* parent);

  ImportListModel& model() { return model_; }

 private:
  std::set<int> selectedRows() const;
  void pickForSelectedRows();
  void attachToSelectedRows();
  void detachFromSelectedRows();
  void tryToImport();
  void showSummary();

  ImportList& list_;
  std::function<std::int16_t()> pickAccount_;
  ChooseRowDocument chooseDocument_;
  ImportListModel model_;
  QComboBox* bankAccount_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* balances_ = nullptr;
  QLabel* refusal_ = nullptr;
};

/// The import's windows as Qt dialogs over parent.
class StatementImportDialogs final : public StatementImportWindows {
 public:
  explicit StatementImportDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<CsvFormat> askCsvFormat(const CsvFormatQuestion& question) override;
  bool chooseRows(ImportList& list, const std::function<std::int16_t()>& pickAccount,
                  const ChooseRowDocument& chooseDocument) override;

 private:
  QWidget* parent_;
};

}  // namespace tilivakka::desktop
