/*
 * Checks which file InstanceLock takes its lock on, when a second run is turned away and when a
 * run starts without any lock. OtherHolder plays the other run through an open file of its own,
 * and isLocked probes a path the same way, so both work inside one process. privatePathUnder and
 * defaultPath name the lock file, or give an empty path when the folder will not do; an
 * InstanceLock on the empty path still reports acquired. Cases with another user's files need
 * root, and seenAsNormalUser brings back as text what work without privileges saw.
 */
#include "app/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::otherUser;
using testing::runAsNormalUser;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

// Another run's hold on a file: a lock on an open file of its own.
class OtherHolder {
 public:
  // Nothing is created here: with no file at the path the descriptor is negative and hold()
  // reports false. A folder gives the same, since it cannot be opened for writing.
  explicit OtherHolder(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~OtherHolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  // flock belongs to the open file and not to the process, so two opens of one file conflict even
  // within one test. LOCK_NB makes a taken lock fail at once instead of waiting.
  bool hold() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
  void release() { ::flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

// Whether anyone holds the lock on a file: another open of it cannot take it.
bool isLocked(const std::string& path) {
  // A lock the probe does get goes away with the probe, so asking leaves the file free. A path
  // that cannot be opened counts as locked too, so true tells something only about a file that
  // exists.
  OtherHolder probe(path);
  return !probe.hold();
}

// lstat looks at a link itself and not at its target. The mask keeps the permission, setuid,
// setgid and sticky bits, at most four octal digits: mode 0700 reads "700".
std::string octal(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "missing";
  char digits[8];
  std::snprintf(digits, sizeof digits, "%o", status.st_mode & 07777);
  return digits;
}

// What work saw, told as text, when it runs as a user without privileges; none when it cannot.
std::optional<std::string> seenAsNormalUser(const std::function<std::string()>& work) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
  // The text comes back through a pipe because the callback returns only a number: 0 when all of
  // the text was written, 1 otherwise. The pipe is read after the work has ended, so the text must
  // be short enough to fit in it.
  const std::optional<int> result = runAsNormalUser([&work, &channel] {
    const std::string seen = work();
    const auto written = ::write(channel[1], seen.data(), seen.size());
    return written == static_cast<ssize_t>(seen.size()) ? 0 : 1;
  });
  ::close(channel[1]);
  std::string seen;
  char buffer[256];
  // read reports the end only once no write end is open, which is why channel[1] is closed before
  // this loop.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
  ::close(channel[0]);
  // An empty optional differs from 0 too, so work that could not be run and work that failed both
  // give none.
  if (result != 0) return std::nullopt;
  return seen;
}

TEST(InstanceLockFile, WhatIsNotARegularFileOfTheUserIsNotLockedAndStopsNobody) {
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<void(const std::string& path)> make;
  };
  const std::vector<Case> cases = {
      {"another user's file", true,
       [](const std::string& path) {
         ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0666));
         ASSERT_EQ(::chown(path.c_str(), otherUser().user, static_cast<gid_t>(-1)), 0);
       }},
      {"a FIFO", false,
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a folder", false, [](const std::string& path) { fs::create_directory(path); }},
  };
  std::vector<std::string> skipped;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && ::geteuid() != 0) {
      skipped.push_back(row.name);
      continue;
    }
    TemporaryFolder folder;
    const std::string path = folder.file("tilivakka.lock");
    row.make(path);
    // The other user's run holds its file: that must not end this one.
    OtherHolder other(path);
    const bool held = other.hold();
    const InstanceLock lock(path);
    EXPECT_TRUE(lock.acquired());
    if (held) {
      // The other hold has to go first, or the probe would find that one instead of a lock taken
      // by InstanceLock, which is still alive here.
      other.release();
      EXPECT_FALSE(isLocked(path)) << "the lock took the file after all";
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "needs root to give a file to nobody: " << skipped[0];
}

TEST(InstanceLockFile, ALinkAtThePathIsNotFollowed) {
  TemporaryFolder folder;
  const std::string link = folder.file("tilivakka.lock");

  // To a file that is not there: nothing is made at its end.
  const std::string missing = folder.file("kohde");
  fs::create_symlink(missing, link);
  EXPECT_TRUE(InstanceLock(link).acquired());
  EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));

  // To a file held by someone: not stopped by it, and not locking it either.
  const std::string held = folder.write("pidetty", "");
  fs::remove(link);
  fs::create_symlink(held, link);
  {
    // The scope ends the other hold, so a lock found on the target further down could only be
    // InstanceLock's own.
    OtherHolder other(held);
    ASSERT_TRUE(other.hold());
    EXPECT_TRUE(InstanceLock(link).acquired());
  }
  const InstanceLock lock(link);
  EXPECT_FALSE(isLocked(held));
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST(InstanceLockPrivateFolder, WithoutARuntimeFolderTheLockIsInTheStateFolderNeverInTmp) {
  TemporaryFolder base;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied, since the pointer from getenv need not survive the setenv and unsetenv
  // calls below.
  const std::optional<std::string> savedRuntime =
      runtime != nullptr ? std::optional<std::string>(runtime) : std::nullopt;
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> savedState =
      state != nullptr ? std::optional<std::string>(state) : std::nullopt;
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("XDG_STATE_HOME", base.path().c_str(), 1);
  // A folder squatted where the name in /tmp would be changes nothing now.
  const std::string path = InstanceLock::defaultPath();
  const std::string openState = base.file("avoin");
  ::setenv("XDG_STATE_HOME", openState.c_str(), 1);
  fs::create_directories(openState + "/tilivakka");
  // Set apart from the making of the folder, because the umask could have taken these bits away.
  fs::permissions(openState + "/tilivakka", fs::perms::all);
  const std::string refused = InstanceLock::defaultPath();
  // The environment belongs to the whole process, so it is put back for the tests that run after
  // this one.
  if (savedRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
  if (savedState) {
    ::setenv("XDG_STATE_HOME", savedState->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  EXPECT_EQ(path, base.file("tilivakka/tilivakka.lock"));
  EXPECT_EQ(octal(base.file("tilivakka")), "700");
  EXPECT_EQ(refused, "");
}

TEST(InstanceLockPrivateFolder, IsMadeForTheUserAloneAndHoldsOneLockAtATime) {
  TemporaryFolder base;
  const std::string folder = base.file("tilivakka-" + std::to_string(::geteuid()));
  const std::string path = InstanceLock::privatePathUnder(base.path().string());
  EXPECT_EQ(path, folder + "/tilivakka.lock");
  EXPECT_EQ(octal(folder), "700");
  // The folder a former run made is used again.
  EXPECT_EQ(InstanceLock::privatePathUnder(base.path().string()), path);
  {
    const InstanceLock first(path);
    EXPECT_TRUE(first.acquired());
    EXPECT_TRUE(isLocked(path));
    const InstanceLock second(path);
    EXPECT_FALSE(second.acquired());
  }
  // The end of the scope released the lock, but the file itself stays, so its mode can still be
  // read below.
  EXPECT_FALSE(isLocked(path));
  EXPECT_EQ(octal(path), "600");
}

TEST(InstanceLockPrivateFolder, AFolderThatIsNotTheUsersAloneIsNotUsed) {
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<void(const std::string& folder, const TemporaryFolder& base)> make;
  };
  const std::vector<Case> cases = {
      {"open to the group", false,
       [](const std::string& folder, const TemporaryFolder&) {
         // The mode given to mkdir passes through the umask: under 022 a 0770 would become 0750.
         // chmod sets the exact bits.
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
       }},
      {"open to everyone", false,
       [](const std::string& folder, const TemporaryFolder&) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
       }},
      {"a link to a private folder", false,
       [](const std::string& folder, const TemporaryFolder& base) {
         const std::string target = base.file("muualla");
         ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
         fs::create_symlink(target, folder);
       }},
      {"a file", false,
       [](const std::string& folder, const TemporaryFolder& base) {
         base.write(fs::path(folder).filename().string(), "");
       }},
      {"another user's private folder", true,
       [](const std::string& folder, const TemporaryFolder&) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chown(folder.c_str(), otherUser().user, static_cast<gid_t>(-1)), 0);
       }},
  };
  std::vector<std::string> skipped;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && ::geteuid() != 0) {
      skipped.push_back(row.name);
      continue;
    }
    TemporaryFolder base;
    const std::string folder = base.file("tilivakka-" + std::to_string(::geteuid()));
    row.make(folder, base);
    const std::string path = InstanceLock::privatePathUnder(base.path().string());
    EXPECT_EQ(path, "");
    // The empty path means there is nowhere to put the lock, and the program is then let start
    // without one.
    EXPECT_TRUE(InstanceLock(path).acquired());
    EXPECT_FALSE(fs::exists(fs::symlink_status(base.file("muualla/tilivakka.lock"))));
  }
  if (!skipped.empty()) GTEST_SKIP() << "needs root to give a folder to nobody: " << skipped[0];
}

TEST(InstanceLockPrivateFolder, ANormalUserGetsAFolderOfTheirOwnInASharedOneAndNoOtherUsers) {
  TemporaryFolder shared;
  ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
  const std::string base = shared.path().string();
  // As root the work runs as the other user, whose number then stands in the folder's name.
  const uid_t normalUser = ::geteuid() == 0 ? otherUser().user : ::geteuid();
  const std::string folder = shared.file("tilivakka-" + std::to_string(normalUser));

  // Made under a umask that takes nothing away: the folder is still the user's alone.
  const auto own = seenAsNormalUser([&base] {
    const mode_t mask = ::umask(0);
    const std::string path = InstanceLock::privatePathUnder(base);
    ::umask(mask);
    const InstanceLock first(path);
    const InstanceLock second(path);
    // Both results go into one text, so a second lock that was wrongly given would show as "first
    // second". With only the first one the text ends in a space.
    return path + " " + octal(fs::path(path).parent_path().string()) + " " +
           (first.acquired() ? "first " : "") + (second.acquired() ? "second" : "");
  });
  ASSERT_TRUE(own.has_value()) << "could not run as a normal user";
  EXPECT_EQ(*own, folder + "/tilivakka.lock 700 first ");

  if (::geteuid() != 0) GTEST_SKIP() << "needs root to put another user's folder there";
  // Another user put the folder there before, open to all, and holds a lock in it.
  fs::remove_all(folder);
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string plantedLock = folder + "/tilivakka.lock";
  ::close(::open(plantedLock.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666));
  ASSERT_EQ(::chmod(plantedLock.c_str(), 0666), 0);
  OtherHolder other(plantedLock);
  ASSERT_TRUE(other.hold());
  const auto refused = seenAsNormalUser([&base] {
    const std::string path = InstanceLock::privatePathUnder(base);
    const InstanceLock lock(path);
    return "path \"" + path + "\"" + (lock.acquired() ? " starts" : " stopped");
  });
  // The comparison also fails when refused holds nothing, so work that could not run does not pass
  // as a refusal.
  EXPECT_EQ(refused, "path \"\" starts");
}

}  // namespace
}  // namespace tilivakka
