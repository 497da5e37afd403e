#pragma once

// Windows only: a program started as the POSIX helpers start theirs, with exactly the given
// arguments and environment, its standard streams in files of the test's own.

#include <windows.h>

#include <string>
#include <vector>

namespace tilivakka::testing {

/// A temporary file a child writes one of its streams to, read back by the test while the child
/// may still write; removed with the object.
class ChildOutputFile {
 public:
  ChildOutputFile();
  ~ChildOutputFile();
  ChildOutputFile(const ChildOutputFile&) = delete;
  ChildOutputFile& operator=(const ChildOutputFile&) = delete;

  bool opened() const { return writer_ != INVALID_HANDLE_VALUE && reader_ != INVALID_HANDLE_VALUE; }
  /// The handle the child inherits as its stream.
  HANDLE writer() const { return writer_; }
  /// Everything written so far.
  std::string text() const;

 private:
  HANDLE writer_ = INVALID_HANDLE_VALUE;
  HANDLE reader_ = INVALID_HANDLE_VALUE;
};

/// The command line that gives a C or C++ program exactly these arguments.
std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments);

/// Starts program (UTF-8 path) with the arguments, the environment and the streams; false when
/// it could not be started. The environment is only the given variables and what any Windows
/// program needs to start at all (SystemRoot, PATH for its libraries, TEMP); a HOME given
/// there stands also for the user's profile and application data folders, as it does for the
/// settings on Linux. The process starts suspended when asked, for the caller to resume.
bool startChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, HANDLE output, HANDLE errors,
                bool suspended, PROCESS_INFORMATION& started);

}  // namespace tilivakka::testing
