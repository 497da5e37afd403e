#pragma once

#include <cstdio>
#include <string>

#include "app/shared/audited_book.h"
#include "platform/window.h"

namespace tilivakka {

/// `tilivakka --audit BOOK [--compare PREV] [--after DATE] [--round-limit A] [--sample N]`:
/// the auditor's checks and sample as TSV on output (audit/audit_table.h). Gives 0 when
/// nothing was found, 1 when something was, 2 when the book, its companion or the previous
/// book cannot be read. Nothing is written beside the book.
int runAudit(const std::string& bookPath, const std::string& previousPath,
             const AuditOptions& options, platform::Window& console, std::FILE* output);

}  // namespace tilivakka
