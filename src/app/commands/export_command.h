#pragma once

#include <string>

#include "model/packed_date.h"
#include "platform/window.h"
#include "reports/association_statement.h"

namespace tilivakka {

/// `tilivakka --export NAME BOOK --output OUT.csv`: reads the book, checks and calculates it as
/// "Laske" does and writes the CSV file of this name (export/csv_export.h: a report's
/// `--print` name or "kuitit") into OUT as runBatchOutput (app/batch_output.h) writes it,
/// standard output for "-". The guard and the exit codes are those of `--print`: 0 with the file
/// written, 1 after a refusal or a failed write (its message through console; no file), 2 when
/// the book cannot be read. The association statements (tuloslaskelma-yhdistys, tase-yhdistys;
/// export/association_csv.h) take the previous period's book at previousPath, and options, as
/// runPrint does. "talousarvio" writes the budget beside its realisation to budgetDate (0 for
/// today within the period, else its end; app/commands/budget_command.h).
int runExport(const std::string& name, const std::string& bookPath, const std::string& output,
              platform::Window& console, const std::string& previousPath = {},
              const AssociationStatementOptions& options = {}, PackedDate budgetDate = 0);

/// True for a name runExport writes: one of csvExports, an association statement or the
/// budget.
bool isExportName(const std::string& name);

}  // namespace tilivakka
