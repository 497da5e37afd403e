#include "platform/second_start_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace tilivakka::platform {

namespace {

std::optional<sockaddr_un> addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address needs room for the terminating NUL.
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Connects to the listening socket; -1 when nobody listens there.
int connectTo(const sockaddr_un& address) {
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return -1;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return -1;
  }
  return fd.release();
}

}  // namespace

std::string secondStartSocketPath(const std::string& lockPath) {
  const auto slash = lockPath.find_last_of('/');
  if (slash == std::string::npos) return {};
  std::string path = lockPath.substr(0, slash + 1) + "tilivakka.socket";
  return addressOf(path) ? path : std::string();
}

int listenForSecondStarts(const std::string& socketPath) {
  const auto address = addressOf(socketPath);
  if (!address) return -1;
  // Whatever socket is there was left by a run that no longer holds the lock; anything else
  // there is not ours to remove.
  struct stat status {};
  if (::lstat(socketPath.c_str(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode) || ::unlink(socketPath.c_str()) != 0) return -1;
  }
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return -1;
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    return -1;
  }
  if (::listen(fd.get(), 8) != 0) {
    ::unlink(socketPath.c_str());
    return -1;
  }
  return fd.release();
}

bool peerIsThisUser(int socketDescriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::geteuid();
}

bool tellRunningProgram(const std::string& socketPath, std::string_view message,
                        std::chrono::milliseconds patience) {
  const auto address = addressOf(socketPath);
  if (!address) return false;
  // The run that holds the lock may still be loading its window, which listens only then.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  int connected = connectTo(*address);
  while (connected < 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    connected = connectTo(*address);
  }
  const Descriptor fd(connected);
  if (fd.get() < 0 || !peerIsThisUser(fd.get())) return false;
  while (!message.empty()) {
    // A listener that went away must not end this start with SIGPIPE.
    const ssize_t written = ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    message.remove_prefix(static_cast<std::size_t>(written));
  }
  // The end of the stream ends the message; the listener closes its end once it has read it.
  ::shutdown(fd.get(), SHUT_WR);
  pollfd wait{fd.get(), POLLIN, 0};
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  const int timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 250));
  return ::poll(&wait, 1, timeout) == 1;
}

}  // namespace tilivakka::platform
