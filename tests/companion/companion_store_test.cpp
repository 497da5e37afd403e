/*
 * Checks how the companion database beside a book is named, opened, migrated and written.
 * openCompanion is given whatever stands at the path and answers with a status, a message where
 * the user has to know something, and a store where the contents can be used. The schema is a list
 * of numbered steps, and the tests pass short lists of their own to play an older, a newer or a
 * failing one. The last tests cover transactions, up to a process that ends in the middle of one.
 * A store is often reset before the file is looked at, so that what is seen is what a closed
 * database leaves behind.
 */
#include "companion/companion_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

// tm_year counts from 1900 and tm_mon from 0. Noon keeps the day the 4th even if the clock is
// shifted by an hour, and tm_isdst of -1 leaves it to mktime to find out whether summer time
// applies.
std::time_t fourthOfJanuary() {
  std::tm time{};
  time.tm_year = 2027 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 4;
  time.tm_hour = 12;
  time.tm_isdst = -1;
  return std::mktime(&time);
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a database file of the test's own making, outside the store.
void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the connection closed before the
  // assertion, which would leave the function on failure.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(result, SQLITE_OK) << message;
}

// A schema of two steps, the second one a test's own table.
constexpr std::array kTwoSteps{
    CompanionMigration{1,
                       "CREATE TABLE details(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
                       "NULL);"},
    CompanionMigration{2, "CREATE TABLE members(name TEXT NOT NULL);"},
};
// A view of the first element of kTwoSteps, not a copy. A file made with it stays at version 1,
// which is old when seen with both steps.
constexpr std::span<const CompanionMigration> kFirstStep(kTwoSteps.data(), 1);

// A companion at version 1 holding one detail.
std::string olderCompanion(const TemporaryFolder& folder) {
  const std::string path = folder.file("kassa.tilivakka");
  auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0, kFirstStep);
  EXPECT_EQ(opening.status, CompanionStatus::Created);
  EXPECT_TRUE(opening.store->transaction(
      [](CompanionStore& store) { return store.setDetail("vuosi.y-tunnus", "1234567-8"); }));
  return path;
}

bool hasTable(CompanionStore& store, const std::string& name) {
  // SQLite lists its tables in sqlite_schema, so a row found there is enough and the table itself
  // need not be read.
  auto statement = store.prepare("SELECT 1 FROM sqlite_schema WHERE name = ?1");
  statement.bind(1, name);
  return statement.step() == CompanionStatement::Step::Row;
}

TEST(CompanionNames, StandBesideTheBook) {
  // The ending .tvk is replaced whatever its case, and any other ending is kept with the new one
  // put after it. Just the file's own name counts: a folder called kirjat.tvk is left alone, and a
  // file named .tvk has no stem, so nothing is cut from it.
  const struct {
    const char* book;
    const char* companion;
  } cases[] = {
      {"/srv/kirjat/kassa.tvk", "/srv/kirjat/kassa.tilivakka"},
      {"KASSA.TVK", "KASSA.tilivakka"},
      {"kirja.dat", "kirja.dat.tilivakka"},
      {"/srv/kirjat.tvk/kassa", "/srv/kirjat.tvk/kassa.tilivakka"},
      {".tvk", ".tvk.tilivakka"},
  };
  for (const auto& c : cases) EXPECT_EQ(companionPathOf(c.book), c.companion) << c.book;

  std::tm date{};
  date.tm_year = 2027 - 1900;
  date.tm_mday = 4;
  EXPECT_EQ(setAsideNameOf("a/kassa.tilivakka", date), "a/kassa.tilivakka.rikki-2027-01-04");
  // The number is for a day on which the plain name is already taken.
  EXPECT_EQ(setAsideNameOf("a/kassa.tilivakka", date, 2), "a/kassa.tilivakka.rikki-2027-01-04-2");
}

// What stands at the companion's path before it is opened, and what the open makes of it.
struct OpeningCase {
  const char* name;
  // Puts something at the path, or leaves it free; it runs before the folder's entries are noted.
  std::function<void(const std::string& path)> prepare;
  CompanionAccess access;
  CompanionStatus status;
  bool setAside;  // the file that stood there is under the set-aside name afterwards
};

TEST(OpenCompanion, TakesWhatStandsBesideTheBookAsItShould) {
  const auto nothing = [](const std::string&) {};
  const auto emptyFile = [](const std::string& path) { writeFile(path, ""); };
  const auto foreignDatabase = [](const std::string& path) {
    runSql(path, "CREATE TABLE t(x); INSERT INTO t VALUES (1);");
  };
  const auto otherApplication = [](const std::string& path) {
    runSql(path, "PRAGMA application_id = 1234; CREATE TABLE t(x);");
  };
  // The header's sixteenth byte is a zero, which a string literal cannot pass to std::string this
  // way, so it is added by itself. The file looks like a database by its header and fails further
  // in.
  const auto notADatabase = [](const std::string& path) {
    writeFile(path, std::string("SQLite format 3") + '\0' + std::string(4000, 'x'));
  };
  const auto text = [](const std::string& path) { writeFile(path, "1910\tOsuuspankki\n"); };
  // Made by the store itself and then given a higher version, so the version number is what sets
  // it apart from a current one.
  const auto newer = [](const std::string& path) {
    ASSERT_TRUE(openCompanion(path, CompanionAccess::ReadWrite, 0).store);
    runSql(path, "PRAGMA user_version = 999;");
  };
  // The rows that use it are left out on Windows.
  [[maybe_unused]] const auto fifo = [](const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  };
  const auto folder = [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); };
  const auto rw = CompanionAccess::ReadWrite;
  const auto ro = CompanionAccess::ReadOnly;
  using S = CompanionStatus;
  // Opening to write moves a foreign file out of the way and makes a new companion, while opening
  // to read refuses it and leaves it where it is. A FIFO or a folder is refused, not moved. The
  // FIFO rows also show that the open does not wait for a writer, as a plain open for reading
  // would.
  const OpeningCase cases[] = {
      {"none, to write", nothing, rw, S::Created, false},
      {"none, to read", nothing, ro, S::Missing, false},
      {"an empty file", emptyFile, rw, S::Created, false},
      {"another program's database", foreignDatabase, rw, S::SetAside, true},
      {"another application id", otherApplication, rw, S::SetAside, true},
      {"SQLite's header over garbage", notADatabase, rw, S::SetAside, true},
      {"a text file", text, rw, S::SetAside, true},
      {"another program's database, to read", foreignDatabase, ro, S::Refused, false},
      {"a newer version", newer, rw, S::Newer, false},
#ifndef _WIN32
      {"a FIFO", fifo, rw, S::Refused, false},
      {"a FIFO, to read", fifo, ro, S::Refused, false},
#endif
      {"a folder", folder, rw, S::Refused, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder temporary;
    const std::string path = temporary.file("kassa.tilivakka");
    c.prepare(path);
    // The inode is kept to recognise the same file under another name later.
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    const std::vector<std::string> entriesBefore = temporary.entries();

    auto opening = openCompanion(path, c.access, fourthOfJanuary());
    EXPECT_EQ(opening.status, c.status);
    const bool usable = c.status == S::Created || c.status == S::SetAside || c.status == S::Opened;
    // A newer companion still comes with a store, but one for reading, so it is not counted as
    // usable here.
    EXPECT_EQ(opening.store.has_value(), usable || c.status == S::Newer);
    // A file that is created or simply missing needs no word to the user; the other outcomes in
    // the table do.
    EXPECT_EQ(opening.message.has_value(),
              c.status == S::Refused || c.status == S::Newer || c.status == S::SetAside);
    if (c.setAside) {
      const std::string aside = temporary.file("kassa.tilivakka.rikki-2027-01-04");
      EXPECT_EQ(opening.setAsidePath, aside);
      struct stat after {};
      ASSERT_EQ(::lstat(aside.c_str(), &after), 0);
      // The same inode means the file was renamed, not copied, so its contents and attributes stay
      // as they were.
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_NE(opening.message->text.find("rikki-2027-01-04"), std::string::npos);
    } else if (existed && !usable) {
      // When a file is left in place, nothing new may appear beside it either, such as a journal
      // or a half-made companion.
      EXPECT_EQ(temporary.entries(), entriesBefore);
    }
    if (usable) {
      EXPECT_FALSE(opening.store->readOnly());
      EXPECT_EQ(opening.store->version(), companionSchema().back().version);
      EXPECT_TRUE(hasTable(*opening.store, "change_log"));
    }
  }
}

TEST(OpenCompanion, MigratesAnOlderOneForwardKeepingItsValues) {
  TemporaryFolder folder;
  const std::string path = olderCompanion(folder);

  auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0, kTwoSteps);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  EXPECT_EQ(opening.store->version(), 2);
  EXPECT_TRUE(hasTable(*opening.store, "members"));
  EXPECT_EQ(opening.store->detail("vuosi.y-tunnus"), "1234567-8");
  // Closed first, so the version read below comes from the file and not from this connection.
  opening.store.reset();
  EXPECT_EQ(openCompanion(path, CompanionAccess::ReadOnly, 0, kTwoSteps).store->version(), 2);
}

// The reader sees the schema of both steps, with the table members in place, although the file
// stays at version 1 byte for byte. Code that reads therefore needs no branch for older files. A
// transaction is refused even when its function reports success.
TEST(OpenCompanion, ReadsAnOlderOneWithoutChangingItsFile) {
  TemporaryFolder folder;
  const std::string path = olderCompanion(folder);
  const std::string bytes = TemporaryFolder::read(path);

  auto opening = openCompanion(path, CompanionAccess::ReadOnly, 0, kTwoSteps);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  EXPECT_TRUE(opening.store->readOnly());
  EXPECT_TRUE(hasTable(*opening.store, "members"));
  EXPECT_EQ(opening.store->detail("vuosi.y-tunnus"), "1234567-8");
  EXPECT_FALSE(opening.store->transaction([](CompanionStore&) { return true; }));
  opening.store.reset();
  EXPECT_EQ(TemporaryFolder::read(path), bytes);
}

TEST(OpenCompanion, LeavesAnOlderOneAsItWasWhenAStepFails) {
  TemporaryFolder folder;
  const std::string path = olderCompanion(folder);
  // The step's first statement is valid and its second is not, so the table members must be taken
  // back when the step fails.
  const std::array failing{
      kTwoSteps[0],
      CompanionMigration{2, "CREATE TABLE members(name TEXT); CREATE TABLE broken(;"},
  };

  auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0, failing);
  EXPECT_EQ(opening.status, CompanionStatus::Refused);
  EXPECT_FALSE(opening.store);
  ASSERT_TRUE(opening.message);
  // Opening with the first step alone also proves the version: had the file been left at 2, the
  // status would be Newer, not Opened.
  opening = openCompanion(path, CompanionAccess::ReadWrite, 0, kFirstStep);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  EXPECT_FALSE(hasTable(*opening.store, "members"));
  EXPECT_EQ(opening.store->detail("vuosi.y-tunnus"), "1234567-8");
}

TEST(OpenCompanion, ReadsANewerOneButNeverWritesIt) {
  TemporaryFolder folder;
  const std::string path = olderCompanion(folder);
  // Version 3 is beyond the two steps passed below, so the file counts as written by a later
  // program.
  runSql(path, "PRAGMA user_version = 3;");
  const std::string bytes = TemporaryFolder::read(path);

  auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0, kTwoSteps);
  ASSERT_EQ(opening.status, CompanionStatus::Newer);
  EXPECT_TRUE(opening.store->readOnly());
  EXPECT_EQ(opening.store->detail("vuosi.y-tunnus"), "1234567-8");
  EXPECT_FALSE(opening.store->transaction(
      [](CompanionStore& store) { return store.setDetail("vuosi.y-tunnus", "muutettu"); }));
  // Closing comes before the comparison because a database may still write to its file as it
  // closes.
  opening.store.reset();
  EXPECT_EQ(TemporaryFolder::read(path), bytes);
}

TEST(OpenCompanion, SetsAsideUnderANameNotTakenYet) {
  TemporaryFolder folder;
  const std::string path = folder.write("kassa.tilivakka", "ei tietokanta");
  // An earlier file already has the day's name. It must not be overwritten, so the next one gets
  // -2 at the end, and both texts can still be found.
  folder.write("kassa.tilivakka.rikki-2027-01-04", "eilinen");

  auto opening = openCompanion(path, CompanionAccess::ReadWrite, fourthOfJanuary());
  ASSERT_EQ(opening.status, CompanionStatus::SetAside);
  opening.store.reset();
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"kassa.tilivakka", "kassa.tilivakka.rikki-2027-01-04",
                                      "kassa.tilivakka.rikki-2027-01-04-2"}));
  EXPECT_EQ(TemporaryFolder::read(folder.file("kassa.tilivakka.rikki-2027-01-04-2")),
            "ei tietokanta");
}

TEST(CompanionTransaction, CommitsAllOrNothingAndLeavesNoFileBeside) {
  TemporaryFolder folder;
  const std::string path = folder.file("kassa.tilivakka");
  {
    auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
    CompanionStore& store = *opening.store;
    // Setting a key again replaces its value, so a ends as 3.
    ASSERT_TRUE(store.transaction([](CompanionStore& s) {
      return s.setDetail("a", "1") && s.setDetail("b", "2") && s.setDetail("a", "3");
    }));
    // Checked while the store is still open: no journal stays behind once the commit is done.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kassa.tilivakka"});
    // Both changes succeed, but the function returns false, and that alone rolls them back. In the
    // next transaction the false comes from a failing statement. Either way c must not be there
    // afterwards and a must still be 3.
    EXPECT_FALSE(store.transaction(
        [](CompanionStore& s) { return s.setDetail("c", "4") && s.removeDetail("a") && false; }));
    EXPECT_FALSE(store.transaction([](CompanionStore& s) {
      return s.setDetail("c", "4") && s.execute("INSERT INTO no_such_table VALUES (1)");
    }));
  }
  auto opening = openCompanion(path, CompanionAccess::ReadOnly, 0);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  EXPECT_EQ(opening.store->details(), (std::map<std::string, std::string>{{"a", "3"}, {"b", "2"}}));
}

// A child killed in the middle: fork is Unix only.
#ifndef _WIN32
TEST(CompanionTransaction, AKillInTheMiddleLeavesTheLastCommittedOne) {
  TemporaryFolder folder;
  const std::string path = folder.file("kassa.tilivakka");
  // The opening is a temporary and is closed at the end of this statement. That matters for the
  // fork below, since an SQLite connection must not be carried over into a child process.
  ASSERT_TRUE(openCompanion(path, CompanionAccess::ReadWrite, 0)
                  .store->transaction(
                      [](CompanionStore& store) { return store.setDetail("a", "tallessa"); }));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens a connection of its own. It makes no test assertions, and the parent learns
    // how it went from the exit code.
    auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
    // A small cache, so that changed pages reach the file before the end, and then the kill.
    opening.store->execute("PRAGMA cache_size = 4");
    (void)opening.store->transaction([](CompanionStore& store) {
      // About a megabyte of values against a cache of four pages, so SQLite has to write changed
      // pages to the file before the commit.
      for (int i = 0; i < 2000; ++i) store.setDetail(std::to_string(i), std::string(500, 'x'));
      // The committed value is overwritten as well, so a lost rollback would show as kesken. _exit
      // then ends the process without running destructors, which leaves the transaction open and
      // its journal on the disk.
      store.setDetail("a", "kesken");
      ::_exit(0);
      // Not reached; it gives the function its bool result.
      return true;
    });
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Code 0 comes from inside the transaction, so the child did reach the middle of it; code 1
  // would mean it got past the call.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The journal left beside the file holds the old pages that the recovery needs.
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"kassa.tilivakka", "kassa.tilivakka-journal"}));

  // On this opening SQLite finds the journal and puts the old pages back, so the single committed
  // detail is there and none of the 2000 others. The journal is gone once the store is closed.
  auto opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  EXPECT_EQ(opening.store->details(), (std::map<std::string, std::string>{{"a", "tallessa"}}));
  opening.store.reset();
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kassa.tilivakka"});
}
#endif

}  // namespace
}  // namespace tilivakka
