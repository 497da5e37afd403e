#pragma once

// The companion's part of the recovery copy: what the book's companion would get at the next
// save and the book's file cannot hold (the import rules as they are now, the statements
// imported since the last save), so that a crash loses none of it either.

#include <string>
#include <string_view>

#include "session/companion_session.h"

namespace tilivakka {

/// The pending part of session as bytes; empty when there is nothing the companion would get.
std::string pendingCompanionBytes(const CompanionSession& session);

/// Puts the pending part in bytes back into session, for its next save to write; false, with
/// session as it was, for bytes that are not such a part.
bool restorePendingCompanion(std::string_view bytes, CompanionSession& session);

}  // namespace tilivakka
