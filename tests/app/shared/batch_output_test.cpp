#include "app/shared/batch_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/console/console_window.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;

// What a console run wrote to one of its streams.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* file() const { return file_; }
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[256];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
      text.append(buffer, got);
    }
    return text;
  }

 private:
  std::FILE* file_;
};

// A streamed output as a long report makes it: many pieces, the first written well before the
// end; it refuses, fails to finish or stops at a failed write when told to.
struct Making {
  enum class End { Whole, Refused, Unfinished };
  End end = End::Whole;
  int pieces = 200;
  int refusesAfter = 120;

  std::string expected() const {
    std::string whole;
    for (int i = 0; i < pieces; ++i) whole += piece(i);
    return whole;
  }
  static std::string piece(int i) { return "sivu " + std::to_string(i) + std::string(900, 'x'); }

  StreamBatchOutput make() const {
    return [this](Book&, platform::Window&, const WriteBytes& write) -> Result<bool> {
      for (int i = 0; i < pieces; ++i) {
        if (end == End::Refused && i == refusesAfter) {
          return Refusal{"Raportti ei onnistu.", "Tilivakka", MessageIcon::Stop};
        }
        if (!write(piece(i))) return false;
      }
      return end == End::Whole;
    };
  }
};

class BatchOutputTest : public ::testing::Test {
 protected:
  int run(const std::string& output, const Making& making) {
    platform::ConsoleWindow console(messages.file(), errors.file());
    return runBatchOutput(book, output, console, making.make());
  }

  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(testing::kSmallBookFile));
  CapturedStream messages;
  CapturedStream errors;
};

// An output that is refused or not finished part-way leaves every kind of file as it was.
TEST_F(BatchOutputTest, AStreamedOutputIsWrittenWholeOrNotAtAll) {
  TILIVAKKA_NOT_YET_ON_WINDOWS(
      "a file with two names is replaced, not written in place: its other name keeps the old "
      "bytes");
  const struct Case {
    const char* name;
    Making::End end;
    int exitCode;
    const char* error;
  } ends[] = {
      {"written whole", Making::End::Whole, 0, ""},
      {"refused part-way", Making::End::Refused, 1, "Raportti ei onnistu.\n"},
      {"never finished", Making::End::Unfinished, 1, "Tulostiedostoa ei voi kirjoittaa.\n"},
  };
  const struct Target {
    const char* name;
    const char* before;  // none for a file that is not there
    bool secondName;     // written in place, keeping its inode
  } targets[] = {
      {"a new file", nullptr, false},
      {"an existing file", "vanha tuloste", false},
      {"a file with two names", "vanha tuloste", true},
  };
  for (const Case& c : ends) {
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(t.name) + ", " + c.name);
      TemporaryFolder outputs;
      const std::string output = outputs.file("ulos.pdf");
      if (t.before != nullptr) outputs.write("ulos.pdf", t.before);
      if (t.secondName) {
        std::error_code linked;
        fs::create_hard_link(output, outputs.file("toinen.pdf"), linked);
        ASSERT_FALSE(linked) << linked.message();
      }
      Making making;
      making.end = c.end;
      messages.text();
      const std::string errorsBefore = errors.text();

      EXPECT_EQ(run(output, making), c.exitCode);
      EXPECT_EQ(errors.text().substr(errorsBefore.size()), c.error);
      const std::string after = c.exitCode == 0 ? making.expected() : (t.before ? t.before : "");
      if (c.exitCode != 0 && t.before == nullptr) {
        EXPECT_FALSE(fs::exists(output));
        EXPECT_TRUE(fs::is_empty(outputs.path())) << "no temporary file stays behind";
      } else {
        EXPECT_TRUE(TemporaryFolder::read(output) == after);
      }
      if (t.secondName) {
        EXPECT_TRUE(TemporaryFolder::read(outputs.file("toinen.pdf")) == after);
      }
    }
  }
}

// As when the output was made whole before it was written: the output's own refusal only once
// the making has not refused.
TEST_F(BatchOutputTest, TheMakingsRefusalComesBeforeAnOutputThatCannotBeWritten) {
  const struct Case {
    const char* name;
    Making::End end;
    const char* error;
  } cases[] = {
      {"the making refusing", Making::End::Refused, "Raportti ei onnistu.\n"},
      {"the making whole", Making::End::Whole, "Tulostiedostoa ei voi kirjoittaa.\n"},
  };
  for (const Case& c : cases) {
    Making making;
    making.end = c.end;
    const std::string errorsBefore = errors.text();
    EXPECT_EQ(run(folder.path().string(), making), 1) << c.name;
    EXPECT_EQ(errors.text().substr(errorsBefore.size()), c.error) << c.name;
  }
  EXPECT_EQ(fs::directory_iterator(folder.path())->path().filename(), "kirja.tvk");
}

// A write that fails under a making (a full disk) shows as the write's failure, not as the
// refusal the making then gives up with, as a print does when its device fails.
TEST(WriteStreamed, AFailedWriteIsToldAsTheWritesFailure) {
  int writes = 0;
  const Result<bool> written = writeStreamed(
      [&writes](const StreamedContent& content) {
        return content([&writes](std::string_view) { return ++writes < 3; });
      },
      [](const WriteBytes& write) -> Result<bool> {
        for (int i = 0; i < 10; ++i) {
          if (!write("sivu"))
            return Refusal{"Tulostus epäonnistui.", "Tilivakka", MessageIcon::Stop};
        }
        return true;
      });
  ASSERT_TRUE(written.ok());
  EXPECT_FALSE(written.value());
  EXPECT_EQ(writes, 3) << "the making stops at the first failed write";
}

// The standard error stream of this process redirected into a file, as "2>virheet" does.
class RedirectedErrors {
 public:
  explicit RedirectedErrors(const std::string& path) : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~RedirectedErrors() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  RedirectedErrors(const RedirectedErrors&) = delete;
  RedirectedErrors& operator=(const RedirectedErrors&) = delete;

 private:
  int saved_;
};

TEST(TakesCompanionFiles, OnlyARegularFileOfItsOwnNameHasAFolderBesideIt) {
  TILIVAKKA_UNIX_ONLY("a FIFO, /dev/stderr and /proc");
  TemporaryFolder folder;
  const std::string book = folder.write("kirja-2027.tvk", "");
  const std::string fifo = folder.file("putki");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(book, folder.file("linkki.tvk"));
  const RedirectedErrors errors(folder.file("virheet"));
  const struct {
    std::string output;
    bool takes;
  } cases[] = {
      {book, true},
      {folder.file("linkki.tvk"), true},
      {folder.file("puuttuu.tvk"), false},
      {"-", false},
      {"/dev/stderr", false},  // a regular file now, but no folder of books is beside that name
      {"/proc/self/fd/2", false},
      {folder.file("virheet"), false},  // the stream itself, by the file's own name
      {"/dev/null", false},
      {fifo, false},
      {folder.path().string(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(takesCompanionFiles(c.output), c.takes) << c.output;
  }
}

}  // namespace
}  // namespace tilivakka
