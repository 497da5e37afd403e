#include "file/utf8_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file/atomic_file.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

// Letters outside every single ANSI code page together, and one outside UTF-16's first plane.
constexpr const char* kNames[] = {
    "kirja.tvk", "Yhdistys äö.tvk", "Tositteet ÅÄÖ €", "Šakki ja Łódź.tvk", "nuotti 𝄞.pdf",
};

TEST(Utf8Path, NamesOutsideTheCodePageComeBackAsTheyWent) {
  for (const std::string name : kNames) {
    EXPECT_EQ(utf8OfPath(pathOfUtf8(name)), name) << name;
    const std::string path = "Tositteet ö/" + name;
    EXPECT_EQ(genericUtf8OfPath(pathOfUtf8(path)), path) << name;
    EXPECT_EQ(utf8OfPath(pathOfUtf8(path).filename()), name) << name;
    EXPECT_EQ(utf8OfPath(pathOfUtf8(path).parent_path()), "Tositteet ö") << name;
    // Joined with the system's separator, given back with "/" in the generic form.
    EXPECT_EQ(genericUtf8OfPath(pathOfUtf8("Tositteet ö") / pathOfUtf8(name)), path) << name;
  }
}

TEST(Utf8Path, StemAndExtensionOfAFinnishName) {
  const std::filesystem::path book = pathOfUtf8("Kirjat ä/Yhdistys äö.tvk");
  EXPECT_EQ(utf8OfPath(book.stem()), "Yhdistys äö");
  EXPECT_EQ(utf8OfPath(book.extension()), ".tvk");
  EXPECT_EQ(genericUtf8OfPath(std::filesystem::path(book).replace_extension(".saannot")),
            "Kirjat ä/Yhdistys äö.saannot");
}

// The helper and the file layer name the same file: one written through the reader's calls is
// listed under its own name, and one made by std::filesystem is read back.
TEST(Utf8Path, AgreesWithTheFileLayerOnTheDisk) {
  const testing::TemporaryFolder folder;
  const std::string root = utf8OfPath(folder.path());
  for (const std::string name : kNames) {
    const std::string subfolder = root + "/Tositteet ö";
    std::filesystem::create_directories(pathOfUtf8(subfolder));
    ASSERT_TRUE(std::filesystem::is_directory(pathOfUtf8(subfolder))) << name;
    ASSERT_TRUE(replaceFileAtomically(subfolder + "/" + name, name)) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(pathOfUtf8(subfolder) / pathOfUtf8(name))) << name;
  }
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(pathOfUtf8(root + "/Tositteet ö"))) {
    listed.push_back(utf8OfPath(entry.path().filename()));
    FileBytes bytes;
    ASSERT_TRUE(readWholeFile(utf8OfPath(entry.path()), bytes, 1024)) << listed.back();
    EXPECT_EQ(bytes.view(), listed.back());
  }
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected(std::begin(kNames), std::end(kNames));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST(Utf8Path, BytesThatAreNotUtf8NeverThrow) {
  const std::string stray = "kirja \xe4.tvk";  // "ä" as Windows-1252
#ifdef _WIN32
  // No file of the system's has such a name.
  EXPECT_TRUE(pathOfUtf8(stray).empty());
#else
  // A Linux name is bytes: the same file as before.
  EXPECT_EQ(utf8OfPath(pathOfUtf8(stray)), stray);
#endif
}

}  // namespace
}  // namespace tilivakka
