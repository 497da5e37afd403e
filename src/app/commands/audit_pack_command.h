#pragma once

#include <string>

#include "app/shared/audited_book.h"
#include "platform/window.h"

namespace tilivakka {

/// `tilivakka --audit-pack BOOK [--compare PREV] --output FOLDER`: writes into FOLDER (new, or
/// an empty folder) the book and its companion as saved, the tasekirja, the tase-erittelyt, the
/// journal and the general ledger as PDF, every report as CSV, the receipts' documents in a
/// folder a receipt ("tositteet/12 2026-01-15/"), the imported statements' list, the checks as
/// "tarkastus.csv" and the manifest "SHA256SUMS" that `sha256sum -c` reads. The companion is
/// copied before its change log gets the line of the pack. Nothing outside FOLDER is written
/// but that line. Gives 0 with the pack whole, 1 when the folder is refused or a file of it
/// could not be written, 2 when the book cannot be read.
int runAuditPack(const std::string& bookPath, const std::string& previousPath,
                 const std::string& folder, const AuditOptions& options, platform::Window& console);

}  // namespace tilivakka
