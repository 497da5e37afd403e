#pragma once

// The budget's two reports for the board: "Talousarvion toteutuma" at a meeting, and
// "Talousarvioehdotus" for the next period, both on the association income statement's lines.

#include <string>
#include <vector>

#include "budget/budget_table.h"
#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/page_sketch.h"

namespace tilivakka::budget {

/// Which of the two reports.
enum class BudgetReport {
  Realisation,  // "Talousarvion toteutuma": budget, actual to the date, difference and percent;
                // with months the budget to the date's month between the budget and the
                // actual, and the difference and percent of that
  Proposal,     // "Talousarvioehdotus": budget, actual (to date with its straight-line
                // estimate before the period's end) and the proposal
};

/// The report's title with its date: "Talousarvion toteutuma 31.3.2026".
std::string budgetReportTitle(BudgetReport report, PackedDate date);

/// Prints the report of rows (budgetTable's, zero lines left out) as of date on the printer the
/// user picks over owner, in the frame and fonts of the other reports. Reads the rows only; a
/// failure ends the run and comes back as its refusal.
Result<void> printBudgetReport(const Book& book, const std::vector<BudgetRow>& rows,
                               BudgetReport report, PackedDate date, platform::Printing& printing,
                               platform::Window& owner);

/// Lays the report out as printBudgetReport prints it, from a new page of sketch, each page with
/// the title at the top left in place of the page header; pageHeightMm is the printable height.
void sketchBudgetReport(PageSketch& sketch, const std::vector<BudgetRow>& rows, BudgetReport report,
                        PackedDate date, double pageHeightMm);

}  // namespace tilivakka::budget
