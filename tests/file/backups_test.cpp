/*
 * Tests how a book's earlier contents are kept as dated copies in a backup folder. A key made of
 * the book's name and eight hex digits ties the copies to their book; the time of the save, and a
 * number for repeats within one second, complete the name. The pure naming functions are checked
 * first, then the rules for the folder's permissions, and last keepBackupOf against real files.
 * Those last tests share a fixture with a temporary folder and a backup path that does not exist
 * until a save or the test makes it. Each save is given its time explicitly, so the expected names
 * are fixed.
 */
#include "file/backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/other_user.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

// The fields follow std::tm: years count from 1900 and months from 0, so 11 is December and the
// date is 2026-12-22.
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
  // -1 lets mktime work out whether summer time applies. The result is local time, so the names
  // made from it show the same hour in whatever zone the test runs.
  time.tm_isdst = -1;
  return std::mktime(&time);
}

// The extension is dropped whatever its case and written back as .tvk. Another extension stays in
// the stem, as in kirja.dat, and so does a name that is nothing but .tvk. The first save in a
// second gets no number, the second gets -2.
TEST(BackupName, IsTheBooksNameAndPathWithTheTimeOfTheSave) {
  const struct {
    const char* book;
    int sameSecond;
    const char* stem;
    const char* time;
  } cases[] = {
      {"/srv/kirjat/kassa.tvk", 1, "kassa", "2026-12-22-193005.tvk"},
      {"/srv/KASSA.TVK", 1, "KASSA", "2026-12-22-193005.tvk"},
      {"/srv/kassa.tvk", 2, "kassa", "2026-12-22-193005-2.tvk"},
      {"/srv/kirja.dat", 1, "kirja.dat", "2026-12-22-193005.tvk"},
      {"/srv/.tvk", 1, ".tvk", "2026-12-22-193005.tvk"},
  };
  for (const auto& c : cases) {
    const std::string name = backupName(c.book, at(19, 30, 5), c.sameSecond);
    const std::string key = backupKeyOf(c.book);
    EXPECT_EQ(name, key + "-" + c.time) << c.book;
    // The 9 is a hyphen and eight hex digits. This must stop the test on failure, since key.size()
    // - 8 below would wrap round for a shorter key.
    ASSERT_EQ(key.size(), std::string(c.stem).size() + 9) << c.book;
    EXPECT_EQ(key.substr(0, key.size() - 8), std::string(c.stem) + "-") << c.book;
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef", key.size() - 8), std::string::npos)
        << c.book;
  }
}

TEST(BackupName, TellsBooksOfOneNameInDifferentFoldersApartButNotTwoNamesOfOneFile) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  TemporaryFolder folder;
  std::filesystem::create_directory(folder.file("toinen"));
  const std::string book = folder.write("kassa.tvk", "");
  std::filesystem::create_symlink(book, folder.file("linkki.tvk"));
  // The book in toinen is never created, so a key must also be obtainable for a path with no file
  // behind it.
  EXPECT_NE(backupKeyOf(book), backupKeyOf(folder.file("toinen/kassa.tvk")));
  EXPECT_EQ(backupKeyOf(book), backupKeyOf(folder.file("toinen/../kassa.tvk")));
  // A link keeps the versions of the file it names, under the link's own name.
  const auto hashOf = [](const std::string& key) { return key.substr(key.size() - 8); };
  EXPECT_EQ(hashOf(backupKeyOf(folder.file("linkki.tvk"))), hashOf(backupKeyOf(book)));
}

// Reading by others is tolerated but reported as a state of its own; writing by group or others
// makes the folder unusable, and the sticky bit of 01777 does not change that. A link is refused
// even when its target is private.
TEST(PrivateFolder, IsUsableOnlyWhenItIsTheUsersAndNobodyElseMayAddFiles) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<void(const std::string& folder, const TemporaryFolder& base)> make;
    PrivateFolder state;
  };
  const auto withMode = [](mode_t mode) {
    return [mode](const std::string& folder, const TemporaryFolder&) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
      // mkdir's mode is cut by the umask: under 022, 0770 would become 0750 and test another row.
      // chmod sets the exact bits.
      ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    };
  };
  const std::vector<Case> cases = {
      {"missing, made here", false, [](const std::string&, const TemporaryFolder&) {},
       PrivateFolder::Private},
      {"0700", false, withMode(0700), PrivateFolder::Private},
      {"0755", false, withMode(0755), PrivateFolder::ReadableByOthers},
      {"0750", false, withMode(0750), PrivateFolder::ReadableByOthers},
      {"0770", false, withMode(0770), PrivateFolder::Unusable},
      {"01777", false, withMode(01777), PrivateFolder::Unusable},
      {"a link to a private folder", false,
       [](const std::string& folder, const TemporaryFolder& base) {
         ASSERT_EQ(::mkdir(base.file("muualla").c_str(), 0700), 0);
         std::filesystem::create_symlink(base.file("muualla"), folder);
       },
       PrivateFolder::Unusable},
      {"a file", false,
       [](const std::string& folder, const TemporaryFolder&) { std::ofstream(folder).put('x'); },
       PrivateFolder::Unusable},
      {"another user's", true,
       [&withMode](const std::string& folder, const TemporaryFolder& base) {
         withMode(0700)(folder, base);
         // A group of -1 leaves the group as it is. Giving a folder away takes root, hence
         // needsRoot.
         ASSERT_EQ(::chown(folder.c_str(), testing::otherUser().user, static_cast<gid_t>(-1)), 0);
       },
       PrivateFolder::Unusable},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && ::geteuid() != 0) continue;
    TemporaryFolder base;
    const std::string folder = base.file("tila");
    row.make(folder, base);
    EXPECT_EQ(makePrivateFolder(folder), row.state);
    // Asking again without making must agree; for the missing folder this shows that it now exists
    // and is private.
    EXPECT_EQ(privateFolderState(folder), row.state);
  }
}

class KeepBackup : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  // Built from folder, which must therefore be declared first. Neither tila nor the folder in it
  // exists at the start, so a save has to make both.
  std::string backups = folder.file("tila/varmuuskopiot");
};

TEST_F(KeepBackup, CopiesTheFileASaveReplacesIntoAPrivateFolder) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  const std::string book = folder.write("kassa.tvk", "vanha sisältö");
  ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, 5)));
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + backupKeyOf(book) + "-2026-12-22-193005.tvk"),
            "vanha sisältö");
  struct stat info {};
  ASSERT_EQ(::stat(backups.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(TemporaryFolder::read(book), "vanha sisältö");
}

// A first save under a new name replaces no file, so it counts as success and does not even create
// the backup folder.
TEST_F(KeepBackup, ANewNameHasNothingToKeep) {
  EXPECT_TRUE(keepBackupOf(folder.file("uusi.tvk"), backups, localSeconds(19, 30, 5)));
  EXPECT_FALSE(std::filesystem::exists(backups));
}

TEST_F(KeepBackup, KeepsTheTenNewestOfEachBookAndEverySaveInOneSecond) {
  const std::string book = folder.write("kassa.tvk", "");
  // This name also begins with "kassa-", and its copy is the oldest of all. If copies were matched
  // by the stem alone, it would be counted with kassa's and dropped first.
  const std::string other = folder.write("kassa-vanha.tvk", "toinen kirja");
  ASSERT_TRUE(keepBackupOf(other, backups, localSeconds(8, 0, 0)));
  // Twelve saves: the last three within one second.
  for (int save = 1; save <= 12; ++save) {
    folder.write("kassa.tvk", "versio " + std::to_string(save));
    // Saves 10, 11 and 12 all fall on second 10 and end in 193010, 193010-2 and 193010-3. Twelve
    // copies less the two oldest leave 193003 as the first.
    ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, std::min(save, 10))));
  }
  const std::vector<std::string> kept = backupsOf(book, backups);
  const std::string key = backupKeyOf(book);
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front(), key + "-2026-12-22-193003.tvk");
  // Plain text order would not do here: a hyphen sorts before a full stop, which would put
  // 193010-3.tvk ahead of 193010.tvk.
  EXPECT_EQ(kept.back(), key + "-2026-12-22-193010-3.tvk");
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + kept.back()), "versio 12");
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + key + "-2026-12-22-193010-2.tvk"), "versio 11");
  EXPECT_EQ(backupsOf(other, backups),
            std::vector<std::string>{backupKeyOf(other) + "-2026-12-22-080000.tvk"});
}

// The numbers pass 9 here, so they must be ordered as numbers, -10 after -9. The names freed by
// removing the oldest copies must not be taken again either, or a new save would look like the
// oldest.
TEST_F(KeepBackup, TwelveSavesInOneSecondKeepTheTenLast) {
  const std::string book = folder.write("kassa.tvk", "");
  for (int save = 1; save <= 12; ++save) {
    folder.write("kassa.tvk", "versio " + std::to_string(save));
    ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, 5)));
  }
  const std::vector<std::string> kept = backupsOf(book, backups);
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + kept.front()), "versio 3");
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + kept.back()), "versio 12");
}

TEST_F(KeepBackup, BooksOfOneNameInTwoFoldersKeepTenEachOfTheirOwn) {
  std::filesystem::create_directories(folder.file("a"));
  std::filesystem::create_directories(folder.file("b"));
  const std::string first = folder.write("a/kassa.tvk", "");
  const std::string second = folder.write("b/kassa.tvk", "b:n kirja");
  // Older than every save of the other book, so this copy would be the first to go if the two
  // shared one limit of ten.
  ASSERT_TRUE(keepBackupOf(second, backups, localSeconds(8, 0, 0)));
  for (int save = 1; save <= 11; ++save) {
    folder.write("a/kassa.tvk", "versio " + std::to_string(save));
    ASSERT_TRUE(keepBackupOf(first, backups, localSeconds(19, 30, save)));
  }
  EXPECT_EQ(backupsOf(first, backups).size(), 10u);
  const std::vector<std::string> ofSecond = backupsOf(second, backups);
  ASSERT_EQ(ofSecond.size(), 1u);
  EXPECT_EQ(TemporaryFolder::read(backups + "/" + ofSecond[0]), "b:n kirja");
}

TEST_F(KeepBackup, ACopyIsNeverOpenToMoreThanTheBookAndAnOpenFolderIsSeen) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  const struct {
    mode_t book;
    // Group and others get what the book gives them. The owner can always write the copy, so 0400
    // becomes 0600.
    mode_t copy;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {0400, 0600}};
  // The folder exists already, open to everyone's reading: the copy's own mode must hold.
  ASSERT_TRUE(std::filesystem::create_directories(backups));
  ASSERT_EQ(::chmod(backups.c_str(), 0755), 0);
  // Fixes the umask so that the expected modes do not depend on the environment; 022 takes nothing
  // from 0640 or 0644.
  const mode_t mask = ::umask(022);
  int second = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book);
    const std::string book = folder.write("kassa.tvk", "sisältö");
    ASSERT_EQ(::chmod(book.c_str(), c.book), 0);
    // A new second for each row makes its copy the newest, which is the one back() picks below.
    ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, ++second)));
    struct stat info {};
    ASSERT_EQ(::stat((backups + "/" + backupsOf(book, backups).back()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.copy);
    ASSERT_EQ(::chmod(book.c_str(), 0600), 0);
  }
  ::umask(mask);
  // Saving into a folder that others can read succeeds but does not tighten its mode, so the state
  // can still be reported.
  EXPECT_EQ(privateFolderState(backups), PrivateFolder::ReadableByOthers);
}

TEST_F(KeepBackup, WhatAKilledBackupLeftIsRemovedAndNeverCountsAsOne) {
  const std::string book = folder.write("kassa.tvk", "sisältö");
  ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, 1)));
  const std::string key = backupKeyOf(book);
  // As a kill during the write of a copy leaves it: older than this run, our own.
  const std::string left = backups + "/." + key + "-2026-12-22-193002.tvk.tilivakka-a1B2c3";
  // Same form and age but another book's key: a save clears up only after its own book.
  const std::string othersBook = backups + "/.muu-12345678-2026-12-22-193002.tvk.tilivakka-a1B2c3";
  for (const std::string& path : {left, othersBook}) {
    std::ofstream(path) << "puoliksi";
    const std::filesystem::file_time_type past =
        std::filesystem::last_write_time(path) - std::chrono::hours(1);
    std::filesystem::last_write_time(path, past);
  }
  ASSERT_TRUE(keepBackupOf(book, backups, localSeconds(19, 30, 3)));
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(othersBook));
  // The saves at seconds 1 and 3; the leftover bears second 2 and is not among them.
  EXPECT_EQ(backupsOf(book, backups).size(), 2u);
}

TEST_F(KeepBackup, AFolderThatCannotBeMadeFailsAndLeavesTheBook) {
  const std::string book = folder.write("kassa.tvk", "sisältö");
  // A plain file stands where a parent folder is needed. This fails for root too, which a test by
  // permissions would not.
  const std::string blocked = folder.write("tiedosto", "");
  EXPECT_FALSE(keepBackupOf(book, blocked + "/varmuuskopiot", localSeconds(19, 30, 5)));
  EXPECT_EQ(TemporaryFolder::read(book), "sisältö");
}

}  // namespace
}  // namespace tilivakka
