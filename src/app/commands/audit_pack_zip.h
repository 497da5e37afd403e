#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shared/audit_pack_zip_path.h"
#include "app/shared/audited_book.h"
#include "platform/window.h"

namespace tilivakka {

/// Why the zip at zipPath of the pack in folder is refused before anything is written: inside
/// the folder itself (the zip would hold a part of itself), or one of inputs (the book, its
/// companion, the previous book). Nothing when it may be written.
std::optional<Refusal> auditPackZipRefusal(const std::string& folder, const std::string& zipPath,
                                           const std::vector<std::string>& inputs);

/// Writes every file of the pack in folder into the zip at zipPath, under one folder of the
/// pack's name and in the manifest's order, with fixed times: the same pack gives the same bytes.
/// Written whole or not at all. 0 when written, else 1 after the refusal is shown to owner.
int writeAuditPackZip(const std::string& folder, const std::string& zipPath,
                      platform::Window& owner);

/// runAuditPack, and then, with zipPath not empty, the pack's zip there; a zip that would be
/// refused is refused before the pack is written. The same exit codes.
int runAuditPackWithZip(const std::string& bookPath, const std::string& previousPath,
                        const std::string& folder, const std::string& zipPath,
                        const AuditOptions& options, platform::Window& owner);

}  // namespace tilivakka
