#pragma once

// The members' register in the companion: read whole, written whole, each in one go.

#include "companion/companion_store.h"
#include "companion/member_records.h"
#include "model/refusal.h"

namespace tilivakka {

/// The register the companion keeps; an empty one when it keeps none. Refused, the file as the
/// caption, when a row holds what no register of the program can (an amount, account, date or
/// text out of its range), so that nothing wrong reaches a request.
Result<members::MemberRegister> readMemberRegister(CompanionStore& store);

/// Replaces the register the companion keeps with this one in one transaction: all of it or,
/// refused, none of it.
Result<> writeMemberRegister(CompanionStore& store, const members::MemberRegister& members);

}  // namespace tilivakka
