/*
 * Collects the bytes of each local connection and hands them on as one message when the sender
 * disconnects. The acceptance check comes first, then readyRead gathers bytes. The size limit and
 * the timer both end a connection through its dropped flag, which keeps a cut-off message from
 * being delivered.
 */
#include "platform/qt/qt_message_listener.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

namespace tilivakka::platform {

namespace {

// A sender writes its whole message at once; one that stays quiet this long is not one.
constexpr int kConnectionMilliseconds = 5000;

}  // namespace

QtMessageListener::QtMessageListener(int listeningSocket, std::size_t limit,
                                     std::function<bool(int)> accepts,
                                     std::function<void(const std::string&)> onMessage)
    : server_(new QLocalServer(this)),
      limit_(limit),
      accepts_(std::move(accepts)),
      onMessage_(std::move(onMessage)) {
  connect(server_, &QLocalServer::newConnection, this, &QtMessageListener::accept);
  server_->listen(static_cast<qintptr>(listeningSocket));
}

QtMessageListener::~QtMessageListener() = default;

bool QtMessageListener::listening() const {
  return server_->isListening();
}

void QtMessageListener::accept() {
  struct Connection {
    QByteArray bytes;
    bool dropped = false;
  };
  // One signal can find several connections waiting, so the queue is emptied.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!accepts_(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      continue;
    }
    const auto connection = std::make_shared<Connection>();
    const auto drop = [socket, connection] {
      // Set before the abort, which can run the disconnected handler before it returns.
      connection->dropped = true;
      socket->abort();
    };
    const auto take = [this, socket, connection, drop] {
      connection->bytes.append(socket->readAll());
      if (static_cast<std::size_t>(connection->bytes.size()) > limit_) drop();
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    // The sender's end of the stream ends its message.
    connect(socket, &QLocalSocket::disconnected, this, [this, connection, take] {
      if (connection->dropped) return;
      // Picks up bytes still unread at the disconnect; they can pass the limit, so the flag is
      // checked again.
      take();
      if (connection->dropped) return;
      onMessage_(std::string(connection->bytes.constData(),
                             static_cast<std::size_t>(connection->bytes.size())));
    });
    // With the socket as context, the timer cannot fire after the socket is deleted.
    QTimer::singleShot(kConnectionMilliseconds, socket, drop);
  }
}

}  // namespace tilivakka::platform
