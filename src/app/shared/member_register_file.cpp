/*
 * Loads and stores a book's members' register in the companion whose path is derived from the
 * book's, opening the companion anew on each call. A missing companion reads as an empty register,
 * while other failures to open become refusals that name the companion's path.
 */
#include "app/shared/member_register_file.h"

#include <ctime>

#include "companion/companion_store.h"
#include "companion/member_store.h"

namespace tilivakka {

Result<members::MemberRegister> readMembersOfBook(const std::string& bookPath) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadOnly, std::time(nullptr));
  // Tested before the store, so that a missing companion is not reported as a failure to open.
  if (opening.status == CompanionStatus::Missing) return members::MemberRegister{};
  if (!opening.store) {
    return companionRefusal(opening.message, "Liitetiedostoa ei voi avata.", path);
  }
  return readMemberRegister(*opening.store);
}

Result<> writeMembersOfBook(const std::string& bookPath, const members::MemberRegister& members) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, std::time(nullptr));
  if (!opening.store) {
    return companionRefusal(opening.message, "Liitetiedostoa ei voi avata.", path);
  }
  return writeMemberRegister(*opening.store, members);
}

}  // namespace tilivakka
