// The listener on Windows: Qt's local server cannot take over a pipe made elsewhere, so the
// pipe's overlapped operations are followed in the event loop through their event.

#include <windows.h>

#include <QTimer>
#include <QWinEventNotifier>
#include <cstdint>

#include "platform/qt/qt_message_listener.h"

namespace tilivakka::platform {

namespace {

// A sender writes its whole message at once; one that stays quiet this long is not one.
constexpr int kConnectionMilliseconds = 5000;

}  // namespace

struct QtMessageListener::Pipe {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  OVERLAPPED overlapped{};
  QWinEventNotifier* notifier = nullptr;
  QTimer* quiet = nullptr;
  bool reading = false;
  bool broken = false;
  std::string bytes;
};

QtMessageListener::QtMessageListener(int listeningSocket, std::size_t limit,
                                     std::function<bool(int)> accepts,
                                     std::function<void(const std::string&)> onMessage)
    : pipe_(std::make_unique<Pipe>()),
      limit_(limit),
      accepts_(std::move(accepts)),
      onMessage_(std::move(onMessage)) {
  if (listeningSocket < 0) return;
  pipe_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (pipe_->event == nullptr) {
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(listeningSocket)));
    return;
  }
  pipe_->pipe = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(listeningSocket));
  pipe_->notifier = new QWinEventNotifier(pipe_->event, this);
  connect(pipe_->notifier, &QWinEventNotifier::activated, this, &QtMessageListener::advance);
  pipe_->quiet = new QTimer(this);
  pipe_->quiet->setSingleShot(true);
  connect(pipe_->quiet, &QTimer::timeout, this, &QtMessageListener::dropSender);
  waitForSender();
}

QtMessageListener::~QtMessageListener() {
  if (pipe_->pipe == INVALID_HANDLE_VALUE) return;
  // The system writes into the buffers until the operation has ended.
  if (CancelIoEx(pipe_->pipe, &pipe_->overlapped)) {
    DWORD bytes = 0;
    GetOverlappedResult(pipe_->pipe, &pipe_->overlapped, &bytes, TRUE);
  }
  delete pipe_->notifier;
  CloseHandle(pipe_->pipe);
  CloseHandle(pipe_->event);
}

bool QtMessageListener::listening() const {
  return pipe_->pipe != INVALID_HANDLE_VALUE && !pipe_->broken;
}

void QtMessageListener::waitForSender() {
  pipe_->reading = false;
  pipe_->overlapped = OVERLAPPED{};
  pipe_->overlapped.hEvent = pipe_->event;
  if (ConnectNamedPipe(pipe_->pipe, &pipe_->overlapped)) return;
  switch (GetLastError()) {
    case ERROR_IO_PENDING:
      return;
    case ERROR_PIPE_CONNECTED:
      // A sender came between two waits.
      connected();
      return;
    case ERROR_NO_DATA:
      // One that came and went already.
      DisconnectNamedPipe(pipe_->pipe);
      QTimer::singleShot(0, this, &QtMessageListener::waitForSender);
      return;
    default:
      pipe_->broken = true;
  }
}

void QtMessageListener::advance() {
  // The event stays set until the next operation begins; only an ended one is looked at.
  ResetEvent(pipe_->event);
  if (!HasOverlappedIoCompleted(&pipe_->overlapped)) return;
  DWORD bytes = 0;
  const bool succeeded = GetOverlappedResult(pipe_->pipe, &pipe_->overlapped, &bytes, FALSE);
  if (!pipe_->reading) {
    if (succeeded || GetLastError() == ERROR_PIPE_CONNECTED) {
      connected();
    } else {
      hangUp();
    }
    return;
  }
  pipe_->quiet->stop();
  // ERROR_MORE_DATA: the message is longer than the limit.
  if (!succeeded) {
    hangUp();
    return;
  }
  const std::string message = pipe_->bytes.substr(0, bytes);
  // The sender waits for the hang-up to know that its message was taken.
  hangUp();
  if (message.size() <= limit_) onMessage_(message);
}

void QtMessageListener::connected() {
  if (!accepts_(static_cast<int>(reinterpret_cast<std::intptr_t>(pipe_->pipe)))) {
    hangUp();
    return;
  }
  pipe_->reading = true;
  pipe_->overlapped = OVERLAPPED{};
  pipe_->overlapped.hEvent = pipe_->event;
  // One byte over the limit tells a message that is too long from one that fits exactly.
  pipe_->bytes.assign(limit_ + 1, '\0');
  pipe_->quiet->start(kConnectionMilliseconds);
  if (!ReadFile(pipe_->pipe, pipe_->bytes.data(), static_cast<DWORD>(pipe_->bytes.size()), nullptr,
                &pipe_->overlapped)) {
    const DWORD error = GetLastError();
    // What ended at once sets the event all the same.
    if (error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) {
      pipe_->quiet->stop();
      hangUp();
    }
  }
}

void QtMessageListener::hangUp() {
  DisconnectNamedPipe(pipe_->pipe);
  waitForSender();
}

void QtMessageListener::dropSender() {
  if (CancelIoEx(pipe_->pipe, &pipe_->overlapped)) {
    DWORD bytes = 0;
    GetOverlappedResult(pipe_->pipe, &pipe_->overlapped, &bytes, TRUE);
  }
  hangUp();
}

}  // namespace tilivakka::platform
