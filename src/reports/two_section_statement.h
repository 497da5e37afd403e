#pragma once

// The layout the income statement and the balance sheet share: two sections of accounts, each
// with its label, rows and total, paged by a plan made before the document starts.

#include <cstdint>
#include <functional>
#include <string_view>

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

/// Prints both sections on a started document, then ends the last page and the document: the
/// page title is pageTitle(report, page) (so "Tase 31.12.1996" gives "Tase 31.12.1996,   sivu 1").
/// afterTotal runs after each section total, closing once below the second one; either may be
/// empty. false when the document could not be ended; the report then shows its failure.
bool printTwoSectionStatement(PrintSession& session, const Book& book, std::string_view report,
                              const StatementPlan& plan, const StatementSection& first,
                              const StatementSection& second, const StatementStep& afterTotal,
                              const StatementStep& closing);

}  // namespace tilivakka
