#pragma once

// What the menu "Talous" needs of the window system for the budget: the table dialog over the
// main window, and the way out of its reports, which the program carries out.

#include "budget/budget_editor.h"
#include "budget/budget_report.h"

namespace tilivakka::budget {

/// How a report of the table goes out.
enum class BudgetOutput { Print, Preview, Pdf, Csv };

/// What the table's buttons ask of the program.
class BudgetActions {
 public:
  virtual ~BudgetActions() = default;
  /// The report of the table as it stands (what is typed included), zero lines left out, as
  /// output says; a refusal is shown over the table.
  virtual void output(const BudgetEditor& editor, BudgetReport report, BudgetOutput output) = 0;
};

class BudgetWindows {
 public:
  virtual ~BudgetWindows() = default;
  /// Shows the table over the main window until the user closes it.
  virtual void showBudget(BudgetEditor& editor, BudgetActions& actions) = 0;
};

}  // namespace tilivakka::budget
