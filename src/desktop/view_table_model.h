#pragma once

// A view's table as Qt's item model, so that a QTableView draws only the rows in sight.

#include <QAbstractTableModel>
#include <QFont>
#include <functional>

#include "views/view_table.h"

namespace tilivakka::desktop {

/// Shows a ViewTable's cells, alignments and column titles; group rows in a bold font. It keeps
/// no copy of the rows: the table it shows must outlive it or be replaced first.
class ViewTableModel final : public QAbstractTableModel {
 public:
  explicit ViewTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  /// Shows this table; null shows no rows and no columns.
  void setTable(const ViewTable* table) { changeRows(table, {}); }
  /// Runs change, which may change the rows of the table shown, and tells the views that every
  /// row may differ now.
  void changeRows(const std::function<void()>& change) { changeRows(table_, change); }
  /// As changeRows, then shows table in place of the table shown before.
  void changeRows(const ViewTable* table, const std::function<void()>& change);
  /// The font group rows are drawn in made bold: the font of the view that shows them.
  void setFont(const QFont& font);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const ViewTable* table_ = nullptr;
  QFont groupFont_;
};

}  // namespace tilivakka::desktop
