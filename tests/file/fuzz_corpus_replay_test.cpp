// Replays the fuzzers' seed corpus, so the normal suite keeps the reader's invariants on it even
// where no fuzzer runs. A seed's name says how it must read: "ok-..." or "fail-...".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file/book_file.h"
#include "read_book_file_check.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> seeds() {
  std::vector<fs::path> paths;
  for (const auto& entry :
       fs::directory_iterator(fs::path(TILIVAKKA_SOURCE_DIR) / "fuzz/corpus/read_book_file")) {
    if (entry.is_regular_file()) paths.push_back(entry.path());
  }
  return paths;
}

TEST(FuzzCorpusReplay, EverySeedKeepsTheReaderInvariantsAndReadsAsItsNameSays) {
  const std::vector<fs::path> paths = seeds();
  // An empty or missing corpus would let this test pass without reading anything.
  ASSERT_GE(paths.size(), 10u);
  int readable = 0;
  int unreadable = 0;
  for (const fs::path& path : paths) {
    const std::string name = path.filename().string();
    const std::string bytes = fileBytes(path);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(readBookFileProblem(bytes), "") << name;
    EXPECT_EQ(readersDisagreement(bytes), "") << name;

    const bool shouldRead = name.starts_with("ok-");
    ASSERT_TRUE(shouldRead || name.starts_with("fail-")) << name << ": name it ok-... or fail-...";
    Book book;
    EXPECT_EQ(parseBookFile(book, bytes).ok(), shouldRead) << name;
    ++(shouldRead ? readable : unreadable);
  }
  EXPECT_GT(readable, 0);
  EXPECT_GT(unreadable, 0);
}

}  // namespace
}  // namespace tilivakka
