/*
 * Runs a program with a time limit on top of BackgroundProcess and gives a ProcessResult, as
 * runProcess does without one.
 */
#include "support/background_process.h"

namespace tilivakka::testing {

ProcessResult runProcessWithin(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment,
                               std::chrono::milliseconds timeout) {
  BackgroundProcess process(program, arguments, environment);
  ProcessResult result;
  if (!process.started()) {
    result.errors = "could not start " + program;
    return result;
  }
  const bool ended = process.waitForEnd(timeout);
  // Called whether or not the program ended in time; the exit code and streams are read only after
  // it.
  process.kill();
  result.exitCode = process.exitCode();
  result.output = process.output();
  result.errors = process.errors();
  if (!ended) {
    // With a limit of 500 ms the note reads "[killed after 500 ms]", which tells a timeout from
    // other failures.
    result.errors += "\n[killed after " + std::to_string(timeout.count()) + " ms]";
  }
  return result;
}

}  // namespace tilivakka::testing
