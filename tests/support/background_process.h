#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

namespace tilivakka::testing {

class ChildOutputFile;

/// A program running beside the test, its standard output and error kept in temporary files.
/// Whatever way the test ends, the program does not outlive it: the object kills and reaps it
/// when it still runs, and the kernel kills it should the test process die first.
class BackgroundProcess {
 public:
  /// Starts program with the arguments and the environment (only these variables, and the
  /// sanitizers' settings); descriptor3, when not -1, is the program's descriptor 3.
  BackgroundProcess(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, int descriptor3 = -1);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  /// False when the program could not even be started.
  bool started() const;
  bool running();

  /// Waits at most timeout for the program to end; false when it still runs.
  bool waitForEnd(std::chrono::milliseconds timeout);
  /// The exit code once it ended by itself; -1 when it runs or a signal ended it.
  int exitCode() const { return exitCode_; }
  /// The signal that ended it, else 0; on Windows 9 (SIGKILL's number) once kill() ended it.
  int endSignal() const { return endSignal_; }

  /// Sends SIGKILL and reaps the program, so that everything it held is free on return.
  void kill();
  /// Asks the program to end with SIGTERM, and kills it when it has not ended within timeout.
  /// Windows has no such request: there the program is killed at once.
  void terminate(std::chrono::milliseconds timeout);

  std::string output() const;
  std::string errors() const;

 private:
  void reaped(int status);

  bool ended_ = false;
  int exitCode_ = -1;
  int endSignal_ = 0;
#ifdef _WIN32
  void* process_ = nullptr;
  // Closing it kills the program, should the test process die first.
  void* job_ = nullptr;
  std::unique_ptr<ChildOutputFile> output_;
  std::unique_ptr<ChildOutputFile> errors_;
#else
  int pid_ = -1;
  std::FILE* output_ = nullptr;
  std::FILE* errors_ = nullptr;
#endif
};

/// Runs a program to its end as runProcess does, but kills it once timeout has passed: then the
/// result's exitCode is -1 and its errors say so.
ProcessResult runProcessWithin(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment,
                               std::chrono::milliseconds timeout);

}  // namespace tilivakka::testing
