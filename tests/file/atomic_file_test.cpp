/*
 * Exercises replacing a file's content from a string or a stream, finding where a write through
 * links ends, and reading a file whole, on real files in temporary folders. Many cases are tables:
 * the files and links are laid out, the call runs, and then content, inode, mode, links and the
 * listing from entriesBelow are compared, so that a stray temporary file shows. Where permissions
 * decide the outcome the call goes through runAsNormalUser, since root passes such checks, and the
 * test is skipped when that user is not to be had.
 */
#include "file/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/other_user.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::OtherUser;
using testing::otherUser;
using testing::runAsNormalUser;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

// Everything under root, folders too, as paths relative to it; links are not followed.
std::set<std::string> entriesBelow(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Worked on the path's text alone, so a link is listed by its own name; a file real.tvk in the
    // folder a gives "a/real.tvk", beside "a" itself.
    names.insert(entry.path().lexically_relative(root).string());
  }
  return names;
}

// Asks about the name itself, not about what a link leads to. When that fails, as for a missing
// file, the mode is 0, so that questions such as S_ISLNK are answered with no.
struct stat statusOf(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) status.st_mode = 0;
  return status;
}

bool isLink(const std::string& path) {
  return S_ISLNK(statusOf(path).st_mode);
}

// The text as stored in the link, not resolved. It is empty when there is no link, as the error
// goes into missing instead of being thrown.
std::string linkText(const std::string& path) {
  std::error_code missing;
  return fs::read_symlink(path, missing).string();
}

// Without AT_SYMLINK_NOFOLLOW a link would pass the time on to its target, and one whose target is
// missing would fail. The ASSERT returns from this function alone; the calling test goes on.
void setModificationTime(const std::string& path, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The umask as the system reports it, without setting it the way umask() must.
std::optional<mode_t> umaskOfThisProcess() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    unsigned mask = 0;
    // The system writes the mask in octal, hence %o: a line with 0022 gives 18, which is 022.
    // Where the file or the line is missing the function gives none, and the comparisons with it
    // are left out.
    if (std::sscanf(line.c_str(), "Umask: %o", &mask) == 1) return static_cast<mode_t>(mask);
  }
  return std::nullopt;
}

// A folder laid out for one case: files with their content and symbolic links with their text,
// where a text starting with '/' is taken from the folder, so that it becomes absolute.
struct Layout {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::pair<std::string, std::string>> links;
};

// Makes the folders a name needs on the way; a link's target is not made and may be missing. A
// link's text must not be empty, since its first character is looked at.
void lay(const TemporaryFolder& folder, const Layout& layout) {
  for (const auto& [name, bytes] : layout.files) {
    fs::create_directories(fs::path(folder.file(name)).parent_path());
    folder.write(name, bytes);
  }
  for (const auto& [name, text] : layout.links) {
    fs::create_directories(fs::path(folder.file(name)).parent_path());
    // "/a/real.tvk" becomes the folder's own path followed by /a/real.tvk, while "../b/real.tvk"
    // stays as it is and counts from the link's folder.
    const std::string target = text.front() == '/' ? folder.path().string() + text : text;
    ASSERT_EQ(::symlink(target.c_str(), folder.file(name).c_str()), 0) << name;
  }
}

// Works out the targets as lay did and compares the text itself, so both a link replaced by a file
// and one made anew with another text show.
void expectLinksKept(const TemporaryFolder& folder, const Layout& layout) {
  for (const auto& [name, text] : layout.links) {
    const std::string target = text.front() == '/' ? folder.path().string() + text : text;
    EXPECT_TRUE(isLink(folder.file(name))) << name;
    EXPECT_EQ(linkText(folder.file(name)), target) << name;
  }
}

// ---- Links ----

TEST(ReplaceFileAtomically, WritesThroughLinksAndLeavesTheLinks) {
  // written is the path handed to the call and reached the file that must get the content. The
  // decoys stand where a wrong reading would end: link.tvk leads to a/middle.tvk, whose text
  // real.tvk counts from a, so a/real.tvk is right, and counting from the top folder would
  // overwrite the real.tvk there.
  const struct Case {
    const char* name;
    Layout layout;
    std::string written;
    std::string reached;
  } cases[] = {
      {"absolute link",
       {{{"real.tvk", "old"}}, {{"link.tvk", "/real.tvk"}}},
       "link.tvk",
       "real.tvk"},
      {"relative link",
       {{{"real.tvk", "old"}}, {{"link.tvk", "real.tvk"}}},
       "link.tvk",
       "real.tvk"},
      {"chain of two links",
       {{{"real.tvk", "old"}}, {{"link.tvk", "middle.tvk"}, {"middle.tvk", "real.tvk"}}},
       "link.tvk",
       "real.tvk"},
      // The second link's text counts from its own folder, not from the first one's.
      {"absolute link to a relative link in a subfolder",
       {{{"a/real.tvk", "old"}, {"real.tvk", "decoy"}},
        {{"link.tvk", "/a/middle.tvk"}, {"a/middle.tvk", "real.tvk"}}},
       "link.tvk",
       "a/real.tvk"},
      {"relative link in a subfolder",
       {{{"a/real.tvk", "old"}, {"real.tvk", "decoy"}}, {{"a/link.tvk", "real.tvk"}}},
       "a/link.tvk",
       "a/real.tvk"},
      {"link into another folder",
       {{{"b/real.tvk", "old"}}, {{"a/link.tvk", "../b/real.tvk"}}},
       "a/link.tvk",
       "b/real.tvk"},
      {"dangling link", {{}, {{"link.tvk", "new.tvk"}}}, "link.tvk", "new.tvk"},
      {"dangling link into another folder",
       {{{"b/other.tvk", "old"}}, {{"a/link.tvk", "../b/new.tvk"}}},
       "a/link.tvk",
       "b/new.tvk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    // Both folders are made for each case, needed or not, so that the expected listing can begin
    // with them and a dangling link finds the folder it points into.
    fs::create_directories(folder.path() / "a");
    fs::create_directories(folder.path() / "b");
    lay(folder, c.layout);
    std::set<std::string> expected = {"a", "b", c.reached};
    for (const auto& file : c.layout.files) expected.insert(file.first);
    for (const auto& link : c.layout.links) expected.insert(link.first);

    EXPECT_TRUE(replaceFileAtomically(folder.file(c.written), "new"));
    EXPECT_EQ(TemporaryFolder::read(folder.file(c.reached)), "new");
    expectLinksKept(folder, c.layout);
    for (const auto& [name, bytes] : c.layout.files) {
      if (name != c.reached) {
        EXPECT_EQ(TemporaryFolder::read(folder.file(name)), bytes) << name;
      }
    }
    // No temporary file is left in either folder.
    EXPECT_EQ(entriesBelow(folder.path()), expected);
  }
}

// In the third case link.tvk leads into the loop without being part of it, so a walk that waits to
// meet its starting point again would not end. Both kinds of special target are tried, because a
// loop must be refused also where writing directly is allowed.
TEST(ReplaceFileAtomically, ALinkLoopFailsAndChangesNothing) {
  const struct Case {
    const char* name;
    Layout layout;
  } cases[] = {
      {"a link to itself", {{}, {{"link.tvk", "link.tvk"}}}},
      {"two links naming each other", {{}, {{"link.tvk", "other.tvk"}, {"other.tvk", "link.tvk"}}}},
      {"a chain that ends in a loop",
       {{},
        {{"link.tvk", "a/middle.tvk"},
         {"a/middle.tvk", "../other.tvk"},
         {"other.tvk", "/a/middle.tvk"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "a");
    lay(folder, c.layout);
    const std::set<std::string> before = entriesBelow(folder.path());

    for (const SpecialTarget special : {SpecialTarget::Refuse, SpecialTarget::WriteDirectly}) {
      EXPECT_FALSE(replaceFileAtomically(folder.file("link.tvk"), "new", special));
    }
    expectLinksKept(folder, c.layout);
    EXPECT_EQ(entriesBelow(folder.path()), before);
  }
}

// ---- Permissions of the file and its folder ----

TEST(ReplaceFileAtomically, ANormalUserCannotReplaceAFileItMayNotWrite) {
  const struct Case {
    const char* name;
    mode_t mode;
    bool throughLink;
    bool written;
  } cases[] = {
      // The first row shows that the user reaches the folder, so the refusals are real ones.
      {"a file anyone may write", 0666, false, true},
      {"a read-only file", 0444, false, false},
      {"a read-only file behind a link", 0444, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    // Anyone may make and rename files in this folder, so replacing the read-only file by a rename
    // would succeed. The refusal has to come from looking at the file's own permissions.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string real = folder.write("kirja.tvk", "old");
    ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
    std::set<std::string> expected = {"kirja.tvk"};
    std::string written = real;
    if (c.throughLink) {
      written = folder.file("link.tvk");
      ASSERT_EQ(::symlink("kirja.tvk", written.c_str()), 0);
      expected.insert("link.tvk");
    }

    // The answer is carried out as an int, and none means that the other user could not be taken
    // on, which is a reason to skip and not to fail.
    const std::optional<int> result =
        runAsNormalUser([&written] { return replaceFileAtomically(written, "new") ? 1 : 0; });
    if (!result) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
    EXPECT_EQ(*result, c.written ? 1 : 0);
    EXPECT_EQ(TemporaryFolder::read(real), c.written ? "new" : "old");
    EXPECT_EQ(statusOf(real).st_mode & 07777, c.mode);
    if (c.throughLink) {
      EXPECT_TRUE(isLink(written));
    }
    EXPECT_EQ(entriesBelow(folder.path()), expected);
  }
}

// The contents a file is written in place with: the new one may be longer or shorter, and a
// shorter one leaves nothing of the old tail.
const struct InPlaceCase {
  const char* name;
  std::string before;
  std::string after;
} kInPlaceCases[] = {
    {"longer content", "old", "new and longer content"},
    {"shorter content", "old and longer content", "new"},
    {"no content", "old", ""},
};

// Renaming a new file over one name would leave the other name with the old content. The unchanged
// inode and the count of two links show that the content went into the file itself.
TEST(ReplaceFileAtomically, AFileWithTwoNamesIsWrittenInPlaceAndKeepsBoth) {
  for (const InPlaceCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const std::string first = folder.write("kirja.tvk", c.before);
    const std::string second = folder.file("toinen.tvk");
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    const ino_t inode = statusOf(first).st_ino;

    EXPECT_TRUE(replaceFileAtomically(first, c.after));
    EXPECT_EQ(TemporaryFolder::read(first), c.after);
    EXPECT_EQ(TemporaryFolder::read(second), c.after);
    EXPECT_EQ(statusOf(first).st_ino, inode);
    EXPECT_EQ(statusOf(second).st_ino, inode);
    EXPECT_EQ(statusOf(first).st_nlink, 2u);
    EXPECT_EQ(entriesBelow(folder.path()), (std::set<std::string>{"kirja.tvk", "toinen.tvk"}));
  }
}

TEST(ReplaceFileAtomically, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  for (const InPlaceCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string closed = folder.file("kiinni");
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    const std::string file = folder.write("kiinni/kirja.tvk", c.before);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    // Closed only after the file is in it. Without write permission on the folder no temporary
    // file can be made beside the book, which leaves writing into the file itself, whose mode 0666
    // allows it.
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    const ino_t inode = statusOf(file).st_ino;

    const std::optional<int> result =
        runAsNormalUser([&] { return replaceFileAtomically(file, c.after) ? 1 : 0; });
    ::chmod(closed.c_str(), 0755);  // so that a normal user can clear the folder away
    // Comes after the folder is opened again, since GTEST_SKIP returns at once and the temporary
    // folder still has to be cleared away.
    if (!result) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(TemporaryFolder::read(file), c.after);
    EXPECT_EQ(statusOf(file).st_ino, inode);
    EXPECT_EQ(entriesBelow(closed), std::set<std::string>{"kirja.tvk"});
  }
}

// A shared folder with the sticky bit (as /tmp, or a group's common folder) lets only a file's
// owner rename over it, so another user who may write the file can save it only in place.
TEST(ReplaceFileAtomically, AnotherUsersWritableFileInAStickyFolderIsWritten) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to give the file to another user than the writer";
  TemporaryFolder folder;
  // Anyone may add files here, so a temporary file can be made and only the rename over the book
  // is refused: the sticky bit spares the owners of the file and the folder, here root.
  ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
  const std::string file = folder.write("kirja.tvk", "old content");
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  const ino_t inode = statusOf(file).st_ino;

  const std::optional<int> result =
      runAsNormalUser([&file] { return replaceFileAtomically(file, "new") ? 1 : 0; });
  if (!result) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
  EXPECT_EQ(*result, 1);
  EXPECT_EQ(TemporaryFolder::read(file), "new");
  EXPECT_EQ(statusOf(file).st_ino, inode);
  EXPECT_EQ(entriesBelow(folder.path()), std::set<std::string>{"kirja.tvk"});
}

TEST(ReplaceFileAtomically, ANewFileGetsThePermissionsTheUmaskAllows) {
  const std::optional<mode_t> mask = umaskOfThisProcess();
  if (mask) {
    EXPECT_EQ(fileCreationMask(), *mask);
  }
  const struct Case {
    const char* name;
    Layout layout;
    std::string written;
    std::string reached;
  } cases[] = {
      {"a new file", {}, "kirja.tvk", "kirja.tvk"},
      {"a new file behind a dangling link",
       {{}, {{"link.tvk", "kirja.tvk"}}},
       "link.tvk",
       "kirja.tvk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    lay(folder, c.layout);
    EXPECT_TRUE(replaceFileAtomically(folder.file(c.written), "new"));
    // With a umask of 022 this asks for 0644. A file made private with 0600 and then only given
    // its name would fail.
    EXPECT_EQ(statusOf(folder.file(c.reached)).st_mode & 07777, 0666 & ~fileCreationMask());
  }
  // Writing leaves the umask as it found it.
  if (mask) {
    EXPECT_EQ(umaskOfThisProcess(), mask);
  }
}

TEST(ReplaceFileAtomically, AFileReplacedByRootKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  const OtherUser other = otherUser();
  TemporaryFolder folder;
  const std::string file = folder.write("kirja.tvk", "old");
  // Root's new file would belong to root, so owner, group and mode must each be carried over from
  // the old one.
  ASSERT_EQ(::chown(file.c_str(), other.user, other.group), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

  EXPECT_TRUE(replaceFileAtomically(file, "new"));
  EXPECT_EQ(TemporaryFolder::read(file), "new");
  const struct stat status = statusOf(file);
  EXPECT_EQ(status.st_uid, other.user);
  EXPECT_EQ(status.st_gid, other.group);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// ---- Leftovers of earlier runs ----

TEST(ReplaceFileAtomically, RemovesOnlyItsOwnLeftoversOfEarlierRuns) {
  enum class Kind { File, Folder, Link };
  // An hour older than the program's own start, and so a leftover; a file changed just now may be
  // in use by another run.
  const std::time_t before = programStartTime() - 3600;
  const std::time_t now = std::time(nullptr);
  // A leftover is known by its name, made of a dot, the book's name, .tilivakka- and six
  // characters, and by being a regular file, old enough and our own. Each row but the first breaks
  // one of these.
  const struct Case {
    const char* name;
    Kind kind;
    std::time_t modified;
    bool otherOwner;
    bool removed;
  } cases[] = {
      {".kirja.tvk.tilivakka-AbC123", Kind::File, before, false, true},
      // Another run may be writing it right now.
      {".kirja.tvk.tilivakka-XyZ789", Kind::File, now, false, false},
      // Another book's, whose own write takes care of it.
      {".kassa.tvk.tilivakka-AbC123", Kind::File, before, false, false},
      // Names that only look like the program's mark.
      {".kirja.tvk.tilivakka-AbC1234", Kind::File, before, false, false},
      {".kirja.tvk.tilivakka_AbC123", Kind::File, before, false, false},
      // No temporary file is ever a folder or a link.
      {".kirja.tvk.tilivakka-DeF456", Kind::Folder, before, false, false},
      {".kirja.tvk.tilivakka-GhI789", Kind::Link, before, false, false},
      // Another user's run left it; it is not ours to remove.
      {".kirja.tvk.tilivakka-JkL012", Kind::File, before, true, false},
  };
  const OtherUser other = otherUser();
  std::vector<std::string> skipped;
  // Clearing must happen whether or not there is a book to replace. In the second round kept still
  // names the book, since the write makes it.
  for (const bool bookExists : {true, false}) {
    SCOPED_TRACE(bookExists ? "replacing the book" : "making the book");
    TemporaryFolder folder;
    if (bookExists) folder.write("kirja.tvk", "old");
    std::set<std::string> kept = {"kirja.tvk"};
    for (const Case& c : cases) {
      // Giving a file away takes root. The row is noted and left out, so that the others are still
      // checked.
      if (c.otherOwner && ::geteuid() != 0) {
        skipped.push_back(c.name);
        continue;
      }
      const std::string path = folder.file(c.name);
      switch (c.kind) {
        case Kind::File:
          folder.write(c.name, "left over");
          break;
        case Kind::Folder:
          ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
          break;
        case Kind::Link:
          ASSERT_EQ(::symlink("muualla.tvk", path.c_str()), 0);
          break;
      }
      if (c.otherOwner) {
        ASSERT_EQ(::lchown(path.c_str(), other.user, other.group), 0);
      }
      // Set last, because writing the content would renew it. For the link it is the link's own
      // time.
      setModificationTime(path, c.modified);
      if (!c.removed) kept.insert(c.name);
    }

    EXPECT_TRUE(replaceFileAtomically(folder.file("kirja.tvk"), "new"));
    EXPECT_EQ(TemporaryFolder::read(folder.file("kirja.tvk")), "new");
    EXPECT_EQ(entriesBelow(folder.path()), kept);
  }
  // Said only after both rounds, as a skip returns from the test at once.
  if (!skipped.empty()) GTEST_SKIP() << "needs root to give a file to another user: " << skipped[0];
}

// ---- Targets that are not regular files ----

TEST(ReplaceFileAtomically, ADeviceIsRefusedOrWrittenAsItIs) {
  // The state to compare with afterwards: a rename over /dev/null by root would leave a regular
  // file there for the whole system.
  const struct stat device = statusOf("/dev/null");
  ASSERT_TRUE(S_ISCHR(device.st_mode));
  const struct Case {
    SpecialTarget special;
    bool written;
  } cases[] = {{SpecialTarget::Refuse, false}, {SpecialTarget::WriteDirectly, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written ? "written directly" : "refused");
    EXPECT_EQ(replaceFileAtomically("/dev/null", "new", c.special), c.written);
    const struct stat after = statusOf("/dev/null");
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, device.st_rdev);
    EXPECT_EQ(after.st_ino, device.st_ino);
  }
  for (const auto& entry : fs::directory_iterator("/dev")) {
    EXPECT_EQ(entry.path().filename().string().find(".null.tilivakka-"), std::string::npos);
  }
}

TEST(ReplaceFileAtomically, AFifoIsRefusedOrWrittenToItsReader) {
  const struct Case {
    SpecialTarget special;
    bool written;
    std::string received;
  } cases[] = {{SpecialTarget::Refuse, false, ""}, {SpecialTarget::WriteDirectly, true, "tavut"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written ? "written directly" : "refused");
    TemporaryFolder folder;
    const std::string fifo = folder.file("putki");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader is there first, so that the writer's open does not wait for one.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    EXPECT_EQ(replaceFileAtomically(fifo, "tavut", c.special), c.written);
    char buffer[64];
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), c.received);
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo).st_mode));
    EXPECT_EQ(entriesBelow(folder.path()), std::set<std::string>{"putki"});
  }
}

// ---- Where a write goes ----

TEST(ReplaceFileAtomically, AnOpenFileWithoutANameIsWrittenAsItIsOrRefused) {
  TemporaryFolder folder;
  const std::string path = folder.write("poistettu.tvk", "vanha");
  // Opened before the unlink, so that the file lives on without a name. Reading is asked for as
  // well, for the check with pread.
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  // What /dev/stdout is when the output goes to a file that is gone: "... (deleted)".
  const std::string shown = "/proc/self/fd/" + std::to_string(fd);
  EXPECT_FALSE(replaceFileAtomically(shown, "uusi", SpecialTarget::Refuse));
  // The link's text names a path that no longer exists. Following the text would make a new file
  // of that name, which the empty folder at the end rules out; the content must go through the
  // link into the open file.
  EXPECT_TRUE(replaceFileAtomically(shown, "uusi", SpecialTarget::WriteDirectly));
  char read[8] = {};
  // Reads from offset 0, whatever the descriptor's own place is. The old content is five bytes and
  // the new one four, so a last byte left over would show.
  EXPECT_EQ(std::string(read, static_cast<std::size_t>(::pread(fd, read, sizeof read, 0))), "uusi");
  ::close(fd);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(WriteTargetOf, FollowsTheChainOfLinksToItsEnd) {
  const Layout layout = {
      {{"real.tvk", "x"}, {"a/real.tvk", "x"}},
      {{"absolute.tvk", "/real.tvk"},
       {"relative.tvk", "real.tvk"},
       {"a/relative.tvk", "real.tvk"},
       {"a/out.tvk", "../real.tvk"},
       {"chain.tvk", "a/out.tvk"},
       {"dangling.tvk", "a/new.tvk"},
       {"self.tvk", "self.tvk"},
       {"ping.tvk", "pong.tvk"},
       {"pong.tvk", "ping.tvk"},
       {"into-loop.tvk", "ping.tvk"}},
  };
  TemporaryFolder folder;
  lay(folder, layout);
  const struct Case {
    const char* name;
    std::string path;
    std::string expected;  // empty: no target
  } cases[] = {
      {"a plain file", "real.tvk", "real.tvk"},
      {"a missing file", "missing.tvk", "missing.tvk"},
      {"an absolute link", "absolute.tvk", "real.tvk"},
      {"a relative link", "relative.tvk", "real.tvk"},
      {"a relative link in a subfolder", "a/relative.tvk", "a/real.tvk"},
      {"a link out of a subfolder", "a/out.tvk", "real.tvk"},
      {"a chain of two links", "chain.tvk", "real.tvk"},
      {"a dangling link", "dangling.tvk", "a/new.tvk"},
      {"a link to itself", "self.tvk", ""},
      {"two links naming each other", "ping.tvk", ""},
      {"a chain into a loop", "into-loop.tvk", ""},
  };
  for (const Case& c : cases) {
    // A worked case: chain.tvk has the text a/out.tvk, whose text ../real.tvk counts from a, so
    // the walk ends at a/../real.tvk, which is real.tvk. A loop has no end and gives an empty
    // path.
    const std::string target = writeTargetOf(folder.file(c.path));
    if (c.expected.empty()) {
      EXPECT_EQ(target, "") << c.name;
    } else {
      // The target is compared as a path: "a/../real.tvk" is "real.tvk" since "a" is a folder.
      EXPECT_EQ(fs::path(target).lexically_normal(),
                fs::path(folder.file(c.expected)).lexically_normal())
          << c.name << ": " << target;
      EXPECT_FALSE(isLink(target)) << c.name;
    }
  }
}

// The system follows up to 40 links in a row; a write must reach whatever a read reaches.
TEST(WriteTargetOf, FollowsAsLongAChainAsTheSystemDoes) {
  const struct Case {
    int links;
    bool followed;
  } cases[] = {{39, true}, {40, true}, {41, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.links) + " links");
    TemporaryFolder folder;
    const std::string real = folder.write("real.tvk", "old");
    std::string previous = "real.tvk";
    // Each link points to the one made before it, so the last one made starts the chain: with 3
    // links, link3 leads to link2, link1 and real.tvk. previous ends as that last name.
    for (int link = 1; link <= c.links; ++link) {
      const std::string name = "link" + std::to_string(link) + ".tvk";
      ASSERT_EQ(::symlink(previous.c_str(), folder.file(name).c_str()), 0);
      previous = name;
    }
    const std::string first = folder.file(previous);
    const bool readable = std::ifstream(first).good();
    // The limit is the system's, so it is first shown by opening the file for reading. If this
    // fails, the table does not suit the system and the checks below would mean nothing.
    ASSERT_EQ(readable, c.followed) << "the system's own limit";

    const std::string target = writeTargetOf(first);
    EXPECT_EQ(target.empty() ? "" : fs::path(target).lexically_normal().string(),
              c.followed ? real : "");
    // Beyond the limit the write fails and the file keeps its content, even though reading the
    // links one by one could still find it.
    EXPECT_EQ(replaceFileAtomically(first, "new"), c.followed);
    EXPECT_EQ(TemporaryFolder::read(real), c.followed ? "new" : "old");
  }
}

// The table rules out the simple answers: equal paths are not enough, as a missing file is not the
// same as itself, and equal content is not either. Other spellings, links and hard links of one
// existing file do count as the same.
TEST(SameFile, IsTrueForTwoNamesOfOneExistingFile) {
  TemporaryFolder folder;
  const std::string file = folder.write("kirja.tvk", "x");
  const std::string other = folder.write("toinen.tvk", "x");
  ASSERT_EQ(::link(file.c_str(), folder.file("kova.tvk").c_str()), 0);
  ASSERT_EQ(::symlink("kirja.tvk", folder.file("linkki.tvk").c_str()), 0);
  ASSERT_EQ(::symlink("puuttuu.tvk", folder.file("orpo.tvk").c_str()), 0);
  const struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {"the same path", file, file, true},
      {"the path and a link to it", file, folder.file("linkki.tvk"), true},
      {"a link and the path", folder.file("linkki.tvk"), file, true},
      {"two hard links", file, folder.file("kova.tvk"), true},
      {"the path spelled another way", file, folder.path().string() + "/./kirja.tvk", true},
      {"two files of the same content", file, other, false},
      {"a missing file", file, folder.file("puuttuu.tvk"), false},
      {"a missing file twice", folder.file("puuttuu.tvk"), folder.file("puuttuu.tvk"), false},
      {"a dangling link twice", folder.file("orpo.tvk"), folder.file("orpo.tvk"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.name;
}

// ---- Reading ----

// A copy and a mapping of the file read alike; only what another program does meanwhile differs.
constexpr FileReading kBothWays[] = {FileReading::Copied, FileReading::Mapped};
// Begins with a space, as it is added after a case's description in messages.
const char* nameOf(FileReading how) {
  return how == FileReading::Copied ? " (copied)" : " (mapped)";
}

// Opening a FIFO for reading normally waits until someone opens it for writing, so a plain open
// would hang here instead of failing. /dev/zero never ends, so reading it to its end would not
// return either.
TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  TemporaryFolder folder;
  const std::string fifo = folder.file("putki");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("putki", folder.file("linkki").c_str()), 0);
  const struct Case {
    const char* name;
    std::string path;
    FileReadFailure why;
  } cases[] = {
      {"a FIFO no one writes", fifo, FileReadFailure::Fifo},
      {"a link to a FIFO", folder.file("linkki"), FileReadFailure::Fifo},
      {"a folder", folder.path().string(), FileReadFailure::Folder},
      {"a character device", "/dev/zero", FileReadFailure::Device},
      {"a missing file", folder.file("puuttuu"), FileReadFailure::Missing},
      {"a missing folder", folder.file("puuttuu/kirja.tvk"), FileReadFailure::Missing},
  };
  for (const FileReading how : kBothWays) {
    for (const Case& c : cases) {
      FileBytes bytes;
      EXPECT_FALSE(readWholeFile(c.path, bytes, 1024, how)) << c.name << nameOf(how);
      EXPECT_EQ(bytes.view(), "") << c.name << nameOf(how);
    }
  }
  for (const Case& c : cases) EXPECT_EQ(whyFileCannotBeRead(c.path, 1024), c.why) << c.name;
}

TEST(ReadWholeFile, TellsOfAFileTooLargeOrOneTheUserMayNotRead) {
  TemporaryFolder folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  const std::string file = folder.write("kirja.tvk", "0123456789");
  EXPECT_EQ(whyFileCannotBeRead(file, 9), FileReadFailure::TooLarge);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  // Told apart from the same file readable, so that the refusal is a real one.
  for (const auto& [mode, why] : {std::pair{0644, FileReadFailure::Unreadable},
                                  std::pair{0600, FileReadFailure::NoPermission}}) {
    ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
    // The enum crosses as an int, the type runAsNormalUser gives back here. With 0644 the user can
    // read the file, so there is no particular cause to tell and the answer is Unreadable; with
    // 0600 it is NoPermission.
    const std::optional<int> seen =
        runAsNormalUser([&file] { return static_cast<int>(whyFileCannotBeRead(file, 1024)); });
    if (!seen) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
    EXPECT_EQ(*seen, static_cast<int>(why)) << mode;
  }
}

// The limit itself is still allowed: ten bytes pass with 10 and 11 and fail with 9. A limit of 0
// admits just the empty file and does not mean unlimited. After a refusal the holder shows
// nothing, not the first bytes.
TEST(ReadWholeFile, RefusesAFileLargerThanTheLimit) {
  TemporaryFolder folder;
  const struct Case {
    std::string content;
    std::size_t largest;
    bool read;
  } cases[] = {
      {"", 0, true},
      {"0123456789", 9, false},
      {"0123456789", 10, true},
      {"0123456789", 11, true},
      {"0123456789", 0, false},
  };
  for (const FileReading how : kBothWays) {
    for (const Case& c : cases) {
      const std::string what = std::to_string(c.content.size()) + " bytes, at most " +
                               std::to_string(c.largest) + nameOf(how);
      const std::string file = folder.write("tiedosto", c.content);
      FileBytes bytes;
      EXPECT_EQ(readWholeFile(file, bytes, c.largest, how), c.read) << what;
      EXPECT_EQ(bytes.view(), c.read ? c.content : "") << what;
    }
  }
}

// The bytes stay those of the file that was read, even once a save has put another file in its
// place; a holder read again gives up the old bytes only for a read that succeeds.
TEST(ReadWholeFile, KeepsTheBytesReadUntilTheNextReadSucceeds) {
  for (const FileReading how : kBothWays) {
    SCOPED_TRACE(nameOf(how));
    TemporaryFolder folder;
    const std::string book = folder.write("kirja.tvk", "ensimmäinen sisältö");
    FileBytes bytes;
    ASSERT_TRUE(readWholeFile(book, bytes, 1024, how));
    const std::string replacement = folder.write("uusi.tmp", "toinen, pidempi sisältö");
    // The rename gives the name to another file, while the one that was read has no name left. The
    // bytes held must still be its own.
    ASSERT_EQ(::rename(replacement.c_str(), book.c_str()), 0);
    EXPECT_EQ(bytes.view(), "ensimmäinen sisältö");

    const std::string fifo = folder.file("putki");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The steps share one holder and run in this order, so after a refusal the expected bytes are
    // still those of the last good read. The table is filled first, so the files it writes exist
    // before the first step.
    const struct Step {
      const char* name;
      std::string path;
      std::size_t largest;
      bool read;
      std::string_view bytes;
    } steps[] = {
        {"the file saved in its place", book, 1024, true, "toinen, pidempi sisältö"},
        {"a FIFO", fifo, 1024, false, "toinen, pidempi sisältö"},
        {"a file over the limit", folder.write("iso", "0123456789"), 9, false,
         "toinen, pidempi sisältö"},
        {"a shorter file", folder.write("lyhyt", "abc"), 1024, true, "abc"},
        {"an empty file", folder.write("tyhjä", ""), 1024, true, ""},
        {"a file after the empty one", book, 1024, true, "toinen, pidempi sisältö"},
    };
    for (const Step& step : steps) {
      EXPECT_EQ(readWholeFile(step.path, bytes, step.largest, how), step.read) << step.name;
      // After the shorter file exactly abc must be left, without the old tail. The empty file is a
      // case of its own for the mapped way, since a mapping of length zero cannot be made.
      EXPECT_EQ(bytes.view(), step.bytes) << step.name;
    }
  }
}

// ---- Streamed content ----

namespace streamed {

// A content of pieces as a PDF writer hands them: many tiny ones, and some larger than any
// buffer, so that the pieces meet every edge of the writes they are gathered into.
std::vector<std::string> piecesOf(std::size_t total) {
  std::vector<std::string> pieces;
  // Once round the sizes is 396916 bytes, so a total of 700000 goes round again and ends in a
  // piece cut to 106168. The sizes step over 65536 by one byte below, just on it and one above.
  const std::size_t sizes[] = {1, 7, 300, 65535, 65536, 65537, 200000};
  for (std::size_t made = 0, i = 0; made < total; ++i) {
    const std::size_t size = std::min(sizes[i % std::size(sizes)], total - made);
    std::string piece(size, '\0');
    // The letter depends on the place in the whole content, not in the piece, so a lost or doubled
    // piece shows. Dividing 65536 by 23 leaves 9, so even a lost block of that size moves the
    // letters.
    for (std::size_t k = 0; k < size; ++k) piece[k] = static_cast<char>('a' + (made + k) % 23);
    pieces.push_back(std::move(piece));
    made += size;
  }
  return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  return whole;
}

// The pieces handed over in turn; failsAfter pieces (none for never) the content gives up.
StreamedContent contentOf(const std::vector<std::string>& pieces,
                          std::optional<std::size_t> failsAfter = std::nullopt,
                          int* calls = nullptr) {
  // The pieces are held by reference, so the vector has to outlive the returned function; the
  // tests keep it in a variable of their own.
  return [&pieces, failsAfter, calls](const WriteBytes& write) {
    if (calls != nullptr) ++*calls;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // The pieces before this index have been handed over by now, so the failure comes midway. An
      // index past the last piece would never be met, and the content would succeed.
      if (failsAfter && i == *failsAfter) return false;
      if (!write(pieces[i])) return false;
    }
    return true;
  };
}

}  // namespace streamed

// Each way a file is reached: by its own name, through a link, with a second name (written in
// place), and a new one.
TEST(ReplaceFileFromStream, GivesTheWholeContentOrLeavesTheFileAsItWas) {
  const std::vector<std::string> pieces = streamed::piecesOf(700000);
  const std::string whole = streamed::joined(pieces);
  const struct Case {
    const char* name;
    Layout layout;
    const char* written;     // the name the write is given
    const char* reached;     // the file that gets the content
    const char* secondName;  // another name of the same file, or none
  } cases[] = {
      {"a file by its own name",
       {{{"ulos.pdf", "vanha tuloste"}}, {}},
       "ulos.pdf",
       "ulos.pdf",
       nullptr},
      {"a new file", {}, "uusi.pdf", "uusi.pdf", nullptr},
      {"through a link",
       {{{"a/ulos.pdf", "vanha tuloste"}}, {{"linkki.pdf", "/a/ulos.pdf"}}},
       "linkki.pdf",
       "a/ulos.pdf",
       nullptr},
      {"a file with two names",
       {{{"ulos.pdf", "vanha ja pidempi tuloste"}}, {}},
       "ulos.pdf",
       "ulos.pdf",
       "toinen.pdf"},
  };
  for (const Case& c : cases) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fails ? ", the content failing" : ", written whole"));
      TemporaryFolder folder;
      lay(folder, c.layout);
      const std::string reached = folder.file(c.reached);
      if (c.secondName != nullptr) {
        ASSERT_EQ(::link(reached.c_str(), folder.file(c.secondName).c_str()), 0);
      }
      const bool existed = fs::exists(reached);
      const std::string before = existed ? TemporaryFolder::read(reached) : std::string();
      const ino_t inode = existed ? statusOf(reached).st_ino : 0;
      const std::set<std::string> entries = entriesBelow(folder.path());

      // Failing after five pieces means that 1 + 7 + 300 + 65535 + 65536 = 131379 bytes were
      // already handed over, so the writer has much to undo or hold back when the content gives
      // up.
      const bool written = replaceFileFromStream(
          folder.file(c.written),
          streamed::contentOf(pieces, fails ? std::optional<std::size_t>(5) : std::nullopt),
          SpecialTarget::WriteDirectly);
      EXPECT_EQ(written, !fails);
      if (fails && !existed) {
        EXPECT_FALSE(fs::exists(reached));
      } else {
        // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both contents, up to 700000 bytes,
        // when they differ.
        EXPECT_TRUE(TemporaryFolder::read(reached) == (fails ? before : whole));
      }
      if (c.secondName != nullptr) {
        EXPECT_TRUE(TemporaryFolder::read(folder.file(c.secondName)) == (fails ? before : whole));
        EXPECT_EQ(statusOf(reached).st_ino, inode);
      }
      std::set<std::string> expected = entries;
      if (written && !existed) expected.insert(c.reached);
      EXPECT_EQ(entriesBelow(folder.path()), expected) << "no temporary file stays behind";
      expectLinksKept(folder, c.layout);
    }
  }
}

TEST(ReplaceFileFromStream, KeepsThePermissionsOfTheFileItReplaces) {
  TemporaryFolder folder;
  const std::string file = folder.write("ulos.pdf", "vanha");
  // A new file would get 0644 under a umask of 022, so 0640 shows that the old mode was passed on.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const std::vector<std::string> pieces = streamed::piecesOf(1000);
  ASSERT_TRUE(replaceFileFromStream(file, streamed::contentOf(pieces)));
  EXPECT_EQ(statusOf(file).st_mode & 07777, 0640u);
  EXPECT_TRUE(TemporaryFolder::read(file) == streamed::joined(pieces));
}

// The refusals of replaceFileAtomically come before anything is made.
TEST(ReplaceFileFromStream, ARefusedTargetNeverMakesTheContent) {
  TemporaryFolder folder;
  const Layout layout = {{}, {{"silmukka.pdf", "/toinen.pdf"}, {"toinen.pdf", "/silmukka.pdf"}}};
  lay(folder, layout);
  const struct Case {
    const char* name;
    std::string path;
    SpecialTarget special;
  } cases[] = {
      {"a link loop", folder.file("silmukka.pdf"), SpecialTarget::WriteDirectly},
      {"a folder", folder.path().string(), SpecialTarget::WriteDirectly},
      {"a device that a book may not be", "/dev/null", SpecialTarget::Refuse},
  };
  const std::vector<std::string> pieces = streamed::piecesOf(100);
  for (const Case& c : cases) {
    int calls = 0;
    EXPECT_FALSE(
        replaceFileFromStream(c.path, streamed::contentOf(pieces, std::nullopt, &calls), c.special))
        << c.name;
    // The content function was not even entered, so a refused target costs none of the work of
    // making the content.
    EXPECT_EQ(calls, 0) << c.name;
  }
  expectLinksKept(folder, layout);
}

// No temporary file can be made in the closed folder, and writing the pieces straight into the
// file would lose the old text if the content gave up. In the failing round that happens after
// four pieces, 65843 bytes, and the old text must still be whole.
TEST(ReplaceFileFromStream, AFileOfAClosedFolderIsWrittenInPlaceOnlyOnceTheContentIsWhole) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the content failing" : "written whole");
    TemporaryFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string closed = folder.file("kiinni");
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    const std::string file = folder.write("kiinni/ulos.pdf", "vanha tuloste");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    const std::vector<std::string> pieces = streamed::piecesOf(200000);

    const std::optional<int> result = runAsNormalUser([&] {
      return replaceFileFromStream(
                 file,
                 streamed::contentOf(pieces, fails ? std::optional<std::size_t>(4) : std::nullopt))
                 ? 1
                 : 0;
    });
    ::chmod(closed.c_str(), 0755);
    if (!result) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
    EXPECT_EQ(*result, fails ? 0 : 1);
    EXPECT_TRUE(TemporaryFolder::read(file) ==
                (fails ? std::string("vanha tuloste") : streamed::joined(pieces)));
    EXPECT_EQ(entriesBelow(closed), std::set<std::string>{"ulos.pdf"});
  }
}

TEST(ReplaceFileFromStream, ADeviceOrAPipeGetsTheContentOnlyOnceItIsWhole) {
  const std::vector<std::string> pieces = streamed::piecesOf(30000);  // fits the pipe
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the content failing" : "written whole");
    TemporaryFolder folder;
    const std::string fifo = folder.file("putki");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Writer and reader are the same thread and nothing is read until this returns, so a content
    // larger than the pipe holds would wait for ever.
    EXPECT_EQ(
        replaceFileFromStream(
            fifo, streamed::contentOf(pieces, fails ? std::optional<std::size_t>(3) : std::nullopt),
            SpecialTarget::WriteDirectly),
        !fails);
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(reader);
    // In the failing round three pieces, 308 bytes, were handed over before the content gave up.
    // The reader must see none of them, as what has gone into a pipe cannot be taken back.
    EXPECT_TRUE(received == (fails ? std::string() : streamed::joined(pieces)));
    EXPECT_EQ(entriesBelow(folder.path()), std::set<std::string>{"putki"});
  }
  if (fs::exists("/dev/full")) {
    // /dev/full opens but refuses writes as if the disk were full, so a failed write must reach
    // the caller although the content was whole.
    EXPECT_FALSE(replaceFileFromStream("/dev/full", streamed::contentOf(pieces),
                                       SpecialTarget::WriteDirectly));
  }
}

TEST(WriteWholeTo, WritesAtTheDescriptorsPlaceOnlyOnceTheContentIsWhole) {
  const std::vector<std::string> pieces = streamed::piecesOf(300000);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the content failing" : "written whole");
    TemporaryFolder folder;
    const std::string path = folder.write("virta", "alku:");
    // Opened for adding at the end, so the content must follow "alku:" and not replace it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Six pieces, 196916 bytes, come before the failure, and none of them may reach the file.
    EXPECT_EQ(writeWholeTo(fd, streamed::contentOf(
                                   pieces, fails ? std::optional<std::size_t>(6) : std::nullopt)),
              !fails);
    ::close(fd);
    EXPECT_TRUE(TemporaryFolder::read(path) == "alku:" + (fails ? "" : streamed::joined(pieces)));
    EXPECT_EQ(entriesBelow(folder.path()), std::set<std::string>{"virta"});
  }
}

}  // namespace
}  // namespace tilivakka
