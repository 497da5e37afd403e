/*
 * Exercises the copy kept of a book file when a save replaces it: its name, its folder and how
 * many copies stay. The fixture gives each test its own temporary folder and a backup path inside
 * it. Save times are built from local time, so the expected names hold in whatever time zone the
 * tests run.
 */
#include "file/backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

std::tm at(int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 22;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

std::time_t localSeconds(int hour, int minute, int second) {
  std::tm time = at(hour, minute, second);
  // at() leaves this flag 0, which means no daylight saving; -1 makes mktime work it out from the
  // local zone's rules.
  time.tm_isdst = -1;
  return std::mktime(&time);
}

TEST(BackupName, IsTheBooksNameWithTheTimeOfTheSave) {
  // Only a .tvk ending is cut off, in capitals or not. A name that is nothing but ".tvk" stays
  // whole, and the number within the second shows from 2 on.
  const struct {
    const char* book;
    int sameSecond;
    const char* name;
  } cases[] = {
      {"/srv/kirjat/kassa.tvk", 1, "kassa-2026-12-22-193005.tvk"},
      {"KASSA.TVK", 1, "KASSA-2026-12-22-193005.tvk"},
      {"kassa.tvk", 2, "kassa-2026-12-22-193005-2.tvk"},
      {"kirja.dat", 1, "kirja.dat-2026-12-22-193005.tvk"},
      {".tvk", 1, ".tvk-2026-12-22-193005.tvk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(backupName(c.book, at(19, 30, 5), c.sameSecond), c.name) << c.book;
  }
}

class KeepBackup : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  std::string backups = folder.file("tila/varmuuskopiot");
};

TEST_F(KeepBackup, CopiesTheFileASaveReplacesIntoAPrivateFolder) {
  const std::string book = folder.write("kassa.tvk", "vanha sisältö");
  ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, 5)));
  EXPECT_EQ(TemporaryFolder::read(backups + "/kassa-2026-12-22-193005.tvk"), "vanha sisältö");
  struct stat info {};
  ASSERT_EQ(::stat(backups.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(TemporaryFolder::read(book), "vanha sisältö");
}

TEST_F(KeepBackup, ANewNameHasNothingToKeep) {
  EXPECT_TRUE(keepBackupOf(folder.file("uusi.tvk"), backups, localSeconds(19, 30, 5)));
  EXPECT_FALSE(std::filesystem::exists(backups));
}

TEST_F(KeepBackup, KeepsTheTenNewestOfEachBookAndEverySaveInOneSecond) {
  const std::string book = folder.write("kassa.tvk", "");
  // Its name also begins with "kassa-", so matching by that prefix alone would count its backup
  // among those of kassa.tvk.
  const std::string other = folder.write("kassa-vanha.tvk", "toinen kirja");
  ASSERT_TRUE(keepBackupOf(other, backups, localSeconds(8, 0, 0)));
  // Twelve saves: the last three within one second.
  for (int save = 1; save <= 12; ++save) {
    folder.write("kassa.tvk", "versio " + std::to_string(save));
    ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, std::min(save, 10))));
  }
  // Saves 1 to 9 get their own seconds and saves 10 to 12 share 19:30:10. Ten of the twelve stay,
  // so 193001 and 193002 go and 193003 is the oldest.
  const std::vector<std::string> kept = backupsOf(book, backups);
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front(), "kassa-2026-12-22-193003.tvk");
  EXPECT_EQ(kept.back(), "kassa-2026-12-22-193010-3.tvk");
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + kept.back()), "versio 12");
  EXPECT_EQ(TemporaryFolder::read(backups + "/kassa-2026-12-22-193010-2.tvk"), "versio 11");
  EXPECT_EQ(backupsOf(other, backups),
            std::vector<std::string>{"kassa-vanha-2026-12-22-080000.tvk"});
}

TEST_F(KeepBackup, AFolderThatCannotBeMadeFailsAndLeavesTheBook) {
  const std::string book = folder.write("kassa.tvk", "sisältö");
  // A plain file cannot hold a folder, so creating one beneath it fails.
  const std::string blocked = folder.write("tiedosto", "");
  EXPECT_FALSE(keepBackupOf(book, blocked + "/varmuuskopiot", localSeconds(19, 30, 5)));
  EXPECT_EQ(TemporaryFolder::read(book), "sisältö");
}

}  // namespace
}  // namespace tilivakka
