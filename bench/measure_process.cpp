// Runs a program several times and prints the median wall time and the peak memory of its runs:
// tilivakka_measure_process RUNS PROGRAM [ARGUMENTS...]
// Output, one figure a line: "median_seconds S" and "max_rss_kib K". A first run is not counted,
// so that every counted run finds the files in the page cache. Standard output and error of the
// program are discarded; a run that does not exit with 0 stops the measurement.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
  if (runs < 1) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 64;
  }
  std::vector<double> seconds;
  long maxRssKib = 0;
  for (int i = 0; i <= runs; ++i) {
    const Run run = runOnce(argv + 2);
    if (!run.succeeded) {
      std::fprintf(stderr, "%s did not exit with 0\n", argv[2]);
      return 1;
    }
    if (i == 0) continue;
    seconds.push_back(run.seconds);
    maxRssKib = std::max(maxRssKib, run.maxRssKib);
  }
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  const double median =
      seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
  std::printf("median_seconds %.6f\nmax_rss_kib %ld\n", median, maxRssKib);
  return 0;
}
