/*
 * Writes one named CSV export of a book through the batch runner; an unknown name gives 1 before
 * the book or the output is touched.
 */
#include "app/export_command.h"

#include "app/batch_output.h"
#include "export/csv_export.h"

namespace tilivakka {

int runExport(const std::string& name, const std::string& bookPath, const std::string& output,
              platform::Window& console) {
  if (findCsvExport(name) == nullptr) return 1;
  return runBatchOutput(bookPath, output, console,
                        [&name](Book& book, platform::Window&) { return exportCsv(book, name); });
}

}  // namespace tilivakka
