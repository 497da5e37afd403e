#pragma once

// The draft of the auditor's report to the annual meeting, as text for the auditor to finish.

#include <string>
#include <vector>

#include "audit/audit_checks.h"
#include "audit/audit_notes.h"
#include "model/book.h"

namespace tilivakka {

/// "Toiminnantarkastuskertomus": the association and the period, the checks made, the receipts
/// noted as checked, the findings left open (each with the auditor's comment on its receipt),
/// and the lines for the place, the date and the name. Windows-1252, lines ending in "\n".
std::string auditReportDraft(const Book& book, const std::vector<AuditFinding>& findings,
                             const std::vector<AuditNote>& notes);

}  // namespace tilivakka
