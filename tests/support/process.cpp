/*
 * Runs a program with fork and execve and collects its exit code and both streams. The streams go
 * to temporary files rather than pipes, so the child can write any amount while the parent does
 * nothing but wait; the files are read once it has ended.
 */
#include "support/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

namespace tilivakka::testing {

namespace {

// The child wrote through a duplicate of this descriptor and so moved the shared position to the
// end; hence the rewind. The stream is closed here and cannot be used afterwards.
std::string readAll(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    text.append(buffer, got);
  }
  std::fclose(stream);
  return text;
}

// The pointers borrow from texts, which must outlive them and stay unchanged. The closing null is
// how execve finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  std::FILE* output = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  // Sanitizer settings must reach a sanitized child too.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) envp.push_back(std::string(name) + "=" + value);
  }
  // Taken only when both lists are complete, as a later push_back could move the strings.
  auto args = pointersTo(argv);
  auto env = pointersTo(envp);

  ProcessResult result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::fileno(output), STDOUT_FILENO);
    ::dup2(::fileno(errors), STDERR_FILENO);
    ::execve(program.c_str(), args.data(), env.data());
    ::_exit(127);
  }
  int status = 0;
  // A child ended by a signal, or a fork that failed, leaves exitCode at -1. A program that could
  // not be executed gives 127.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.output = readAll(output);
  result.errors = readAll(errors);
  return result;
}

std::string thisProgram() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace tilivakka::testing
