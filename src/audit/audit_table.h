#pragma once

// The audit's findings and sample as one table: what --audit prints and the pack keeps.

#include <string>
#include <vector>

#include "audit/audit_checks.h"

namespace tilivakka {

/// The table as TSV in UTF-8: the heading "Tarkastus\tKohde\tHavainto", a line a finding, then
/// a line a sampled receipt ("Otos", the receipt, "Summa 1250,00"). Tabs and line breaks in a
/// text become blanks.
std::string auditTsv(const Book& book, const std::vector<AuditFinding>& findings,
                     const std::vector<int>& sample);

/// The name of the sample's lines: "Otos".
inline constexpr std::string_view kSampleCheckName = "Otos";

}  // namespace tilivakka
