/*
 * Runs a program as a child process on Windows, tied to a job object so that it cannot outlive the
 * test process. The constructor starts it, puts it in the job and then lets it run; the process
 * handle stays open until destruction, because polling, killing and reading the exit code all need
 * it.
 */
#include <thread>

#include "support/background_process.h"
#include "support/windows_child.h"

namespace tilivakka::testing {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
// What a Linux test reads from endSignal() once kill() ended the program.
constexpr int kKilled = 9;

}  // namespace

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment, int descriptor3)
    : output_(std::make_unique<ChildOutputFile>()), errors_(std::make_unique<ChildOutputFile>()) {
  // A descriptor passed on by number is a Unix thing.
  if (descriptor3 != -1 || !output_->opened() || !errors_->opened()) return;
  job_ = CreateJobObjectW(nullptr, nullptr);
  if (job_ != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Windows closes the job handle even when the test process crashes, and that ends the program.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  PROCESS_INFORMATION child{};
  if (!startChild(program, arguments, environment, output_->writer(), errors_->writer(), true,
                  child)) {
    return;
  }
  // Joins the job before the first thread is resumed, so the program runs no code outside it.
  if (job_ != nullptr) AssignProcessToJobObject(job_, child.hProcess);
  ResumeThread(child.hThread);
  CloseHandle(child.hThread);
  // Set last, so started() stays false after each early return.
  process_ = child.hProcess;
}

BackgroundProcess::~BackgroundProcess() {
  // Must come before the handles are closed, since it still uses process_.
  kill();
  if (process_ != nullptr) CloseHandle(process_);
  if (job_ != nullptr) CloseHandle(job_);
}

bool BackgroundProcess::started() const {
  return process_ != nullptr;
}

void BackgroundProcess::reaped(int status) {
  ended_ = true;
  exitCode_ = status;
}

bool BackgroundProcess::running() {
  if (process_ == nullptr || ended_) return false;
  if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
    // Exit code 3 stays 3, while 256 or more becomes -1 with endSignal() still 0.
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    // An exception's status (0xC0000005...) is the end a Linux signal would be.
    reaped(code <= 255 ? static_cast<int>(code) : -1);
  }
  return !ended_;
}

bool BackgroundProcess::waitForEnd(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

void BackgroundProcess::kill() {
  if (!running()) return;
  TerminateProcess(process_, 1);
  // TerminateProcess only begins the end; the wait makes sure the program is gone on return.
  WaitForSingleObject(process_, INFINITE);
  // The 1 passed above is not reported: -1 matches what a signal's end gives on Linux.
  reaped(-1);
  endSignal_ = kKilled;
}

// The timeout has no use here, as nothing is asked of the program first.
void BackgroundProcess::terminate(std::chrono::milliseconds) {
  kill();
}

std::string BackgroundProcess::output() const {
  return output_->text();
}

std::string BackgroundProcess::errors() const {
  return errors_->text();
}
}  // namespace tilivakka::testing
