#pragma once

#include <optional>
#include <string>

#include "audit/audit_notes.h"
#include "platform/dialog.h"

namespace tilivakka {

/// The auditor's note on one receipt, shown as place ("Kuitti 12 15.01.2026 Jäsenmaksu"): whether
/// it was checked ("Tarkastettu" or "-") and a comment of a line. The note as Ok left it, or none
/// for Peruuta.
std::optional<AuditNote> askAuditNote(platform::DialogHost& host, platform::Window& owner,
                                      const std::string& place, AuditNote note);

}  // namespace tilivakka
