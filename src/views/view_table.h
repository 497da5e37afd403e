#pragma once

// A view's rows as a table of texts, the one shape the windows draw: a window shows each cell as
// it stands and knows nothing of what the rows mean.

#include <span>
#include <string>
#include <string_view>

namespace tilivakka {

enum class CellAlignment { Left, Right };

struct ViewColumn {
  std::string_view title;  // Windows-1252
  CellAlignment alignment = CellAlignment::Left;
};

/// The rows a window shows, in the order it shows them.
class ViewTable {
 public:
  virtual ~ViewTable() = default;
  virtual std::span<const ViewColumn> columns() const = 0;
  virtual int rowCount() const = 0;
  /// The cell's text as the reports print it (amounts with the decimal separator of the
  /// program, two decimals, a minus when negative); Windows-1252.
  virtual std::string cell(int row, int column) const = 0;
  /// A row that totals others (a sum account), drawn to stand out.
  virtual bool isGroup(int) const { return false; }
};

}  // namespace tilivakka
