#pragma once

// The checks and the sample on paper ("tarkastus.pdf"): the findings, then the sampled receipts
// each with a box for the auditor to tick when its document is checked.

#include <string>
#include <vector>

#include "audit/audit_checks.h"
#include "model/refusal.h"
#include "platform/print_device.h"

namespace tilivakka {

/// Prints the checks of book on a device the printing's dialog gives over owner. made is the
/// line of when and of which file ("Tehty 04.01.2027 08.40.00, SHA-256 ..."), Windows-1252.
/// Refused when no device was given or it failed.
Result<void> printAuditReport(const Book& book, const std::vector<AuditFinding>& findings,
                              const std::vector<int>& sample, const std::string& made,
                              platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
