/*
 * Audits a book, optionally against a previous one, writes the findings and the sample as one TSV
 * table and turns the result into an exit code.
 */
#include "app/commands/audit_command.h"

#include "audit/audit_table.h"

namespace tilivakka {

int runAudit(const std::string& bookPath, const std::string& previousPath,
             const AuditOptions& options, platform::Window& console, std::FILE* output) {
  const AuditedBook audited = readAuditedBook(bookPath, previousPath);
  if (audited.refusal) {
    platform::showRefusal(console, *audited.refusal);
    return 2;
  }
  const AuditOutcome outcome = auditOf(audited, options);
  const std::string table = auditTsv(audited.book, outcome.findings, outcome.sample);
  std::fwrite(table.data(), 1, table.size(), output);
  if (std::fflush(output) != 0) return 2;
  // Findings give 1, so a script can tell them from a refused book, which gives 2.
  return outcome.findings.empty() ? 0 : 1;
}

}  // namespace tilivakka
