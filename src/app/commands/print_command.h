#pragma once

#include <string>
#include <string_view>

#include "model/packed_date.h"
#include "platform/window.h"
#include "reports/association_statement.h"

namespace tilivakka {

/// The tasekirja's names for `--print`, and its itemisations' as a file of their own.
inline constexpr std::string_view kTasekirjaName = "tasekirja";
inline constexpr std::string_view kItemisationsName = "tase-erittelyt";

/// The reports by their command-line names: alkutase, tilikartta, paivakirja, paakirja,
/// tuloslaskelma, tase, and kaikki for all of them in one file (app/report_archive.h), and the
/// association statements tuloslaskelma-yhdistys and tase-yhdistys. True for a name that is one
/// of them.
bool isReportName(const std::string& name);

/// True for a report or CSV name that may set the book beside a previous period's
/// (`--compare`) and leave its zero lines out or keep them (`--keep-zero-lines`): the
/// association statements, and kaikki, which ends with them.
bool takesPreviousBook(const std::string& name);

/// `tilivakka --print REPORT BOOK --output OUT.pdf`: reads the book, checks and calculates it
/// as "Laske" does, applies the menu command's guard (every report's for kaikki) and prints the
/// report as a PDF into OUT as runBatchOutput (app/batch_output.h) writes it, standard output
/// for "-". Gives the exit code: 0 with the report written, 1 after a refusal or a failed write
/// (its message through console; the output as it was, a new file not even partly there), 2
/// when the book cannot be read. An association statement takes the previous period's book at
/// previousPath (empty for none; runComparedBatchOutput reads it, with its exit codes), and so
/// does kaikki for its association statements; options say how those are made. The tasekirja
/// and tase-erittelyt are made from the details stored in the book's companion: the checks'
/// findings and, for the tasekirja, the details missing are told on standard error, and the
/// document is printed with lines to fill in by hand (exit 0); period texts that are no dates
/// refuse it (exit 1).
/// talousarvio and talousarvioehdotus are the budget's reports as of budgetDate
/// (app/commands/budget_command.h); withBudget adds the budget's realisation to the period's
/// end to the tasekirja, after its list of books.
int runPrint(const std::string& report, const std::string& bookPath, const std::string& output,
             platform::Window& console, const std::string& previousPath = {},
             const AssociationStatementOptions& options = {}, PackedDate budgetDate = 0,
             bool withBudget = false);

}  // namespace tilivakka
