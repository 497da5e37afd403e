#pragma once

// The draft of the auditor's report to the annual meeting, as text for the auditor to finish.

#include <string>
#include <string_view>
#include <vector>

#include "audit/audit_checks.h"
#include "audit/audit_notes.h"
#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"

namespace tilivakka {

/// "Toiminnantarkastuskertomus": the association and the period, the checks made, the receipts
/// noted as checked, the findings left open (each with the auditor's comment on its receipt),
/// and the lines for the place, the date and the name. Windows-1252, lines ending in "\n".
std::string auditReportDraft(const Book& book, const std::vector<AuditFinding>& findings,
                             const std::vector<AuditNote>& notes);

/// The draft's text on paper, its lines as they are, the heading in bold; a line wider than the
/// page goes on below at its indent, broken between words (a word wider than the page alone is
/// broken where it reaches the edge), so nothing runs off the page and nothing is left out.
/// Refused when no device was given or it failed.
Result<void> printAuditReportDraft(std::string_view draft, platform::Printing& printing,
                                   platform::Window& owner);

}  // namespace tilivakka
