/*
 * Runs a program as a child process on Linux, with its output and errors going to temporary files,
 * so it cannot stall on a full pipe and its text can be read while it runs. The constructor forks
 * and executes; afterwards running() polls, and the waits and kills build on it. The end status
 * can be collected only once, so reaped() stores it and ended_ stops further calls on the process
 * id.
 */
#include "support/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace tilivakka::testing {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Reads by explicit offset because the child shares the file position: a seek here would move the
// place where it writes next.
std::string readAll(std::FILE* stream) {
  if (stream == nullptr) return {};
  std::string text;
  char buffer[4096];
  const int descriptor = ::fileno(stream);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, at);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

// The pointers lead into the strings themselves, so texts must stay alive and unchanged until
// execve, which needs the closing null.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment, int descriptor3)
    : output_(std::tmpfile()), errors_(std::tmpfile()) {
  // Leaves pid_ at -1, so started() is false.
  if (output_ == nullptr || errors_ == nullptr) return;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  // Sanitizer settings must reach a sanitized child too.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) envp.push_back(std::string(name) + "=" + value);
  }
  // Built before the fork, so the child has no memory to allocate before execve.
  auto args = pointersTo(argv);
  auto env = pointersTo(envp);
  const pid_t parent = ::getpid();
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

  pid_ = ::fork();
  if (pid_ == 0) {
    // A test that crashes or is killed by its runner takes the program along.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Had the test process died before prctl, its death signal would never come; a changed parent
    // id reveals that.
    if (::getppid() != parent) ::_exit(127);
    if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
    ::dup2(::fileno(output_), STDOUT_FILENO);
    ::dup2(::fileno(errors_), STDERR_FILENO);
    if (descriptor3 >= 0) {
      // dup2 onto the same number does nothing and would leave a close-on-exec flag set, so the
      // flag is cleared instead.
      if (descriptor3 == 3) {
        ::fcntl(3, F_SETFD, 0);
      } else {
        ::dup2(descriptor3, 3);
      }
    }
    ::execve(program.c_str(), args.data(), env.data());
    ::_exit(127);
  }
  if (nothing >= 0) ::close(nothing);
}

bool BackgroundProcess::started() const {
  // Tells only that the fork succeeded; a program that execve cannot run ends with exit code 127.
  return pid_ > 0;
}

BackgroundProcess::~BackgroundProcess() {
  kill();
  if (output_ != nullptr) std::fclose(output_);
  if (errors_ != nullptr) std::fclose(errors_);
}

// Sets one of the two results: exit(3) gives 3 and signal 0, SIGKILL gives -1 and 9.
void BackgroundProcess::reaped(int status) {
  ended_ = true;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) endSignal_ = WTERMSIG(status);
}

bool BackgroundProcess::running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped(status);
  return !ended_;
}

bool BackgroundProcess::waitForEnd(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The program is polled before the clock, so one that has ended counts as ended even with a
  // timeout of 0.
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

void BackgroundProcess::kill() {
  if (!running()) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  if (::waitpid(pid_, &status, 0) == pid_) reaped(status);
}

void BackgroundProcess::terminate(std::chrono::milliseconds timeout) {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  if (!waitForEnd(timeout)) kill();
}

std::string BackgroundProcess::output() const {
  return readAll(output_);
}

std::string BackgroundProcess::errors() const {
  return readAll(errors_);
}
}  // namespace tilivakka::testing
