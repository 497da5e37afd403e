/*
 * Writes one named CSV file from a book. The name picks one of three writers, tested in the order
 * budget, association report, ordinary report, and the chosen writer runs as a callback inside the
 * shared batch run. That run gives the exit code, which comes back unchanged.
 */
#include "app/commands/export_command.h"

#include "app/commands/budget_command.h"
#include "app/shared/batch_output.h"
#include "export/association_csv.h"
#include "export/csv_export.h"
#include "reports/association_catalogue.h"

namespace tilivakka {

bool isExportName(const std::string& name) {
  return findCsvExport(name) != nullptr || findAssociationReportByName(name) != nullptr ||
         name == kBudgetName;
}

int runExport(const std::string& name, const std::string& bookPath, const std::string& output,
              platform::Window& console, const std::string& previousPath,
              const AssociationStatementOptions& options, PackedDate budgetDate) {
  if (name == kBudgetName) {
    return runBatchOutput(bookPath, output, console, [&](Book& book, platform::Window&) {
      return exportBudgetCsv(book, bookPath, budgetDate);
    });
  }
  // Of the three branches, this one alone hands on previousPath; report->needs tells the run what
  // the report requires.
  if (const AssociationReportEntry* report = findAssociationReportByName(name)) {
    return runComparedBatchOutput(
        bookPath, previousPath, output, console, report->needs,
        [&name, &options](Book& book, const Book* previous, platform::Window&) {
          return exportAssociationCsv(book, previous, name, options);
        });
  }
  // A name none of the three lookups knows ends with 1 before the book is opened.
  if (findCsvExport(name) == nullptr) return 1;
  return runBatchOutput(bookPath, output, console,
                        [&name](Book& book, platform::Window&) { return exportCsv(book, name); });
}

}  // namespace tilivakka
