#include "app/shared/member_register_file.h"

#include <ctime>

#include "companion/companion_store.h"
#include "companion/member_store.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

Refusal unopened(const CompanionOpening& opening, const std::string& path) {
  if (opening.message) return *opening.message;
  return {std::string("Liitetiedostoa ei voi avata."), utf8ToWindows1252Lossy(path),
          MessageIcon::Stop};
}

}  // namespace

Result<members::MemberRegister> readMembersOfBook(const std::string& bookPath) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadOnly, std::time(nullptr));
  if (opening.status == CompanionStatus::Missing) return members::MemberRegister{};
  if (!opening.store) return unopened(opening, path);
  return readMemberRegister(*opening.store);
}

Result<> writeMembersOfBook(const std::string& bookPath, const members::MemberRegister& members) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, std::time(nullptr));
  if (!opening.store) return unopened(opening, path);
  return writeMemberRegister(*opening.store, members);
}

}  // namespace tilivakka
