#include "file/login_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tilivakka {

std::string loginName() {
  const uid_t user = ::getuid();
  // The environment's LOGNAME is the user's to set; the password database is not.
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  return std::to_string(user);
}

}  // namespace tilivakka
