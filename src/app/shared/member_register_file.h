#pragma once

// The members' register of a book, kept in the book's companion beside it.

#include <string>

#include "companion/member_records.h"
#include "model/refusal.h"

namespace tilivakka {

/// The register of the book at bookPath; an empty one when the book has no companion yet.
/// Refused with the companion's own message when it cannot be read.
Result<members::MemberRegister> readMembersOfBook(const std::string& bookPath);

/// Keeps the register in the companion of the book at bookPath, making the companion when it is
/// missing; refused, nothing changed, when it cannot be written.
Result<> writeMembersOfBook(const std::string& bookPath, const members::MemberRegister& members);

}  // namespace tilivakka
