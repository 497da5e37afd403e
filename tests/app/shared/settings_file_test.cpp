/*
 * Checks SettingsFile against real files in a TemporaryFolder. The tests feed it INI text, read
 * numbers and texts back through it, and compare the raw bytes after a write, so both the parsed
 * values and the untouched lines are held in place. The later tests turn to what stands at the
 * path: a missing folder, a symbolic link, or something that must be neither read nor written.
 */
#include "app/shared/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

TEST(SettingsFile, MissingFileSectionOrKeyGivesTheFallback) {
  TemporaryFolder folder;
  EXPECT_EQ(SettingsFile(folder.file("KOLMU.INI")).readInt("Tilivakka", "X", 75), 75);
  const SettingsFile settings(folder.write("KOLMU.INI", "[Muu]\nX=5\n[Tilivakka]\nY=abc\n"));
  EXPECT_EQ(settings.readInt("Tilivakka", "X", 75), 75);
  // The key is there, but "abc" is no number, so readInt gives the fallback just as for a missing
  // key.
  EXPECT_EQ(settings.readInt("Tilivakka", "Y", 75), 75);
}

TEST(SettingsFile, WritesKeysIntoTheirSectionAndKeepsTheRest) {
  TemporaryFolder folder;
  // The section is spelled in lower case and ends in an empty line: a write to "Tilivakka" must
  // find it rather than add a second section.
  const std::string path =
      folder.write("KOLMU.INI", "; omat asetukset\n[Muu]\nX=5\n\n[tilivakka]\nX=1\n\n");
  const SettingsFile settings(path);
  ASSERT_TRUE(settings.write("Tilivakka", "X", "120"));
  ASSERT_TRUE(settings.write("Tilivakka", "Y", "-40"));
  // X changes in place, while the new Y goes after the last key and before the empty line. The
  // comment, the other section and the header's own spelling stay byte for byte.
  EXPECT_EQ(TemporaryFolder::read(path),
            "; omat asetukset\n[Muu]\nX=5\n\n[tilivakka]\nX=120\nY=-40\n\n");
  EXPECT_EQ(settings.readInt("Tilivakka", "X", 75), 120);
  EXPECT_EQ(settings.readInt("TILIVAKKA", "y", 75), -40);
  EXPECT_EQ(settings.readInt("Muu", "X", 75), 5);
}

TEST(SettingsFile, ReadsATextAsItStandsOrTheFallback) {
  TemporaryFolder folder;
  EXPECT_EQ(SettingsFile(folder.file("KOLMU.INI")).readText("Vie", "Kansio", "-"), "-");
  // Blanks around the = and the carriage return are trimmed, but the blank inside "Raportit 2026"
  // belongs to the value.
  const SettingsFile settings(folder.write(
      "KOLMU.INI", "[Muu]\nKansio=/muu\n[vie]\nKANSIO =  /home/kassa/Raportit 2026 \r\nX=\n"));
  EXPECT_EQ(settings.readText("Vie", "Kansio", "-"), "/home/kassa/Raportit 2026");
  EXPECT_EQ(settings.readText("Vie", "X", "-"), "") << "an empty value is a value";
  EXPECT_EQ(settings.readText("Vie", "Y", "-"), "-");
  ASSERT_TRUE(settings.write("Vie", "Kansio", "/srv/ä=ö"));
  EXPECT_EQ(settings.readText("Vie", "Kansio", "-"), "/srv/ä=ö") << "the first = splits";
  // The same key in another section must survive the write to [vie].
  EXPECT_EQ(settings.readText("Muu", "Kansio", "-"), "/muu");
}

TEST(SettingsFile, CreatesTheFileAndItsFolder) {
  TemporaryFolder folder;
  const std::string path = folder.file("config/KOLMU.INI");
  ASSERT_TRUE(SettingsFile(path).write("Tilivakka", "X", "10"));
  EXPECT_EQ(TemporaryFolder::read(path), "[Tilivakka]\nX=10\n");
}

TEST(SettingsFile, ASettingsFileThatIsALinkIsWrittenThroughIt) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.file("dotfiles"));
  const std::string real = folder.write("dotfiles/KOLMU.INI", "[Tilivakka]\nX=1\n");
  const std::string link = folder.file("KOLMU.INI");
  // The target is relative to the folder the link is in, not to the working directory.
  std::filesystem::create_symlink("dotfiles/KOLMU.INI", link);
  ASSERT_TRUE(SettingsFile(link).write("Tilivakka", "X", "10"));
  // Replacing the file by renaming a new one over the path would turn the link into a plain file
  // and leave the real one at X=1.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TemporaryFolder::read(real), "[Tilivakka]\nX=10\n");
}

// What may stand where the settings file should: each read at once as the defaults, and never
// replaced, since the sections the program does not know would be lost.
TEST(SettingsFile, AFileThatCannotBeReadGivesTheDefaultsAndIsNeverWritten) {
  TILIVAKKA_UNIX_ONLY("a FIFO and /dev/zero");
  TemporaryFolder folder;
  const struct Case {
    const char* name;
    std::function<std::string()> make;  // gives the path
  } cases[] = {
      {"a FIFO",
       [&] {
         const std::string path = folder.file("putki.ini");
         // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
         // careless read would hang the test.
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
       }},
      {"a device",
       [&] {
         const std::string path = folder.file("laite.ini");
         // Reading /dev/zero has no end, so a read until end of file would not return.
         std::filesystem::create_symlink("/dev/zero", path);
         return path;
       }},
      {"a folder",
       [&] {
         const std::string path = folder.file("kansio.ini");
         std::filesystem::create_directory(path);
         return path;
       }},
      {"a huge file",
       [&] {
         // Sparse: as large as it says, at no cost to the disk.
         const std::string path = folder.write("suuri.ini", "[Tilivakka]\nX=300\n");
         // One byte over the limit. The text at the front still says X=300, so getting 75 below
         // shows that the file was refused as a whole, not read in part.
         std::filesystem::resize_file(path, SettingsFile::kLargestBytes + 1);
         return path;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    // symlink_status does not follow links, so the device case compares the link itself and not
    // what it points to.
    const auto before = std::filesystem::symlink_status(path).type();
    const SettingsFile settings(path);
    EXPECT_TRUE(settings.unreadable());
    EXPECT_EQ(settings.readInt("Tilivakka", "X", 75), 75);
    EXPECT_EQ(settings.readText("Tilivakka", "X", "ei"), "ei");
    EXPECT_FALSE(settings.write("Tilivakka", "X", "120"));
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
  }
  // A rewritten huge file would still be a regular file and pass the type check in the loop; its
  // size shows that it was left alone.
  EXPECT_EQ(std::filesystem::file_size(folder.file("suuri.ini")), SettingsFile::kLargestBytes + 1);
  // A missing file is not an unreadable one: it gives the fallbacks too, but it may be created by
  // a write.
  EXPECT_FALSE(SettingsFile(folder.file("puuttuu.ini")).unreadable());
}

}  // namespace
}  // namespace tilivakka
