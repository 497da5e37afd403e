/*
 * Checks the zip made of an audit pack folder, both by running the program with --audit-pack and
 * --zip and by calling the writer inside the test process. The fixture writes a small book with
 * one receipt and attaches a PDF to it, and the tests make their packs from that book. A zip is
 * read back through libzip and compared, names and bytes, with the files found under the pack
 * folder. Refusals are checked by their message and by what is left on the disk afterwards.
 */
#include "app/commands/audit_pack_zip.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "companion/companion_store.h"
#include "file/book_file.h"
#include "file/utf8_path.h"
#include "platform/console/console_window.h"
#include "support/book_builder.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// A failed open leaves opened false, which tells it apart from an archive without entries. The
// times follow the order of the entries, while two entries of one name would leave a single item
// in files.
struct ReadZip {
  bool opened = false;
  std::map<std::string, std::string> files;  // by name inside
  std::vector<std::time_t> times;
};

// The zip as an archive program reads it, through libzip.
ReadZip readZip(const std::string& path) {
  ReadZip read;
  int error = 0;
  // ZIP_CHECKCONS makes libzip check the archive's structure more strictly and fail the open when
  // it is inconsistent, so opened says more than that the file exists.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (zip == nullptr) return read;
  read.opened = true;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    if (file == nullptr ||
        zip_fread(file, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      // An entry that cannot be opened, or that gives fewer bytes than its size promises, gets
      // this text, so the comparison with the pack fails at its name instead of passing over it.
      bytes = "(ei luettavissa)";
    }
    if (file != nullptr) zip_fclose(file);
    read.files[stat.name] = bytes;
    read.times.push_back(stat.mtime);
  }
  zip_close(zip);
  return read;
}

// The keys are built to match the names in the zip: with the prefix "tarkastus/", the file
// SHA256SUMS at the top of the folder becomes "tarkastus/SHA256SUMS". Folders are skipped, so a
// zip with entries of their own for folders would not compare equal.
std::map<std::string, std::string> filesUnder(const std::string& folder,
                                              const std::string& prefix) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pathOfUtf8(folder))) {
    if (!entry.is_regular_file()) continue;
    files[prefix + genericUtf8OfPath(entry.path().lexically_relative(pathOfUtf8(folder)))] =
        TemporaryFolder::read(utf8OfPath(entry.path()));
  }
  return files;
}

// What a stream the test gave the console holds, read back from its start.
std::string textOf(std::FILE* stream) {
  // The C library allows reading after writing on the same stream only once it has been flushed or
  // repositioned.
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    text.append(buffer, got);
  }
  return text;
}

class AuditPackZip : public ::testing::Test {
 protected:
  // The openings balance, 10000 against 10000, and the one receipt moves 3000 from account 3000 to
  // 1900. The checks are EXPECT because the ASSERT macros return from the function, which a
  // constructor does not allow.
  AuditPackZip() {
    Book book;
    book.info.associationName = "Yhdistys";
    book.info.periodStart = "1.1.2026";
    book.info.periodEnd = "31.12.2026";
    testing::addAccount(book, 1900, AccountType::Asset, "Kassa", 10000);
    testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
    testing::addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
    testing::addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
    testing::addReceipt(book, {{1900, 3000}, {3000, 0, 3000}}, "Talvi", packDate(15, 1, 2026));
    EXPECT_TRUE(writeBookFile(book, bookPath, BookFileContent::WholeBook));
    // The attached name has a space and a letter outside ASCII, so the same name has to survive
    // the attaching, the pack and the zip.
    EXPECT_EQ(run({"--attach", folder.write("kuitti ä.pdf", "%PDF-1.4 kuitti"), "--book", bookPath,
                   "--receipt", "1"})
                  .exitCode,
              0);
  }

  // The home and settings folders point into the temporary folder, so the settings of whoever runs
  // the tests do not affect the result.
  testing::ProcessResult run(std::vector<std::string> arguments) const {
    return testing::runProcess(TILIVAKKA_BINARY, arguments,
                               {"LC_ALL=C", "TZ=UTC", "HOME=" + folder.path().string(),
                                "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  }

  // The in-process writer, what it tells kept in errors.
  int zipInProcess(const std::string& pack, const std::string& zip) {
    // Both console streams are this one file, so told gets whatever was written to either. It has
    // to be read before fclose, which deletes a tmpfile.
    std::FILE* errors = std::tmpfile();
    platform::ConsoleWindow console(errors, errors);
    const int made = writeAuditPackZip(pack, zip, console);
    told = textOf(errors);
    std::fclose(errors);
    return made;
  }

  // Must stay before bookPath and pack: members are initialised in the order they are declared,
  // and those two ask this one for their paths.
  TemporaryFolder folder;
  std::string bookPath = folder.file("kassa.tvk");
  std::string pack = folder.file("tarkastus");
  std::string told;
};

TEST_F(AuditPackZip, TheZipBesideThePackHoldsItsFilesUnderItsNameAtOneFixedTime) {
  const auto result = run({"--audit-pack", bookPath, "--output", pack, "--zip"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const ReadZip zip = readZip(pack + ".zip");
  ASSERT_TRUE(zip.opened);
  const std::map<std::string, std::string> files = filesUnder(pack, "tarkastus/");
  EXPECT_TRUE(files.contains("tarkastus/SHA256SUMS"));
  EXPECT_TRUE(files.contains("tarkastus/tositteet/1 2026-01-15/kuitti ä.pdf"));
  EXPECT_EQ(zip.files, files);
  // libzip reads the entries' MS-DOS time as local time: TZ=UTC is not this process's zone.
  std::tm first{};
  // Year 80 counts from 1900 and the month stays 0, which gives midnight on 1.1.1980, the first
  // moment an MS-DOS time can hold. With tm_isdst at -1, mktime works out daylight saving itself.
  first.tm_year = 80;
  first.tm_mday = 1;
  first.tm_isdst = -1;
  for (const std::time_t time : zip.times) EXPECT_EQ(time, std::mktime(&first));

  // The option belongs to the pack: with --audit it is a usage error.
  EXPECT_EQ(run({"--audit", bookPath, "--zip"}).exitCode, 64);
}

TEST_F(AuditPackZip, TheSamePackGivesTheSameBytesWhateverItsFilesTimes) {
  ASSERT_EQ(run({"--audit-pack", bookPath, "--output", pack}).exitCode, 0);
  const std::string first = folder.file("eka.zip");
  const std::string second = folder.file("toka.zip");
  ASSERT_EQ(zipInProcess(pack, first), 0) << told;
  // Moves the times 900 hours back, between the two zips. If the writer took any time from the
  // files, the bytes of the two zips would differ.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pack)) {
    std::error_code error;
    fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(900),
                        error);
    // Wine sets no folder's time; the files' are what the zip carries.
    EXPECT_TRUE(!error || entry.is_directory()) << error.message();
  }
  // The trailing slash must not change the names inside: they still begin with "tarkastus/", not
  // with an empty folder name.
  ASSERT_EQ(zipInProcess(pack + "/", second), 0) << told;
  EXPECT_EQ(TemporaryFolder::read(first), TemporaryFolder::read(second));
  EXPECT_EQ(readZip(second).files, filesUnder(pack, "tarkastus/"));
}

TEST_F(AuditPackZip, AZipThatCannotBeWrittenLeavesNothing) {
  ASSERT_EQ(run({"--audit-pack", bookPath, "--output", pack}).exitCode, 0);
  // Two targets that cannot be written: a folder already has the name of the zip, and "tiedosto"
  // is a file, so nothing can be created beneath it. The listing is taken after these are made, so
  // what a failed run left behind in the folder would show as a difference.
  fs::create_directory(folder.file("kansio.zip"));
  folder.write("tiedosto", "ei kansio");
  const std::vector<std::string> before = folder.entries();
  for (const std::string& target : {folder.file("kansio.zip"), folder.file("tiedosto/x.zip")}) {
    EXPECT_EQ(zipInProcess(pack, target), 1) << target;
    EXPECT_NE(told.find("Tiedostoa ei voi kirjoittaa."), std::string::npos) << told;
  }
  EXPECT_EQ(folder.entries(), before);
  EXPECT_TRUE(fs::is_empty(folder.file("kansio.zip")));
}

TEST_F(AuditPackZip, AZipInThePackOrOverAnInputIsRefusedBeforeThePackIsWritten) {
  const std::string bookBytes = TemporaryFolder::read(bookPath);
  // The paths that must be refused are one inside the pack folder, the book itself and the book's
  // companion. The last two share a message.
  const struct {
    std::string zip;
    std::string told;
  } cases[] = {
      {pack + "/tarkastus.zip", "Zip-tiedosto ei voi olla tarkastusaineiston kansiossa."},
      {bookPath, "Kirjanpitoa ei voi korvata zip-tiedostolla."},
      {companionPathOf(bookPath), "Kirjanpitoa ei voi korvata zip-tiedostolla."},
  };
  for (const auto& c : cases) {
    std::FILE* errors = std::tmpfile();
    platform::ConsoleWindow console(errors, errors);
    EXPECT_EQ(runAuditPackWithZip(bookPath, {}, pack, c.zip, {}, console), 1) << c.zip;
    const std::string text = textOf(errors);
    std::fclose(errors);
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    // The pack has not been made in this test, so its absence shows that the zip path was refused
    // before any of the pack was written.
    EXPECT_FALSE(fs::exists(pack)) << c.zip;
  }
  EXPECT_EQ(TemporaryFolder::read(bookPath), bookBytes);
}

TEST(AuditPackZipPath, IsBesideTheFolderNamedAfterIt) {
  const TemporaryFolder folder;
  // Made canonical because the temporary folder's own path may go through a symbolic link. The
  // three spellings below name one folder, and the last two must not give a zip named after an
  // empty part or a dot.
  const std::string expected = (fs::weakly_canonical(folder.path()) / "tarkastus.zip").string();
  for (const std::string& pack :
       {folder.file("tarkastus"), folder.file("tarkastus/"), folder.file("tarkastus/.")}) {
    EXPECT_EQ(auditPackZipPathOf(pack), expected) << pack;
  }
}

}  // namespace
}  // namespace tilivakka
