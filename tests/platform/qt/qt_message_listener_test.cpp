/*
 * Runs a QtMessageListener on a real Unix socket in a temporary folder and sends to it as a second
 * start of the program would. The listener lives in the test's event loop, so senders work from
 * another thread or without blocking while the loop is kept turning. Accepted messages gather in
 * heard, one entry for each connection.
 */
#include "platform/qt/qt_message_listener.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtTest/QTest>
#include <future>
#include <string>
#include <vector>

#include "app/second_start.h"
#include "platform/qt/qt_test_application.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using namespace std::chrono_literals;

// The listener in the test's event loop; senders run beside it, as other processes would.
class QtMessageListeners : public testing::QtWidgetTest {
 protected:
  // Replaces any earlier listener, so one test can go on with another limit or another check of
  // the sender. Without a check of its own it accepts this user's processes.
  QtMessageListener& listen(std::size_t limit = 64, std::function<bool(int)> accepts = {}) {
    if (!accepts) accepts = [](int descriptor) { return peerIsThisUser(descriptor); };
    // A listener removes its socket as it goes.
    listener.reset();
    const int listening = listenForSecondStarts(path);
    EXPECT_GE(listening, 0);
    listener = std::make_unique<QtMessageListener>(
        listening, limit, std::move(accepts),
        [this](const std::string& message) { heard.push_back(message); });
    EXPECT_TRUE(listener->listening());
    return *listener;
  }

  // Sends the bytes from a thread of its own while the event loop runs; whether the listener
  // read them to the end and closed.
  bool send(const std::string& bytes) {
    // tellRunningProgram blocks until it is answered or 3 seconds have passed. Called on this
    // thread it would hold up the event loop that has to read the bytes.
    auto told = std::async(std::launch::async,
                           [this, bytes] { return tellRunningProgram(path, bytes, 3s); });
    while (told.wait_for(0ms) != std::future_status::ready) QTest::qWait(5);
    return told.get();
  }

  ::tilivakka::testing::TemporaryFolder folder;
  std::string path = secondStartSocketPath(folder.file("tilivakka.lock"));
  std::unique_ptr<QtMessageListener> listener;
  std::vector<std::string> heard;
};

TEST_F(QtMessageListeners, EachConnectionIsOneMessageReadToItsEnd) {
  listen();
  EXPECT_TRUE(send("ensimm\xe4inen"));
  // A connection closed without a byte is still a message, an empty one.
  EXPECT_TRUE(send(""));
  EXPECT_TRUE(send("kolmas"));
  EXPECT_TRUE(QTest::qWaitFor([this] { return heard.size() == 3; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"ensimm\xe4inen", "", "kolmas"}));
}

TEST_F(QtMessageListeners, AMessageOverTheLimitOrARefusedSenderIsDroppedUnread) {
  listen(8);
  // Nine bytes against a limit of eight. What the sender is told is left open; only the dropping
  // is checked.
  send(std::string(9, 'x'));
  // Exactly the limit is still accepted, and the listener goes on working after the dropped
  // message.
  EXPECT_TRUE(send(std::string(8, 'y')));
  EXPECT_TRUE(QTest::qWaitFor([this] { return !heard.empty(); }));
  // Gives a message that should have been dropped time to turn up before the list is compared.
  QTest::qWait(50);
  EXPECT_EQ(heard, std::vector<std::string>{std::string(8, 'y')});

  heard.clear();
  int asked = 0;
  // Counts the question and refuses: the comma operator makes false the result.
  listen(8, [&asked](int) { return ++asked, false; });
  send("z");
  QTest::qWait(50);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(QtMessageListeners, ASenderThatSaysNothingIsHungUpOn) {
  listen();
  const int quiet = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte is held back, so the zeroed address keeps its terminator.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::connect(quiet, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Half a message, with the connection left open: the listener sees no end to it.
  ASSERT_EQ(::write(quiet, "puoli", 5), 5);
  // Another sender is heard meanwhile.
  EXPECT_TRUE(send("toinen"));
  char byte = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // An open but silent connection gives -1 with EAGAIN, so the wait goes on. 0 means that
        // the listener has closed, and another error, such as a reset, counts as hung up too.
        const ssize_t n = ::recv(quiet, &byte, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN);
      },
      10000));
  ::close(quiet);
  // The unfinished "puoli" is dropped with its connection and not passed on as a message.
  EXPECT_EQ(heard, std::vector<std::string>{"toinen"});
}

}  // namespace
}  // namespace tilivakka::platform
