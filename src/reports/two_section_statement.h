#pragma once

// The layout the income statement and the balance sheet share: two sections of accounts, each
// with its label, rows and total, paged by a plan made before the document starts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "reports/print_session.h"

namespace tilivakka {

/// One section of a statement. Texts are Windows-1252.
struct StatementSection {
  std::string_view label;                  // left at x 20 above the rows: "Tulot:"
  std::function<bool(const Tili&)> lists;  // the accounts the section shows, by type
  /// The amount shown for one listed account, in cents. Wider than Money so that the difference
  /// of two balances cannot wrap.
  std::function<std::int64_t(const Tili&)> amount;
  std::string_view totalLabel;  // right at x 140 on the total row
};

/// One account row of a statement: the account and the amount shown for it, in cents.
struct StatementRow {
  std::int16_t number = 0;
  std::string name;  // Windows-1252
  std::int64_t amount = 0;

  friend bool operator==(const StatementRow&, const StatementRow&) = default;
};

/// A section as printed: its label, the rows of the accounts it lists in table order, and their
/// total under totalLabel.
struct StatementSectionRows {
  std::string label;
  std::vector<StatementRow> rows;
  std::int64_t total = 0;
  std::string totalLabel;

  friend bool operator==(const StatementSectionRows&, const StatementSectionRows&) = default;
};

/// The rows of the accounts of the chart the section lists, and their total.
StatementSectionRows statementSectionRows(const Book& book, const StatementSection& section);

/// How a section is paged.
enum class SectionPlan {
  Together,      // both sections share one page
  OwnPage,       // the section starts a page and is expected to fit; never carried forward
  CarryForward,  // the section may run over pages, its running sum carried at each break
};

struct StatementPlan {
  SectionPlan first;
  SectionPlan second;
  friend bool operator==(const StatementPlan&, const StatementPlan&) = default;
};

/// The plan for sections of firstCount and secondCount accounts on pages pageHeightMm high:
/// with 287 mm, 49 accounts in all fit Together, and a first section of 52 is CarryForward.
StatementPlan planStatement(int pageHeightMm, int firstCount, int secondCount);

/// The number of accounts of the chart the section lists.
int listedAccounts(const Book& book, const StatementSection& section);

/// A step of the statement's own after a total or after the second section; it draws below y
/// (millimetres) and leaves y on its last baseline.
using StatementStep = std::function<void(PrintSession& session, float& y)>;

/// Prints both sections on a started document, then ends the last page; the document is left
/// for the caller to end, the only call of the statement that is checked. The page title is
/// pageTitle(report, page) (so "Tase 31.12.1996" gives "Tase 31.12.1996,   sivu 1"). afterTotal
/// runs after each section total, closing once below the second one; either may be empty.
void printTwoSectionStatement(PrintSession& session, const BookInfo& info, std::string_view report,
                              const StatementPlan& plan, const StatementSectionRows& first,
                              const StatementSectionRows& second, const StatementStep& afterTotal,
                              const StatementStep& closing);

}  // namespace tilivakka
