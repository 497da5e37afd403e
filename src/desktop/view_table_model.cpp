/*
 * Answers a view's questions cell by cell from the ViewTable that table_ points to, with no rows
 * copied. changeRows is the one place that sets table_, inside a model reset, while setFont
 * supplies the group rows' font separately. While table_ is null, both counts are 0 and data and
 * headerData give empty values.
 */
#include "desktop/view_table_model.h"

#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {
namespace {

// As an int, which every Qt 6 view reads; a QFlags value only the later ones do.
int alignmentOf(CellAlignment alignment) {
  return static_cast<int>((alignment == CellAlignment::Right ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter);
}

}  // namespace

void ViewTableModel::changeRows(const ViewTable* table, const std::function<void()>& change) {
  // The change must run between begin and end: views then drop their old indexes instead of using
  // them on moved rows. table_ still points to the former table while change runs.
  beginResetModel();
  if (change) change();
  table_ = table;
  endResetModel();
}

void ViewTableModel::setFont(const QFont& font) {
  groupFont_ = font;
  groupFont_.setBold(true);
}

int ViewTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return table_ == nullptr || parent.isValid() ? 0 : table_->rowCount();
}

int ViewTableModel::columnCount(const QModelIndex& parent) const {
  return table_ == nullptr || parent.isValid() ? 0 : static_cast<int>(table_->columns().size());
}

QVariant ViewTableModel::data(const QModelIndex& index, int role) const {
  if (table_ == nullptr || !index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return platform::toQt(table_->cell(index.row(), index.column()));
    case Qt::TextAlignmentRole:
      return alignmentOf(table_->columns()[static_cast<std::size_t>(index.column())].alignment);
    case Qt::FontRole:
      if (table_->isGroup(index.row())) return groupFont_;
      return {};
    default:
      return {};
  }
}

QVariant ViewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The range is checked before section indexes columns(): with 4 columns, section 4 gives an
  // empty value.
  if (table_ == nullptr || orientation != Qt::Horizontal || section < 0 ||
      section >= columnCount()) {
    return {};
  }
  const ViewColumn& column = table_->columns()[static_cast<std::size_t>(section)];
  switch (role) {
    case Qt::DisplayRole:
      return platform::toQt(column.title);
    case Qt::TextAlignmentRole:
      return alignmentOf(column.alignment);
    default:
      return {};
  }
}

}  // namespace tilivakka::desktop
