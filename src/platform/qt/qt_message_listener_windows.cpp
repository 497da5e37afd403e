// The listener on Windows: Qt's local server cannot take over a pipe made elsewhere, so each
// pipe instance's overlapped operations are followed in the event loop through their event.
// One instance always waits for the next sender while others are heard, as a socket's backlog
// lets senders queue on Linux.

#include <windows.h>

#include <QTimer>
#include <QWinEventNotifier>
#include <algorithm>
#include <cstdint>

#include "platform/qt/qt_message_listener.h"
#include "platform/second_start_channel.h"

namespace tilivakka::platform {

namespace {

// A sender writes its whole message at once; one that stays quiet this long is not one.
constexpr int kConnectionMilliseconds = 5000;
// As many senders as a Linux socket's backlog holds.
constexpr std::size_t kMostInstances = 8;

HANDLE handleOf(int descriptor) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor));
}

}  // namespace

// One pipe instance: waiting for a sender, then reading its message.
class QtMessageListener::Instance final : public QObject {
 public:
  Instance(HANDLE pipe, QObject* parent) : QObject(parent), pipe(pipe) {
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event != nullptr) notifier = new QWinEventNotifier(event, this);
    quiet = new QTimer(this);
    quiet->setSingleShot(true);
  }
  ~Instance() override {
    // The system writes into the buffers until the operation has ended.
    if (CancelIoEx(pipe, &overlapped)) {
      DWORD bytes = 0;
      GetOverlappedResult(pipe, &overlapped, &bytes, TRUE);
    }
    delete notifier;
    CloseHandle(pipe);
    if (event != nullptr) CloseHandle(event);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // A fresh operation on the instance, told through the event.
  void begin(bool isRead) {
    reading = isRead;
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event;
  }

  int descriptor() const { return static_cast<int>(reinterpret_cast<std::intptr_t>(pipe)); }

  HANDLE pipe;
  HANDLE event = nullptr;
  OVERLAPPED overlapped{};
  QWinEventNotifier* notifier = nullptr;
  QTimer* quiet = nullptr;
  bool waiting = false;  // for a sender to come
  bool reading = false;  // its message
  std::string bytes;
};

QtMessageListener::QtMessageListener(int listeningSocket, std::size_t limit,
                                     std::function<bool(int)> accepts,
                                     std::function<void(const std::string&)> onMessage)
    : limit_(limit), accepts_(std::move(accepts)), onMessage_(std::move(onMessage)) {
  if (listeningSocket < 0) return;
  start(handleOf(listeningSocket));
}

QtMessageListener::~QtMessageListener() = default;

bool QtMessageListener::listening() const {
  return !instances_.empty();
}

void QtMessageListener::start(HANDLE pipe) {
  auto* instance = new Instance(pipe, this);
  if (instance->notifier == nullptr) {
    delete instance;
    return;
  }
  instances_.push_back(instance);
  connect(instance->notifier, &QWinEventNotifier::activated, instance,
          [this, instance] { advance(*instance); });
  connect(instance->quiet, &QTimer::timeout, instance, [this, instance] { close(*instance); });
  waitForSender(*instance);
}

void QtMessageListener::waitForSender(Instance& instance) {
  instance.waiting = true;
  instance.begin(false);
  if (ConnectNamedPipe(instance.pipe, &instance.overlapped)) return;
  switch (GetLastError()) {
    case ERROR_IO_PENDING:
      return;
    case ERROR_PIPE_CONNECTED:
      // A sender came before the wait began.
      connected(instance);
      return;
    case ERROR_NO_DATA:
      // One that came and went already.
      DisconnectNamedPipe(instance.pipe);
      QTimer::singleShot(0, &instance, [this, &instance] { waitForSender(instance); });
      return;
    default:
      close(instance);
  }
}

void QtMessageListener::advance(Instance& instance) {
  // The event stays set until the next operation begins; only an ended one is looked at.
  ResetEvent(instance.event);
  if (!HasOverlappedIoCompleted(&instance.overlapped)) return;
  DWORD bytes = 0;
  const bool succeeded =
      GetOverlappedResult(instance.pipe, &instance.overlapped, &bytes, FALSE) != FALSE;
  if (!instance.reading) {
    if (succeeded || GetLastError() == ERROR_PIPE_CONNECTED) {
      connected(instance);
    } else {
      close(instance);
    }
    return;
  }
  instance.quiet->stop();
  // ERROR_MORE_DATA: the message is longer than the limit.
  const std::string message = succeeded ? instance.bytes.substr(0, bytes) : std::string();
  // The sender waits for the hang-up to know that its message was taken.
  close(instance);
  if (succeeded && message.size() <= limit_) onMessage_(message);
}

void QtMessageListener::connected(Instance& instance) {
  instance.waiting = false;
  // The next sender need not wait for this one.
  if (instances_.size() < kMostInstances) startAnother(instance);
  if (!accepts_(instance.descriptor())) {
    close(instance);
    return;
  }
  instance.begin(true);
  // One byte over the limit tells a message that is too long from one that fits exactly.
  instance.bytes.assign(limit_ + 1, '\0');
  instance.quiet->start(kConnectionMilliseconds);
  if (!ReadFile(instance.pipe, instance.bytes.data(), static_cast<DWORD>(instance.bytes.size()),
                nullptr, &instance.overlapped)) {
    const DWORD error = GetLastError();
    // What ended at once sets the event all the same.
    if (error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) close(instance);
  }
}

void QtMessageListener::startAnother(const Instance& instance) {
  const int another = listenForMoreSecondStarts(instance.descriptor());
  if (another >= 0) start(handleOf(another));
}

void QtMessageListener::close(Instance& instance) {
  const auto found = std::find(instances_.begin(), instances_.end(), &instance);
  if (found == instances_.end()) return;
  const bool wasHeard = !instance.waiting;
  instances_.erase(found);
  instance.quiet->stop();
  instance.notifier->setEnabled(false);
  DisconnectNamedPipe(instance.pipe);
  // Not at once: this may run inside the instance's own notice.
  instance.deleteLater();
  // One waits for the next sender even after all the others were busy. Its pipe is still open,
  // so the name is still ours.
  const bool oneWaits = std::any_of(instances_.begin(), instances_.end(),
                                    [](const Instance* other) { return other->waiting; });
  if (wasHeard && !oneWaits) startAnother(instance);
}

}  // namespace tilivakka::platform
