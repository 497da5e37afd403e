#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;

namespace tilivakka::platform {

/// Hears whole messages on a listening local socket (on Windows a named pipe) in the event loop:
/// each accepted connection is read to its end (on Windows: its first message) and its bytes
/// handed on. It does not read what they mean; it drops a connection that the acceptance
/// refuses, one that sends more than the limit and one left open for longer than a few seconds.
class QtMessageListener final : public QObject {
 public:
  /// Takes over listeningSocket (a bound, listening Unix socket; on Windows the handle of an
  /// overlapped message pipe of one instance). accepts is asked of each connection's descriptor
  /// (the pipe's handle) before anything is read from it.
  QtMessageListener(int listeningSocket, std::size_t limit, std::function<bool(int)> accepts,
                    std::function<void(const std::string&)> onMessage);
  ~QtMessageListener() override;

  /// False when the socket could not be taken over; then nothing is heard.
  bool listening() const;

 private:
#ifdef _WIN32
  class Instance;
  void start(void* pipe);
  void startAnother(const Instance& instance);
  void waitForSender(Instance& instance);
  void advance(Instance& instance);
  void connected(Instance& instance);
  void close(Instance& instance);

  std::vector<Instance*> instances_;  // the pipe's, children of this
#else
  void accept();

  QLocalServer* server_;
#endif
  std::size_t limit_;
  std::function<bool(int)> accepts_;
  std::function<void(const std::string&)> onMessage_;
};

}  // namespace tilivakka::platform
