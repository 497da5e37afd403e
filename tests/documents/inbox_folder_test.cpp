/*
 * Checks the folder where a phone or a sync program leaves files to be attached: how it is listed,
 * how the listing is cut short, and when a file may be removed from it. listInbox gives each entry
 * a state without following links, and inboxFileState gives the same state for a single path.
 * removeFromInbox takes the SHA-256 of what was stored and deletes only a regular file that still
 * has those bytes, so storing has to come first.
 */
#include "documents/inbox_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "documents/document_folder.h"
#include "file/sha256.h"
#include "model/windows1252.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

TEST(InboxFolder, ListsWhatAPhoneLeftAndMarksWhatCannotBeTakenWithoutOpeningIt) {
  TILIVAKKA_UNIX_ONLY("a FIFO and symbolic links");
  const TemporaryFolder outside;
  const std::string secret = outside.write("salaisuus.txt", "ei tänne");
  const TemporaryFolder folder;
  folder.write("IMG_0002.jpg", "\xFF\xD8\xFF kuva");
  folder.write("IMG_0001.jpg", "\xFF\xD8\xFF kuva");
  // A sync program's file still on its way.
  folder.write(".IMG_0003.jpg.part", "\xFF\xD8");
  ASSERT_EQ(::mkfifo(folder.file("putki").c_str(), 0600), 0);
  fs::create_directory(folder.file("Kamera"));
  fs::create_symlink(secret, folder.file("linkki.txt"));
  // Leads nowhere, yet is expected as a Link and not as missing, so the entry itself is judged and
  // not its target.
  fs::create_symlink(folder.file("poissa"), folder.file("katkennut"));
  { std::ofstream(folder.file("valtava.pdf")) << "%PDF-"; }
  fs::resize_file(folder.file("valtava.pdf"), kLargestDocumentBytes + 1);

  const InboxListing listing = listInbox(folder.path().string());
  EXPECT_FALSE(listing.unreadable);
  EXPECT_FALSE(listing.more);
  // In byte order of the names, capitals before small letters, although IMG_0002 was written
  // before IMG_0001. The .part file is absent altogether rather than listed with a state.
  const struct {
    const char* name;
    InboxFileState state;
  } expected[] = {
      {"IMG_0001.jpg", InboxFileState::Attachable}, {"IMG_0002.jpg", InboxFileState::Attachable},
      {"Kamera", InboxFileState::NotAFile},         {"katkennut", InboxFileState::Link},
      {"linkki.txt", InboxFileState::Link},         {"putki", InboxFileState::NotAFile},
      {"valtava.pdf", InboxFileState::TooLarge},
  };
  // Must stop the test on a mismatch, because the loop indexes expected by the listing's size.
  ASSERT_EQ(listing.files.size(), std::size(expected));
  for (std::size_t i = 0; i < listing.files.size(); ++i) {
    EXPECT_EQ(listing.files[i].name, expected[i].name);
    EXPECT_EQ(listing.files[i].state, expected[i].state) << expected[i].name;
    EXPECT_EQ(listing.files[i].path, folder.file(expected[i].name));
    // Asking about one path alone must agree with the listing, so that a file can be judged again
    // after it was listed.
    EXPECT_EQ(inboxFileState(listing.files[i].path), expected[i].state) << expected[i].name;
  }
  EXPECT_EQ(inboxStateText(InboxFileState::Attachable), "");
  EXPECT_EQ(windows1252ToUtf8(inboxStateText(InboxFileState::Link)), "linkki, ei liitetä");
}

TEST(InboxFolder, AFolderOfManyFilesIsListedOnlySoFarAndSaysSo) {
  const TemporaryFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.write(name, "x");
  // The folder holds three files. With a limit of 2 there is one left over and more is set; with
  // exactly 3 the limit is reached but nothing is left, so more must stay false. Reaching the
  // limit is therefore not enough to set it.
  const struct {
    std::size_t most;
    std::size_t listed;
    bool more;
  } cases[] = {{2, 2, true}, {3, 3, false}, {5, 3, false}};
  for (const auto& c : cases) {
    const InboxListing listing = listInbox(folder.path().string(), c.most);
    EXPECT_EQ(listing.files.size(), c.listed) << c.most;
    EXPECT_EQ(listing.more, c.more) << c.most;
  }
  // A missing folder, a plain file and an empty path are reported as unreadable, which keeps them
  // apart from a folder that is merely empty.
  EXPECT_TRUE(listInbox(folder.file("poissa")).unreadable);
  EXPECT_TRUE(listInbox(folder.write("tiedosto", "x")).unreadable);
  EXPECT_TRUE(listInbox("").unreadable);
}

TEST(InboxFolder, AFileLeavesTheInboxOnlyWithTheBytesThatWereStored) {
  const TemporaryFolder folder;
  const std::string bytes = "%PDF-1.4 lasku";
  const std::string sha256 = sha256Hex(bytes);

  const std::string same = folder.write("lasku.pdf", bytes);
  EXPECT_EQ(removeFromInbox(same, sha256), InboxRemoval::Removed);
  EXPECT_FALSE(fs::exists(same));

  // Written into since it was stored: what is in it now is not lost.
  const std::string changed = folder.write("toinen.pdf", bytes + " ja lisää");
  EXPECT_EQ(removeFromInbox(changed, sha256), InboxRemoval::ChangedSince);
  EXPECT_TRUE(fs::exists(changed));

#ifndef _WIN32  // std::filesystem makes no symbolic link with mingw
  // A link put in its place is not removed in its stead.
  const std::string real = folder.write("oikea.pdf", bytes);
  const std::string link = folder.file("vaihdettu.pdf");
  fs::create_symlink(real, link);
  // The link leads to the very bytes that were stored, so the hash alone would allow the removal;
  // being a link is what prevents it.
  EXPECT_EQ(removeFromInbox(link, sha256), InboxRemoval::ChangedSince);
  EXPECT_TRUE(fs::exists(link));
#endif
  // A file already gone has no result of its own: it counts as changed, not as removed.
  EXPECT_EQ(removeFromInbox(folder.file("poissa.pdf"), sha256), InboxRemoval::ChangedSince);
}

}  // namespace
}  // namespace tilivakka
