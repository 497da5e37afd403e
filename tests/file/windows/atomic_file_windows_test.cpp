// The writer, the reader and the questions about names on Windows, through the wide calls:
// a name with letters outside the ANSI code page reaches the file of that name.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "file/atomic_file.h"
#include "file/file_system.h"
#include "model/utf16.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

// generic_u8string gives UTF-8 with forward slashes whatever the ANSI code page is. Its char8_t
// units are copied one by one because std::u8string does not convert to std::string.
std::string folderOf(const TemporaryFolder& folder) {
  const std::u8string text = folder.path().generic_u8string();
  return std::string(text.begin(), text.end());
}

// On Windows wchar_t is a 16-bit unit, so the UTF-16 units are copied as they are, surrogate pairs
// included. value() needs valid UTF-8, so the broken name in the refusal test must not come
// through here.
std::wstring wide(const std::string& utf8) {
  const std::u16string text = utf8ToUtf16(utf8).value();
  return std::wstring(text.begin(), text.end());
}

// What the folder holds, as the system names it.
std::vector<std::wstring> wideNames(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  // Listing through the Win32 call itself keeps the check independent of namesInFolder: a name
  // converted wrongly on the way in is not converted back by the same mistake.
  const HANDLE search = FindFirstFileW((wide(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so the body runs before another one is
  // asked for.
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // The order of a directory search depends on the file system; sorted names can be compared with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads at most 1 MiB (1 << 20 bytes). A failed read yields a text that no test here writes, so it
// shows as a mismatch with the expected content.
std::string contentOf(const std::string& path) {
  FileBytes bytes;
  return readWholeFile(path, bytes, 1 << 20) ? std::string(bytes.view()) : "<unreadable>";
}

TEST(WindowsFiles, ANameOutsideTheAnsiCodePageReachesTheFileOfThatName) {
  // The last name holds U+1F4D2, four bytes in UTF-8 and the surrogate pair D83D DCD2 in UTF-16,
  // so it also tries a character that needs two wide units.
  const char* names[] = {"kassa ä.tvk", "Yhdistys ÅÄÖ € 2026.tvk", "kirja \xF0\x9F\x93\x92.tvk"};
  for (const char* name : names) {
    // A new folder for each name lets both listings expect exactly one entry, which also catches a
    // temporary file left behind.
    const TemporaryFolder folder;
    const std::string path = folderOf(folder) + "/" + name;
    ASSERT_TRUE(replaceFileAtomically(path, "uusi")) << name;
    EXPECT_EQ(wideNames(folderOf(folder)), std::vector<std::wstring>{wide(name)}) << name;
    EXPECT_EQ(namesInFolder(folderOf(folder)), std::vector<std::string>{name}) << name;
    EXPECT_EQ(contentOf(path), "uusi") << name;
    EXPECT_EQ(kindOfPath(path), PathKind::RegularFile) << name;
  }
}

TEST(WindowsFiles, AReplaceLeavesTheNewContentWholeAndNoTemporaryFile) {
  const TemporaryFolder folder;
  const std::string path = folderOf(folder) + "/kassa.tvk";
  // The long content goes first: had the second write only covered the start of the file, 99996
  // old bytes would still follow "uusi".
  ASSERT_TRUE(replaceFileAtomically(path, std::string(100000, 'v')));
  ASSERT_TRUE(replaceFileAtomically(path, "uusi"));
  EXPECT_EQ(contentOf(path), "uusi");
  EXPECT_EQ(wideNames(folderOf(folder)), std::vector<std::wstring>{L"kassa.tvk"});

  // A content that fails part-way leaves the old one, and nothing beside it.
  const bool written = replaceFileFromStream(
      path, [](const WriteBytes& write) { return write(std::string(200000, 'x')) && false; });
  // The callback returns false even when write accepted its 200000 bytes, so the refusal comes
  // after content has been handed over.
  EXPECT_FALSE(written);
  EXPECT_EQ(contentOf(path), "uusi");
  EXPECT_EQ(wideNames(folderOf(folder)), std::vector<std::wstring>{L"kassa.tvk"});
}

TEST(WindowsFiles, RefusedTargetsAreLeftAsTheyWere) {
  const TemporaryFolder folder;
  const std::string base = folderOf(folder);
  const std::string readOnly = base + "/lukittu.tvk";
  ASSERT_TRUE(replaceFileAtomically(readOnly, "vanha"));
  ASSERT_TRUE(SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(makeFolder(base + "/kansio"));
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"a read-only file", readOnly},
      {"a folder", base + "/kansio"},
      {"a missing folder", base + "/puuttuu/kassa.tvk"},
      {"a name that is not UTF-8", base + "/kassa\xE4.tvk"},
      {"the null device unasked", "NUL"},
  };
  for (const Case& c : cases) EXPECT_FALSE(replaceFileAtomically(c.path, "uusi")) << c.name;
  EXPECT_EQ(contentOf(readOnly), "vanha");
  // This has to be asked while the attribute is set. It is cleared next because DeleteFileW
  // refuses a read-only file.
  EXPECT_FALSE(mayWrite(readOnly));
  SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::vector<std::wstring> left{L"kansio", L"lukittu.tvk"};
  // The exact list also shows that the missing folder "puuttuu" was not created along the way.
  EXPECT_EQ(wideNames(base), left);
  // A device the user named is written as it is.
  EXPECT_TRUE(replaceFileAtomically("NUL", "uusi", SpecialTarget::WriteDirectly));
}

TEST(WindowsFiles, TheReaderRefusesWhatIsNoRegularFileOrTooLarge) {
  const TemporaryFolder folder;
  const std::string base = folderOf(folder);
  const std::string book = base + "/kassa.tvk";
  ASSERT_TRUE(replaceFileAtomically(book, "12345"));
  ASSERT_TRUE(makeFolder(base + "/kansio"));
  struct Case {
    const char* name;
    std::string path;
    std::size_t largest;
    bool reads;
  };
  // The limit is inclusive: the five bytes "12345" are read with a limit of 5 and refused with 4.
  const Case cases[] = {
      {"exactly the limit", book, 5, true},
      {"one byte over", book, 4, false},
      {"a folder", base + "/kansio", 1000, false},
      {"missing", base + "/puuttuu.tvk", 1000, false},
      {"a device", "NUL", 1000, false},
  };
  for (const Case& c : cases) {
    FileBytes bytes;
    EXPECT_EQ(readWholeFile(c.path, bytes, c.largest, FileReading::Mapped), c.reads) << c.name;
  }
}

TEST(WindowsFiles, AnEarlierRunsTemporaryGoesAndAFreshOneStays) {
  const TemporaryFolder folder;
  const std::string base = folderOf(folder);
  const std::string stale = base + "/.kassa.tvk.tilivakka-abc123";
  const std::string fresh = base + "/.kassa.tvk.tilivakka-def456";
  ASSERT_TRUE(replaceFileAtomically(stale, "kesken"));
  ASSERT_TRUE(replaceFileAtomically(fresh, "kesken"));
  // Share mode 0 keeps every other open out while this handle lives, so it must be closed before
  // the replace below can remove the file.
  const HANDLE file = CreateFileW(wide(stale).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME old{};
  // The third field is the day of the week, which SystemTimeToFileTime ignores; the fourth is the
  // day, so this is 1 January 2000.
  SYSTEMTIME year2000{2000, 1, 0, 1, 0, 0, 0, 0};
  SystemTimeToFileTime(&year2000, &old);
  // Only the last write time moves; the null pointers leave the creation and access times alone.
  // That age is what tells the stale file from the fresh one.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
  CloseHandle(file);
  ASSERT_TRUE(replaceFileAtomically(base + "/kassa.tvk", "uusi"));
  const std::vector<std::wstring> left{L".kassa.tvk.tilivakka-def456", L"kassa.tvk"};
  EXPECT_EQ(wideNames(base), left);
}

TEST(WindowsFiles, TheUsersFoldersComeFromTheEnvironmentWithForwardSlashes) {
  const std::string settings = userSettingsFolder();
  const std::string state = userStateFolder();
  ASSERT_FALSE(settings.empty());
  ASSERT_FALSE(state.empty());
  EXPECT_EQ(settings.find('\\'), std::string::npos) << settings;
  EXPECT_EQ(kindOfPath(settings), PathKind::Folder) << settings;
  EXPECT_EQ(kindOfPath(state), PathKind::Folder) << state;
  EXPECT_NE(settings, state);
}

}  // namespace
}  // namespace tilivakka
