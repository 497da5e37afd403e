// Reading and calculating the largest books, against the floor of reading the file at all:
// tilivakka_book_benchmark [benchmark flags] BOOKS_FOLDER
// The folder holds max.tvk and wide.tvk from tilivakka_generate_books. After the benchmarks the
// program prints the ratios that matter, each with its target and PASS or MISS.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "file/book_file.h"

namespace tilivakka {
namespace {

std::string booksFolder;

std::string bookPath(const char* name) {
  return booksFolder + "/" + name + ".tvk";
}

void readBook(benchmark::State& state, const char* name) {
  const std::string path = bookPath(name);
  for (auto _ : state) {
    Book book;
    if (!readBookFile(book, path)) {
      state.SkipWithError(("cannot read " + path).c_str());
      break;
    }
    benchmark::DoNotOptimize(book.receipts.all().data());
  }
}

// What no reader of the file can beat: one read of the whole file and one pass over its bytes.
void readAndCountLines(benchmark::State& state, const char* name) {
  const std::string path = bookPath(name);
  for (auto _ : state) {
    const int file = ::open(path.c_str(), O_RDONLY);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0) {
      state.SkipWithError(("cannot open " + path).c_str());
      break;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::unique_ptr<char[]> buffer(new char[size]);
    std::size_t got = 0;
    for (ssize_t n; got < size && (n = ::read(file, buffer.get() + got, size - got)) > 0;) {
      got += static_cast<std::size_t>(n);
    }
    ::close(file);
    benchmark::DoNotOptimize(std::count(buffer.get(), buffer.get() + got, '\n'));
  }
}

// The calculation starts over from the opening figures, so one book serves every iteration.
void calculate(benchmark::State& state, const char* name) {
  Book book;
  if (!readBookFile(book, bookPath(name)) || !checkOpeningBalances(book)) {
    state.SkipWithError(("cannot read and check " + bookPath(name)).c_str());
    return;
  }
  for (auto _ : state) {
    if (!calculateBalances(book)) {
      state.SkipWithError("the calculation refused the book");
      break;
    }
    benchmark::DoNotOptimize(book.accounts.all().data());
  }
}

BENCHMARK_CAPTURE(readBook, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAndCountLines, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calculate, max, "max")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calculate, wide, "wide")->Unit(benchmark::kMillisecond);

// Shows what the console reporter shows (only the aggregates when there are repetitions) and
// keeps the seconds per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        seconds_[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                       static_cast<double>(run.iterations));
      }
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  /// The median seconds of one iteration, or a negative number when the benchmark did not run.
  double median(const std::string& name) {
    std::vector<double>& values = seconds_[name];
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
};

enum class Bound { AtMost, Below };

bool printRatio(const char* label, double numerator, double denominator, Bound bound,
                double target) {
  const bool measured = numerator > 0 && denominator > 0;
  const double ratio = measured ? numerator / denominator : 0;
  const bool pass = measured && (bound == Bound::AtMost ? ratio <= target : ratio < target);
  std::printf("%-40s %8.2f   target %s %-6g %s\n", label, ratio,
              bound == Bound::AtMost ? "at most" : "below  ", target, pass ? "PASS" : "MISS");
  return pass;
}

}  // namespace
}  // namespace tilivakka

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] BOOKS_FOLDER\n", argv[0]);
    return 64;
  }
  tilivakka::booksFolder = argv[1];
  tilivakka::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  using tilivakka::Bound;
  const double read = reporter.median("readBook/max");
  const double floor = reporter.median("readAndCountLines/max");
  const double calcMax = reporter.median("calculate/max");
  const double calcWide = reporter.median("calculate/wide");
  std::printf("\nmedian ms: read(max) %.3f, floor(max) %.3f, calc(max) %.3f, calc(wide) %.3f\n",
              read * 1e3, floor * 1e3, calcMax * 1e3, calcWide * 1e3);
  bool pass = tilivakka::printRatio("read(max) / floor(max)", read, floor, Bound::AtMost, 3);
  pass &= tilivakka::printRatio("calc(max) / read(max)", calcMax, read, Bound::Below, 1);
  pass &= tilivakka::printRatio("calc(wide) / calc(max)", calcWide, calcMax, Bound::AtMost, 3);
  return pass ? 0 : 1;
}
