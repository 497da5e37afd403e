// Windows has no Unix socket beside the lock: a second start there ends quietly, without
// bringing the running window forward, until a named pipe takes the socket's place.

#include "app/second_start.h"

namespace tilivakka {

std::string secondStartSocketPath(const std::string&) {
  return {};
}

int listenForSecondStarts(const std::string&) {
  return -1;
}

bool peerIsThisUser(int) {
  return false;
}

bool tellRunningProgram(const std::string&, std::string_view, std::chrono::milliseconds) {
  return false;
}

}  // namespace tilivakka
