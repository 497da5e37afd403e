// The program entry as a process: the window opens only for the first run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/instance_lock.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

TEST(ProgramEntry, ASecondStartEndsAtOnceWithZeroWhileTheFirstHoldsTheLock) {
  TemporaryFolder runtime;
  // A window system that cannot start: a run that tries to open its window fails at once
  // instead of waiting for a user, so the test cannot hang.
  const std::vector<std::string> environment = {
      "LC_ALL=C", "XDG_RUNTIME_DIR=" + runtime.path().string(),
      "XDG_CONFIG_HOME=" + runtime.file("config"), "QT_QPA_PLATFORM=no-such-platform"};
  {
    const InstanceLock first(runtime.file("tilivakka.lock"));
    ASSERT_TRUE(first.acquired());
    const auto second = runProcess(TILIVAKKA_BINARY, {}, environment);
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.output, "");
    EXPECT_EQ(second.errors, "");
  }
  // Without the first run, the window tries to open.
  const auto alone = runProcess(TILIVAKKA_BINARY, {}, environment);
  EXPECT_NE(alone.exitCode, 0);
  EXPECT_NE(alone.errors.find("no-such-platform"), std::string::npos) << alone.errors;
}

TEST(ProgramEntry, ALockFileAnotherUserPutThereAndHoldsDoesNotStopTheProgram) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the lock file to nobody";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  TemporaryFolder runtime;
  const std::string lockPath = runtime.file("tilivakka.lock");
  const int planted = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  ASSERT_GE(planted, 0);
  ASSERT_EQ(::fchown(planted, nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::flock(planted, LOCK_EX | LOCK_NB), 0);
  const auto run =
      runProcess(TILIVAKKA_BINARY, {},
                 {"LC_ALL=C", "XDG_RUNTIME_DIR=" + runtime.path().string(),
                  "XDG_CONFIG_HOME=" + runtime.file("config"), "QT_QPA_PLATFORM=no-such-platform"});
  ::close(planted);
  // The window tried to open.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("no-such-platform"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace tilivakka
