// Runs programs several times and prints the median wall time and the peak memory of their runs:
// tilivakka_measure_process RUNS PROGRAM [ARGUMENTS...]
// Output, one figure a line: "median_seconds S" and "max_rss_kib K".
// tilivakka_measure_process RUNS PROGRAM [ARGUMENTS...] -- PROGRAM [ARGUMENTS...] [-- ...]
// runs the commands in turn, one run of each per round, so that whatever else the machine does
// weighs on all of them alike; one line per command in the order given:
// "median_seconds S max_rss_kib K".
// A first round is not counted, so that every counted run finds the files in the page cache.
// Standard output and error of the programs are discarded; a run that does not exit with 0 stops
// the measurement.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Run {
  double seconds = 0;
  long maxRssKib = 0;
  bool succeeded = false;
};

Run runOnce(char** argv) {
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], argv);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxRssKib = usage.ru_maxrss;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

double median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  return seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

struct Command {
  std::vector<char*> argv;  // ends with nullptr
  std::vector<double> seconds;
  long maxRssKib = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
  if (runs < 1) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...] [-- PROGRAM [ARGUMENTS...]]...\n",
                 argv[0]);
    return 64;
  }
  std::vector<Command> commands(1);
  for (int a = 2; a < argc; ++a) {
    if (std::strcmp(argv[a], "--") == 0) {
      commands.emplace_back();
      continue;
    }
    commands.back().argv.push_back(argv[a]);
  }
  for (Command& command : commands) {
    if (command.argv.empty()) {
      std::fprintf(stderr, "%s: a command without a program\n", argv[0]);
      return 64;
    }
    command.argv.push_back(nullptr);
  }
  for (int i = 0; i <= runs; ++i) {
    for (Command& command : commands) {
      const Run run = runOnce(command.argv.data());
      if (!run.succeeded) {
        std::fprintf(stderr, "%s did not exit with 0\n", command.argv[0]);
        return 1;
      }
      if (i == 0) continue;
      command.seconds.push_back(run.seconds);
      command.maxRssKib = std::max(command.maxRssKib, run.maxRssKib);
    }
  }
  if (commands.size() == 1) {
    std::printf("median_seconds %.6f\nmax_rss_kib %ld\n", median(commands[0].seconds),
                commands[0].maxRssKib);
    return 0;
  }
  for (const Command& command : commands) {
    std::printf("median_seconds %.6f max_rss_kib %ld\n", median(command.seconds),
                command.maxRssKib);
  }
  return 0;
}
