/*
 * Tests the named pipe through which a second start of the program hands its message to the one
 * already running. The sending side is tellRunningProgram; the listening side is played by
 * receiveOne, on a thread of its own because the sender blocks until the listener hangs up or its
 * patience ends. Listening ends travel as int descriptors, which handleOf turns back into handles
 * for the Windows calls and for closing. Each test uses a pipe name of its own.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>

#include "platform/second_start_channel.h"

namespace tilivakka::platform {
namespace {

using namespace std::chrono_literals;

// Widens the int with its sign before the cast, so -1 becomes INVALID_HANDLE_VALUE on 64-bit
// Windows too.
HANDLE handleOf(int descriptor) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor));
}

// A pipe name of the test's own, so that runs beside each other never meet.
std::string lockOfThisTest(const char* name) {
  // The process ID keeps parallel runs apart, and the name given keeps the tests of one run apart.
  return std::string("Local\\tilivakka-test-") + name + "-" + std::to_string(GetCurrentProcessId());
}

// Waits for an overlapped operation on the listening end; false when it did not end in time.
bool finished(HANDLE pipe, OVERLAPPED& overlapped, DWORD& bytes, DWORD timeout = 10000) {
  if (WaitForSingleObject(overlapped.hEvent, timeout) != WAIT_OBJECT_0) {
    // The cancelled operation may still write to the OVERLAPPED and the buffer, which lie in the
    // caller's frame. The waiting call (TRUE) returns only once the operation has really ended, so
    // the caller may leave after it.
    CancelIoEx(pipe, &overlapped);
    GetOverlappedResult(pipe, &overlapped, &bytes, TRUE);
    return false;
  }
  // The event is signalled, so no wait is needed. False here means that the operation ended with
  // an error.
  return GetOverlappedResult(pipe, &overlapped, &bytes, FALSE) != FALSE;
}

// What a listener received on one connection: the first message, after which it hangs up as
// the program's listener does unless told to keep the sender waiting. Whether the other end
// was asked to be this user's too.
struct Received {
  std::string bytes = "(nobody came)";
  bool senderIsThisUser = false;
};

// Takes one connection and one message. With hangUp false the pipe stays connected on return, so
// the sender goes on waiting for the end.
Received receiveOne(int listening, bool hangUp = true) {
  const HANDLE pipe = handleOf(listening);
  Received received;
  OVERLAPPED overlapped{};
  // Manual reset, so that the wait in finished does not clear the event.
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD bytes = 0;
  // An overlapped connect can report three good outcomes: success at once, a sender that came
  // before the call (ERROR_PIPE_CONNECTED, nothing to wait for), or pending, which finished waits
  // for up to ten seconds.
  const bool connected = ConnectNamedPipe(pipe, &overlapped) ||
                         GetLastError() == ERROR_PIPE_CONNECTED ||
                         (GetLastError() == ERROR_IO_PENDING && finished(pipe, overlapped, bytes));
  if (connected) {
    received.senderIsThisUser = peerIsThisUser(listening);
    std::string buffer(64, '\0');
    const HANDLE event = overlapped.hEvent;
    // The read needs a cleared OVERLAPPED but can use the same event, which ReadFile resets as it
    // starts.
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event;
    // No byte count is taken here, since the operation is overlapped; finished fetches it, also
    // when the read ended at once.
    const bool read =
        ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &overlapped) ||
        GetLastError() == ERROR_IO_PENDING;
    received.bytes =
        read && finished(pipe, overlapped, bytes) ? buffer.substr(0, bytes) : "(nothing read)";
    if (hangUp) DisconnectNamedPipe(pipe);
  }
  CloseHandle(overlapped.hEvent);
  return received;
}

// The backslash of the lock's name becomes a hyphen, as a pipe's name may hold none after its
// prefix; the session number is added at the end. An empty or too long lock name gives an empty
// path.
TEST(SecondStartPipe, IsNamedAfterTheLockAndTheSessionOrNothing) {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  EXPECT_EQ(secondStartSocketPath("Local\\tilivakka-S-1-5-21-1-2-3-1001"),
            "\\\\.\\pipe\\Local-tilivakka-S-1-5-21-1-2-3-1001-" + std::to_string(session));
  EXPECT_EQ(secondStartSocketPath(""), "");
  EXPECT_EQ(secondStartSocketPath(std::string(300, 'a')), "") << "longer than a pipe's name";
}

TEST(SecondStartPipe, TheMessageReachesTheListenerFromThisUserAndTheNameIsNotShared) {
  const std::string path = secondStartSocketPath(lockOfThisTest("viesti"));
  EXPECT_FALSE(tellRunningProgram(path, "x", 50ms)) << "nobody listens";
  const int listening = listenForSecondStarts(path);
  ASSERT_GE(listening, 0);
  EXPECT_EQ(listenForSecondStarts(path), -1) << "a second listener at the same name";

  // The listener must already be waiting on another thread, or the sender below would use up its
  // five seconds.
  auto received = std::async(std::launch::async, [listening] { return receiveOne(listening); });
  EXPECT_TRUE(tellRunningProgram(path, "TILIVAKKA/1\nkirja", 5s));
  const Received got = received.get();
  EXPECT_EQ(got.bytes, "TILIVAKKA/1\nkirja");
  EXPECT_TRUE(got.senderIsThisUser);
  CloseHandle(handleOf(listening));
  // The name is free again once its listener has gone.
  const int again = listenForSecondStarts(path);
  EXPECT_GE(again, 0);
  if (again >= 0) CloseHandle(handleOf(again));
}

TEST(SecondStartPipe, AnotherInstanceHearsASenderWhileTheFirstHoldsItsOwn) {
  const std::string path = secondStartSocketPath(lockOfThisTest("toinen"));
  const int first = listenForSecondStarts(path);
  ASSERT_GE(first, 0);
  // With hangUp false the first instance stays taken by its sender, so the next sender can only
  // reach another instance.
  auto held = std::async(std::launch::async, [first] { return receiveOne(first, false); });
  EXPECT_FALSE(tellRunningProgram(path, "eka", 300ms)) << "the first is never hung up on";
  EXPECT_EQ(held.get().bytes, "eka");

  const int another = listenForMoreSecondStarts(first);
  ASSERT_GE(another, 0);
  auto received = std::async(std::launch::async, [another] { return receiveOne(another); });
  EXPECT_TRUE(tellRunningProgram(path, "toka", 5s));
  EXPECT_EQ(received.get().bytes, "toka");
  CloseHandle(handleOf(another));
  CloseHandle(handleOf(first));
}

TEST(SecondStartPipe, ANameSomeoneElseMadeFirstIsNotListenedAt) {
  const std::string path = secondStartSocketPath(lockOfThisTest("varattu"));
  // Made as anyone could make it: open to all, any number of instances.
  const std::wstring name(path.begin(), path.end());
  // The path is ASCII, so widening it character by character was enough. The handle stays open
  // while the listener tries the same name, which must then give -1 even though this pipe would
  // allow more instances.
  const HANDLE squatter = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                           PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                           PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
  ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
  EXPECT_EQ(listenForSecondStarts(path), -1);
  CloseHandle(squatter);
}

TEST(SecondStartPipe, AListenerThatNeverHangsUpDoesNotHoldTheSenderPastItsPatience) {
  const std::string path = secondStartSocketPath(lockOfThisTest("hiljainen"));
  const int listening = listenForSecondStarts(path);
  ASSERT_GE(listening, 0);
  auto received =
      std::async(std::launch::async, [listening] { return receiveOne(listening, false); });
  // The message does arrive, as the next check shows; false tells only that the listener did not
  // hang up within 300 ms.
  EXPECT_FALSE(tellRunningProgram(path, "x", 300ms));
  EXPECT_EQ(received.get().bytes, "x");
  CloseHandle(handleOf(listening));
}

}  // namespace
}  // namespace tilivakka::platform
