/*
 * Checks the message that hands a book's path to a program already running, and the Unix socket
 * that carries it. A message is a header line, the path's length in four bytes with the highest
 * first, and the path itself; secondStartMessage builds it and bookOfSecondStart takes it apart.
 * On the socket side listenForSecondStarts must have bound the path before tellRunningProgram can
 * deliver, and the sender retries until its time limit.
 */
#include "app/second_start.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <future>

#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using namespace std::chrono_literals;
using testing::TemporaryFolder;

// The length is given apart from the path so that a test can make the two disagree. A length of
// 8192 gives the bytes 00 00 20 00.
std::string frame(std::string_view header, std::uint32_t length, std::string_view path) {
  std::string bytes(header);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(length >> shift));
  return bytes.append(path);
}

TEST(SecondStartMessage, ABookComesThroughAsTheSameBytes) {
  // The last path is exactly PATH_MAX bytes long and still goes through; the next test adds one
  // byte and is refused.
  const std::string paths[] = {"",
                               "/",
                               "/home/k/kirja.tvk",
                               "/home/k/Kerhon kirja\n2026.tvk",
                               "/home/k/p\xe4iv\xe4kirja.tvk",
                               "/" + std::string(PATH_MAX - 1, 'a')};
  for (const std::string& path : paths) {
    const auto message = secondStartMessage(path);
    ASSERT_TRUE(message) << path;
    EXPECT_LE(message->size(), kSecondStartMessageLimit) << path;
    EXPECT_EQ(bookOfSecondStart(*message), path) << path;
  }
  // A round trip would still pass if both directions changed their format together, so the bytes
  // themselves are pinned here.
  EXPECT_EQ(secondStartMessage("/a"), frame("TILIVAKKA/1\n", 2, "/a"));
}

TEST(SecondStartMessage, APathThatCannotBeABookHasNoMessage) {
  // The explicit length 18 keeps the bytes after the NUL, where a plain literal would end.
  for (const std::string& path :
       {std::string("kirja.tvk"), std::string("./kirja.tvk"),
        std::string("/home/k\0/kirja.tvk", 18), "/" + std::string(PATH_MAX, 'a')}) {
    EXPECT_FALSE(secondStartMessage(path)) << path;
  }
}

TEST(SecondStartMessage, AnythingButAWholeMessageIsRefused) {
  const std::string whole = frame("TILIVAKKA/1\n", 6, "/k.tvk");
  // The unspoiled message must be accepted, or the cases below could be refused for a reason they
  // all share.
  ASSERT_EQ(bookOfSecondStart(whole), "/k.tvk");
  // The header takes 12 bytes, so 14 bytes end halfway through the length. The other program's
  // name is padded to the same 12 bytes. The last case states its true length, so it is not
  // refused for a mismatch.
  const std::pair<const char*, std::string> cases[] = {
      {"nothing", ""},
      {"the header only", "TILIVAKKA/1\n"},
      {"a length cut short", std::string("TILIVAKKA/1\n\0\0", 14)},
      {"another version", frame("TILIVAKKA/2\n", 6, "/k.tvk")},
      {"another program", frame("KOLMU/1\n    ", 6, "/k.tvk")},
      {"a path cut short", whole.substr(0, whole.size() - 1)},
      {"bytes after the path", whole + "x"},
      {"a length of 4 GB", frame("TILIVAKKA/1\n", 0xffffffff, "/k.tvk")},
      {"a relative path", frame("TILIVAKKA/1\n", 5, "k.tvk")},
      {"a NUL in the path", frame("TILIVAKKA/1\n", 6, std::string("/k\0tvk", 6))},
      {"more than the limit", frame("TILIVAKKA/1\n", 8192, "/" + std::string(8191, 'a'))},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(bookOfSecondStart(bytes)) << name;
}

TEST(SecondStartSocket, LivesBesideTheLockOrNowhere) {
  EXPECT_EQ(secondStartSocketPath("/run/user/1000/tilivakka.lock"),
            "/run/user/1000/tilivakka.socket");
  EXPECT_EQ(secondStartSocketPath(""), "");
  // A socket's address holds little more than 100 bytes.
  EXPECT_EQ(secondStartSocketPath("/" + std::string(120, 'a') + "/tilivakka.lock"), "");
}

// What a listener received on one connection, read to the sender's end of the stream; the
// connection is closed after it, as the program's listener does.
std::string receiveOne(int listening) {
  pollfd wait{listening, POLLIN, 0};
  // The ten seconds keep a test without a sender from hanging. The texts returned on failure
  // differ from every message sent, so the comparison fails and prints them.
  if (::poll(&wait, 1, 10000) != 1) return "(nobody came)";
  const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return "(accept failed)";
  std::string bytes;
  char buffer[512];
  // Only a read of 0, the sender's end of stream, means that everything came. After a real error
  // the bytes so far are returned and fail the comparison.
  for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(connection);
  return bytes;
}

TEST(SecondStartSocket, TheMessageReachesTheListenerAndASocketLeftByACrashDoesNotStopIt) {
  TemporaryFolder folder;
  const std::string path = secondStartSocketPath(folder.file("tilivakka.lock"));
  // A crashed run's socket: bound, never removed, nobody listening.
  {
    // Closing the descriptor leaves the socket's file in place, just as a crash would.
    const int crashed = listenForSecondStarts(path);
    ASSERT_GE(crashed, 0);
    ::close(crashed);
  }
  EXPECT_FALSE(tellRunningProgram(path, "x", 50ms)) << "nobody listens";

  const int listening = listenForSecondStarts(path);
  ASSERT_GE(listening, 0) << "the stale socket was not replaced";
  const std::string message = *secondStartMessage("/home/k/kirja.tvk");
  // The launch policy matters: a deferred receiver would not start until get(), after the sender
  // had finished or given up.
  auto received = std::async(std::launch::async, [listening] { return receiveOne(listening); });
  EXPECT_TRUE(tellRunningProgram(path, message, 5s));
  EXPECT_EQ(received.get(), message);
  ::close(listening);
}

TEST(SecondStartSocket, WhatIsNotASocketAtThePathIsLeftAlone) {
  TemporaryFolder folder;
  const std::string path = folder.write("tilivakka.socket", "oma tiedosto");
  EXPECT_EQ(listenForSecondStarts(path), -1);
  EXPECT_EQ(TemporaryFolder::read(path), "oma tiedosto");
  EXPECT_FALSE(tellRunningProgram(path, "x", 0ms));
}

TEST(SecondStartSocket, ASenderWaitsForARunThatHasNotBegunToListen) {
  TemporaryFolder folder;
  const std::string path = secondStartSocketPath(folder.file("tilivakka.lock"));
  const std::string message = *secondStartMessage("");
  // The references stay valid because the future is destroyed before path and message, and its
  // destructor waits for the sender.
  auto told = std::async(std::launch::async,
                         [&path, &message] { return tellRunningProgram(path, message, 10s); });
  // Gives the sender time to find no socket at all and begin waiting.
  std::this_thread::sleep_for(100ms);
  const int listening = listenForSecondStarts(path);
  ASSERT_GE(listening, 0);
  EXPECT_EQ(receiveOne(listening), message);
  EXPECT_TRUE(told.get());
  ::close(listening);
}

}  // namespace
}  // namespace tilivakka
