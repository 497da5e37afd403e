#pragma once

#include <string>
#include <vector>

namespace tilivakka::testing {

struct ProcessResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string output;
  std::string errors;
};

/// Runs a program to its end with the given arguments and environment (only these variables),
/// capturing both streams.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {"LC_ALL=C"});

/// The path of the running test binary, for a test that runs itself with other settings.
std::string thisProgram();

}  // namespace tilivakka::testing
