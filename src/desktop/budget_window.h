#pragma once

// The table of "Talousarvio...": the chart's income and expense accounts in the association
// statement's groups with the budget, the realisation to a date, the difference, the
// percentage and the next period's proposal. It draws the editor's rows and forwards what is
// typed; the editor decides.

#include <QAbstractTableModel>
#include <QDialog>
#include <QFont>
#include <functional>

#include "budget/budget_windows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tilivakka::desktop {

/// The table's columns in order.
enum BudgetTableColumn {
  kBudgetAccountColumn,
  kBudgetNameColumn,
  kBudgetAmountColumn,
  kBudgetActualColumn,
  kBudgetDifferenceColumn,
  kBudgetPercentColumn,
  kBudgetProposalColumn,
  kBudgetColumns
};

/// The editor's rows as Qt's item model: the budget and proposal of an account line editable,
/// headings and totals in bold. A typed amount the editor refuses leaves the line as it was and
/// goes to refused.
class BudgetTableModel final : public QAbstractTableModel {
 public:
  explicit BudgetTableModel(budget::BudgetEditor& editor, QObject* parent = nullptr);

  /// Runs change, which may change every figure, and tells the views.
  void changeAll(const std::function<void()>& change);
  std::function<void(const QString& refusal)> refused;
  void setFont(const QFont& font);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  budget::BudgetEditor& editor_;
  QFont bold_;
};

/// The table's dialog: the date at the top, the table, the report's choice and its "Tulosta...",
/// "Esikatselu", "PDF-tiedostoksi...", "CSV-tiedostoksi..." and "Sulje". Tab and Enter in an
/// amount move down its column to the next line that takes one. Its parts have the object names
/// "date", "table", "refusal", "report", "print", "preview", "pdf", "csv" and "close".
class BudgetDialog final : public QDialog {
 public:
  BudgetDialog(budget::BudgetEditor& editor, budget::BudgetActions& actions, QWidget* parent);

  BudgetTableModel& model() { return model_; }
  /// Moves the current cell from row by step (1 down, -1 up) to the next line whose cell in the
  /// same column takes an amount, and starts editing it; stays where it is at either end.
  void moveInColumn(int row, int column, int step);

 private:
  void takeDate();

  budget::BudgetEditor& editor_;
  budget::BudgetActions& actions_;
  BudgetTableModel model_;
  QLineEdit* date_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* refusal_ = nullptr;
  QComboBox* report_ = nullptr;
};

/// The table as a Qt dialog over parent.
class BudgetDialogs final : public budget::BudgetWindows {
 public:
  explicit BudgetDialogs(QWidget* parent) : parent_(parent) {}
  void showBudget(budget::BudgetEditor& editor, budget::BudgetActions& actions) override;

 private:
  QWidget* parent_;
};

}  // namespace tilivakka::desktop
