/*
 * Exercises the functions that keep a book's attached files in a folder beside it, against real
 * files in a temporary folder. storeDocumentFile copies a source into the folder and returns its
 * SHA-256, and that hash is the key documentFilePath, documentFileState and copyDocumentFile take
 * from then on. Several tests alter the folder behind those functions, with links, rewritten bytes
 * or removed files, then check both the answer and what is left on disk. Refusal texts are
 * Windows-1252, so they are converted to UTF-8 or compared with a _w literal.
 */
#include "documents/document_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file/sha256.h"
#include "model/windows1252.h"
#include "support/other_user.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Only the .tvk ending gives way to .tositteet, in capitals too; another ending such as .dat is
// kept and added to. The last case has its dot in a directory's name, which must not be taken for
// the start of an ending.
TEST(DocumentFolder, StandsBesideTheBookUnderItsName) {
  const struct {
    const char* book;
    const char* folder;
  } cases[] = {
      {"/srv/kassa.tvk", "/srv/kassa.tositteet"},
      {"KASSA.TVK", "KASSA.tositteet"},
      {"/srv/kirja.dat", "/srv/kirja.dat.tositteet"},
      {"/srv.d/kirja", "/srv.d/kirja.tositteet"},
  };
  for (const auto& c : cases) EXPECT_EQ(documentFolderOf(c.book), c.folder) << c.book;
}

TEST(DocumentFolder, KnowsTheTypesItShowsByTheirFirstBytes) {
  const struct {
    // A std::string rather than a char pointer, because two cases hold NUL bytes and need their
    // length given (16 and 12). Taken as a plain literal the RIFF text would end after 5 bytes and
    // the HEIC one would be empty. The HEIC literal is split because \x18 followed by f would be
    // read as one longer hex escape.
    std::string bytes;
    const char* type;
  } cases[] = {
      {"%PDF-1.7\n", "application/pdf"},
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"\x89PNG\r\n\x1A\n....", "image/png"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("\0\0\0\x18"
                   "ftypheic",
                   12),
       "image/heic"},
      {"PK\x03\x04", "application/octet-stream"},
      {"%PD", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  // Unknown bytes, a signature cut short ("%PD") and an empty file all fall back to
  // application/octet-stream; none of them is an error.
  for (const auto& c : cases) EXPECT_EQ(documentTypeOf(c.bytes), c.type) << c.bytes;
}

TEST(DocumentFolder, KeepsTheSameBytesOnceAndNeverWritesOverAStoredFile) {
  TILIVAKKA_UNIX_ONLY("POSIX permissions");
  const TemporaryFolder folder;
  const std::string documents = folder.file("kassa.tositteet");
  const std::string first = folder.write("kuitti.jpg", "\xFF\xD8\xFF kuva");
  // The same bytes under another name, so that only the contents can tell the second store that
  // the file is there already.
  const std::string again = folder.write("sama kuva.jpg", "\xFF\xD8\xFF kuva");

  const Result<StoredFile> stored = storeDocumentFile(documents, first);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored.value().created);
  EXPECT_EQ(stored.value().sha256, sha256Hex("\xFF\xD8\xFF kuva"));
  // Three signature bytes and the five of " kuva".
  EXPECT_EQ(stored.value().size, 8);
  EXPECT_EQ(stored.value().type, "image/jpeg");
  const std::string path = documentFilePath(documents, stored.value().sha256);
  EXPECT_EQ(TemporaryFolder::read(path), "\xFF\xD8\xFF kuva");
  // The stored file is readable by everyone and writable by no one, its owner included. The mask
  // drops the special bits such as setgid, which are not what is tested.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const Result<StoredFile> twice = storeDocumentFile(documents, again);
  ASSERT_TRUE(twice);
  EXPECT_FALSE(twice.value().created);
  EXPECT_EQ(twice.value().sha256, stored.value().sha256);
  // Counts every entry, so a second copy or a temporary file left behind under any name would fail
  // here as well.
  EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1);
}

TEST(DocumentFolder, RefusesWhatIsNoPlainFileAndCopiesWhatALinkNames) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  const TemporaryFolder folder;
  const std::string documents = folder.file("kassa.tositteet");
  // No one writes to this FIFO, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  const std::string fifo = folder.file("putki");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: the limit is decided by the size before a byte is read.
  const std::string huge = folder.file("valtava.pdf");
  { std::ofstream(huge) << "%PDF-"; }
  // One byte past the limit, the smallest size that must be refused.
  fs::resize_file(huge, kLargestDocumentBytes + 1);
  const struct {
    std::string source;
    const char* refusal;
  } refused[] = {
      {fifo, "Tiedosto ei ole tavallinen tiedosto, eikä sitä voi liittää."},
      {folder.path().string(), "Tiedosto ei ole tavallinen tiedosto, eikä sitä voi liittää."},
      {huge, "Tiedosto on liian suuri liitettäväksi (enintään 100 Mt)."},
      {folder.file("poissa.pdf"), "Tiedostoa ei löydy."},
  };
  for (const auto& c : refused) {
    const Result<StoredFile> stored = storeDocumentFile(documents, c.source);
    ASSERT_FALSE(stored) << c.source;
    EXPECT_EQ(windows1252ToUtf8(stored.refusal().text), c.refusal);
    EXPECT_EQ(stored.refusal().caption, c.source);
  }
  // The refusals may or may not have created the folder; either is accepted as long as nothing
  // lies in it.
  EXPECT_FALSE(fs::exists(documents) && !fs::is_empty(documents));

  const std::string outside = folder.write("oikea.pdf", "%PDF-1.4 lasku");
  // As a source, a link is followed: the bytes it leads to are stored as a regular file.
  // symlink_status below does not follow links, so a link copied as a link would show itself
  // there.
  const std::string link = folder.file("linkki.pdf");
  fs::create_symlink(outside, link);
  const Result<StoredFile> stored = storeDocumentFile(documents, link);
  ASSERT_TRUE(stored);
  const std::string path = documentFilePath(documents, stored.value().sha256);
  EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
  EXPECT_EQ(TemporaryFolder::read(path), "%PDF-1.4 lasku");
}

TEST(DocumentFolder, RefusesAFolderItCannotWriteAndLeavesItAsItWas) {
  TemporaryFolder folder;
  // The other user must be able to pass through the temporary folder and read the source, so that
  // the mode 0555 of the documents' folder is the one thing in the way.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  const std::string documents = folder.file("kassa.tositteet");
  fs::create_directory(documents);
  ASSERT_EQ(::chmod(documents.c_str(), 0555), 0);
  const std::string source = folder.write("kuitti.pdf", "%PDF-1.4");
  ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
  std::string refusal;
  // Run without privileges because root may write into a folder whatever its mode. The lambda can
  // only hand back a number: 1 for stored, 2 for the expected refusal, 3 for another refusal. No
  // value at all means that the user could not be changed, and the test is skipped.
  const std::optional<int> stored = testing::runAsNormalUser([&] {
    const Result<StoredFile> result = storeDocumentFile(documents, source);
    return result                                                                            ? 1
           : windows1252ToUtf8(result.refusal().text) == "Tositekansioon ei voi kirjoittaa." ? 2
                                                                                             : 3;
  });
  if (!stored) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
  EXPECT_EQ(*stored, 2);
  EXPECT_TRUE(fs::is_empty(documents));
}

TEST(DocumentFolder, TellsAMissingAndAChangedFileFromAnIntactOne) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const TemporaryFolder folder;
  const std::string documents = folder.file("kassa.tositteet");
  // Stores a file of the given bytes and returns its hash. The bytes must differ between calls, or
  // two names would share one stored file and damaging one would damage the other.
  const auto stored = [&](const std::string& name, const std::string& bytes) {
    const Result<StoredFile> file = storeDocumentFile(documents, folder.write(name, bytes));
    EXPECT_TRUE(file);
    return file.value().sha256;
  };
  const std::string intact = stored("a.pdf", "%PDF- a");
  const std::string missing = stored("b.pdf", "%PDF- b");
  const std::string changed = stored("c.pdf", "%PDF- c");
  const std::string linked = stored("d.pdf", "%PDF- d");
  fs::remove(documentFilePath(documents, missing));
  // Stored files are read-only, so without this the stream below could fail to open, leaving the
  // file intact.
  fs::permissions(documentFilePath(documents, changed), fs::perms::owner_write,
                  fs::perm_options::add);
  { std::ofstream(documentFilePath(documents, changed)) << "%PDF- toinen"; }
  // A link in a file's place is not the file, even when it leads to the same bytes.
  const std::string copy = folder.write("kopio", "%PDF- d");
  fs::remove(documentFilePath(documents, linked));
  fs::create_symlink(copy, documentFilePath(documents, linked));

  EXPECT_EQ(documentFileState(documents, intact), DocumentFileState::Ok);
  EXPECT_EQ(documentFileState(documents, missing), DocumentFileState::Missing);
  EXPECT_EQ(documentFileState(documents, changed), DocumentFileState::Changed);
  // Reading through the link would give the right hash, so this answer depends on looking at the
  // entry itself.
  EXPECT_EQ(documentFileState(documents, linked), DocumentFileState::Changed);
  EXPECT_EQ(documentStateText(DocumentFileState::Missing), "Tiedosto puuttuu");
  EXPECT_EQ(documentStateText(DocumentFileState::Changed), "Tiedosto on muuttunut");
  EXPECT_EQ(documentStateWord(DocumentFileState::Changed), "changed");
}

TEST(DocumentFolder, SavesACopyWholeWhereTheUserChoseAndNeverIntoTheFolder) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const TemporaryFolder folder;
  const std::string documents = folder.file("kassa.tositteet");
  const Result<StoredFile> stored =
      storeDocumentFile(documents, folder.write("lasku.pdf", "%PDF-1.7 lasku"));
  ASSERT_TRUE(stored);
  const std::string sha = stored.value().sha256;
  const std::string storedPath = documentFilePath(documents, sha);

  // The target exists with other contents, so success here also shows that a file the user chose
  // is replaced.
  const std::string copy = folder.write("kopio.pdf", "vanha");
  ASSERT_TRUE(copyDocumentFile(documents, sha, copy));
  EXPECT_EQ(TemporaryFolder::read(copy), "%PDF-1.7 lasku");

  // Over the stored file itself, through a link to it, or as a new name in the folder.
  const std::string linkToStored = folder.file("linkki.pdf");
  fs::create_symlink(storedPath, linkToStored);
  // The three targets reach the folder by different routes, and the link's own path lies outside
  // it, so comparing the path text alone would miss that one.
  for (const std::string& target : {storedPath, linkToStored, documents + "/uusi.pdf"}) {
    const Result<> refused = copyDocumentFile(documents, sha, target);
    ASSERT_FALSE(refused) << target;
    EXPECT_EQ(refused.refusal().text, "Kopiota ei voi tallentaa tositekansioon."_w) << target;
  }
  EXPECT_EQ(TemporaryFolder::read(storedPath), "%PDF-1.7 lasku");
  EXPECT_FALSE(fs::exists(documents + "/uusi.pdf"));

  // A folder that is not there; then a stored file changed, then gone: the copy stays as it was.
  EXPECT_FALSE(copyDocumentFile(documents, sha, folder.file("ei/ole/kopio.pdf")));
  fs::permissions(storedPath, fs::perms::owner_write, fs::perm_options::add);
  { std::ofstream(storedPath) << "muuta"; }
  // The target holds a good copy from before. A refusal that came only after the target had been
  // opened for writing would have emptied it, which the last line of the test would show.
  const Result<> changed = copyDocumentFile(documents, sha, copy);
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.refusal().text,
            "Tositteen tiedosto on muuttunut, eikä siitä voi tallentaa kopiota."_w);
  fs::remove(storedPath);
  const Result<> missing = copyDocumentFile(documents, sha, copy);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.refusal().text,
            "Tositteen tiedosto puuttuu, eikä siitä voi tallentaa kopiota."_w);
  EXPECT_EQ(TemporaryFolder::read(copy), "%PDF-1.7 lasku");
}

TEST(DocumentFolder, GoesToANewNameAsLinksToTheSameFilesAndOnlyWithTheProgramsOwn) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const TemporaryFolder folder;
  const std::string from = folder.file("kassa.tositteet");
  const std::string to = folder.file("kassa-2.tositteet");
  const Result<StoredFile> a = storeDocumentFile(from, folder.write("a.pdf", "%PDF- a"));
  const Result<StoredFile> b = storeDocumentFile(from, folder.write("b.pdf", "%PDF- b"));
  ASSERT_TRUE(a && b);
  // One the new folder holds already stays as it is; a link or a stranger is not carried.
  ASSERT_TRUE(storeDocumentFile(to, folder.write("b2.pdf", "%PDF- b")));
  // The name has 64 hex digits, like that of a real stored file, so being a link is what sets it
  // apart.
  fs::create_symlink("/etc/passwd", documentFilePath(from, std::string(64, 'e')));
  folder.write("kassa.tositteet/muistiinpano.txt", "oma");

  ASSERT_TRUE(carryDocumentFolder(from, to));
  const std::string carried = documentFilePath(to, a.value().sha256);
  // The same file on disk, not a second copy. equivalent also follows symbolic links, but the Ok
  // state on the next line rules one out, since a link in a file's place counts as Changed.
  EXPECT_TRUE(fs::equivalent(carried, documentFilePath(from, a.value().sha256)));
  EXPECT_EQ(documentFileState(to, a.value().sha256), DocumentFileState::Ok);
  EXPECT_EQ(documentFileState(to, b.value().sha256), DocumentFileState::Ok);
  // Just a and b: b was there before, and neither the link nor the note came along.
  EXPECT_EQ(std::distance(fs::directory_iterator(to), fs::directory_iterator()), 2);
  EXPECT_EQ(documentFolderOfCompanion("/srv/kassa.tilivakka"), "/srv/kassa.tositteet");
}

}  // namespace
}  // namespace tilivakka
