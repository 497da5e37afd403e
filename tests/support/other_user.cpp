#include "support/other_user.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tilivakka::testing {

OtherUser otherUser() {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody != nullptr) return {nobody->pw_uid, nobody->pw_gid};
  const group* nogroup = ::getgrnam("nogroup");
  return {65534, nogroup != nullptr ? nogroup->gr_gid : 65534};
}

std::optional<int> runAsNormalUser(const std::function<int()>& work) {
  if (::geteuid() != 0) return work();
  // Looked up before the fork: the account files' reader takes locks that another thread of the
  // test process may hold at the moment of the fork.
  const OtherUser other = otherUser();
  // The child says on this pipe that it has become the other user; silence means it could not.
  int switched[2];
  if (::pipe2(switched, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(switched[0]);
    ::close(switched[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(switched[0]);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(other.group, other.group, other.group) != 0 ||
        ::setresuid(other.user, other.user, other.user) != 0 || ::geteuid() == 0) {
      ::_exit(0);
    }
    const char mark = 1;
    if (::write(switched[1], &mark, 1) != 1) ::_exit(0);
    ::close(switched[1]);
    int result = 255;
    try {
      result = work();
    } catch (...) {
    }
    // Neither the test framework's nor the sanitizers' exit handlers belong to the child.
    ::_exit(result & 0xff);
  }
  ::close(switched[1]);
  char mark = 0;
  ssize_t got;
  do {
    got = ::read(switched[0], &mark, 1);
  } while (got < 0 && errno == EINTR);
  ::close(switched[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (got != 1) return std::nullopt;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace tilivakka::testing
