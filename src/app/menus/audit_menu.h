#pragma once

#include <string>

#include "app/shared/audited_book.h"
#include "platform/window.h"
#include "session/shell.h"

namespace tilivakka {

/// What writes the auditor's pack, as `--audit-pack` does, and its zip at zipPath unless that
/// is empty: 0 when both are whole, else after the refusal is shown to owner.
using AuditPackWriter = int (*)(const std::string& bookPath, const std::string& previousPath,
                                const std::string& folder, const std::string& zipPath,
                                const AuditOptions& options, platform::Window& owner);

/// "Tilinpäätös" → "Tarkastusaineisto...": the book as saved (unsaved changes or an untitled
/// book are told to be saved first), the previous period's book if the user sets one beside,
/// then the folder and whether a zip of it goes beside it (FOLDER.zip), and the pack writePack
/// writes, with the checks' default limits.
/// "Avaa tarkastettavaksi...": a chosen book opened for the auditor, as `--review` opens it;
/// the look stays for the rest of the run. "Tarkastusmerkintä...": in that look only, a chosen
/// receipt's note ("Tarkastettu", a comment) kept in the auditor's own file beside the book
/// (auditNotesPathOf). "Toiminnantarkastuskertomus...": in that look, the draft of the auditor's
/// report as a text file chosen in the Save dialog. False for a command that is none of these.
bool runAuditMenuCommand(Shell& shell, AuditPackWriter writePack, int command);

}  // namespace tilivakka
