#pragma once

// "Muutoshistoria": the change log of the book's companion as a list, newest first, narrowed by
// a search as the receipt list is.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/companion_contents.h"
#include "views/receipt_list.h"
#include "views/view_table.h"

namespace tilivakka {

/// The lines of the log, newest first (the later of two lines of one time first too).
class ChangeHistory final : public ViewTable {
 public:
  /// The log's lines as the companion keeps them, oldest first; the search and the order stay.
  void setLog(std::span<const ChangeLogEntry> log);
  /// The search field's text (UTF-8), read as the receipt list reads it: every word must match a
  /// line's texts (upper and lower case alike), its receipt or account number, or its date.
  void setSearch(std::string_view utf8);

  std::span<const ViewColumn> columns() const override;
  int rowCount() const override { return static_cast<int>(shown_.size()); }
  std::string cell(int row, int column) const override;

  const ChangeLogEntry& line(int shownRow) const {
    return log_[shown_[static_cast<std::size_t>(shownRow)]];
  }
  /// "12 muutosta", "1 muutos" or "Ei muutoksia" under the list.
  std::string foot() const;

 private:
  void refilter();

  std::vector<ChangeLogEntry> log_;
  std::vector<SearchTerm> terms_;
  std::vector<std::size_t> shown_;  // the matching lines, newest first
};

}  // namespace tilivakka
