#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "budget/budget_table.h"
#include "model/book.h"
#include "model/packed_date.h"
#include "model/refusal.h"
#include "platform/window.h"

namespace tilivakka {

/// The budget's names for `--print` and `--export`.
inline constexpr std::string_view kBudgetName = "talousarvio";
inline constexpr std::string_view kProposalName = "talousarvioehdotus";

/// True for talousarvio and talousarvioehdotus, which take `--date`.
bool isBudgetReportName(const std::string& name);

/// `tilivakka --set-budget BOOK --from FILE.csv`: reads the budget from the CSV file
/// (budget/budget_csv.h) for the book's chart and keeps it in the book's companion in place of
/// the one there, its proposals kept; the book itself is not written. Gives 0 with the budget
/// kept; 1 when the file is refused (the row named) or the companion cannot be written, nothing
/// changed; 2 when the book or the file cannot be read.
int runSetBudget(const std::string& bookPath, const std::string& csvPath,
                 platform::Window& console);

/// The day a budget report of book runs to: date when given (not 0), else today within the
/// period or the period's end; refused, naming "Yleistiedot", when the period is no dates.
Result<PackedDate> budgetReportDate(const Book& book, PackedDate date);

/// The CSV file of `--export talousarvio` for the calculated book at bookPath: its budget in
/// the form `--set-budget` reads, the realisation to date beside it.
Result<std::string> exportBudgetCsv(const Book& book, const std::string& bookPath, PackedDate date);

/// `tilivakka --print talousarvio|talousarvioehdotus BOOK [--date D] --output F.pdf`: the
/// report of the calculated book's budget as of date (budgetReportDate), written as runPrint
/// writes a PDF and with its exit codes.
int runPrintBudget(const std::string& name, const std::string& bookPath, const std::string& output,
                   platform::Window& console, PackedDate date);

}  // namespace tilivakka
