/*
 * Builds audit packs with --audit-pack and checks their files, the SHA256SUMS manifest over them
 * and the refusals. The fixture writes a book and attaches a document to one receipt. The tests
 * then make two packs from the same data and compare their manifests, leaving out the lines that
 * may differ, and let sha256sum check the files as a reader of the pack would. Making a pack also
 * logs a line in the book's companion, so the order of the runs matters to what a pack contains.
 */
#include "app/commands/audit_pack_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "companion/companion_store.h"
#include "file/book_file.h"
#include "file/sha256.h"
#include "file/utf8_path.h"
#include "support/book_builder.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::addAccount;
using testing::addReceipt;
using testing::runProcess;
using testing::TemporaryFolder;

Book twoReceipts() {
  Book book;
  book.info.associationName = "Yhdistys";
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  // Without a previous year the opening cash and capital of 100,00 are simply given, one on each
  // side, so that the book balances.
  addAccount(book, 1900, AccountType::Asset, "Kassa", 10000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addReceipt(book, {{1900, 20000}, {3000, 0, 20000}}, "Kevät", packDate(10, 1, 2026));
  addReceipt(book, {{1900, 3000}, {3000, 0, 3000}}, "Talvi", packDate(15, 1, 2026));
  return book;
}

class AuditPackCommand : public ::testing::Test {
 protected:
  AuditPackCommand() {
    EXPECT_TRUE(writeBookFile(twoReceipts(), book, BookFileContent::WholeBook));
    // Only receipt 2 gets a document, so a pack has a single folder under tositteet, named by the
    // number and date: "2 2026-01-15".
    EXPECT_EQ(run({"--attach", pdf, "--book", book, "--receipt", "2"}).exitCode, 0);
  }

  testing::ProcessResult run(std::vector<std::string> arguments) const {
    // A fixed locale and time zone, and settings from the temporary folder, keep the machine's own
    // out of the packs that are compared.
    return runProcess(TILIVAKKA_BINARY, arguments,
                      {"LC_ALL=C", "TZ=UTC", "HOME=" + folder.path().string(),
                       "XDG_CONFIG_HOME=" + folder.file("asetukset")});
  }
  testing::ProcessResult checkSums(const std::string& pack) const {
    // The shell takes the argument after the script as $0, so the path needs no quoting inside the
    // script text. The names in the manifest are relative to the pack, hence the cd before the
    // check. With --quiet the files that match are not listed, and one mismatch makes the exit
    // code other than zero.
    return runProcess("/bin/sh", {"-c", "cd \"$0\" && sha256sum -c --quiet SHA256SUMS", pack},
                      {"LC_ALL=C", "PATH=/usr/bin:/bin"});
  }
  // The manifest's lines but the companion's, which the first pack's log line changes, and
  // the checks', which carry the time of the pack.
  static std::vector<std::string> steadyLines(const std::string& pack) {
    std::istringstream in(TemporaryFolder::read(pack + "/SHA256SUMS"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      // A manifest line is the hash, two spaces and the name. The two spaces tie the tarkastus
      // names to the top of the pack, so a file of that name in a subfolder would still be
      // compared; the companion is known by its ending.
      if (!line.ends_with(".tilivakka") && !line.ends_with("  tarkastus.csv") &&
          !line.ends_with("  tarkastus.pdf")) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  TemporaryFolder folder;
  std::string book = folder.file("kassa.tvk");
  std::string pdf = folder.write("lasku.pdf", "%PDF-1.4 lasku");
};

TEST_F(AuditPackCommand, TheSamePackTwiceHasTheSameManifestAndAChangedByteFailsIt) {
  // Stands first because a skip ends the test: the text of tarkastus.pdf cannot be read without
  // the program.
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  const std::string bookBytes = TemporaryFolder::read(book);
  const std::string first = folder.file("paketti1");
  const std::string second = folder.file("paketti2");
  auto result = run({"--audit-pack", book, "--output", first});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  fs::create_directory(second);  // an empty folder will do
  result = run({"--audit-pack", book, "--output", second});
  ASSERT_EQ(result.exitCode, 0) << result.errors;

  const std::vector<std::string> lines = steadyLines(first);
  // Compares hashes, names and order together, so a time stamp or a changing order in any of these
  // files would show.
  EXPECT_EQ(lines, steadyLines(second));
  for (const char* file :
       {"kassa.tvk", "kassa-tasekirja.pdf", "kassa-paivakirja.pdf", "kassa-paakirja.csv",
        "tositteet/2 2026-01-15/lasku.pdf", "tiliotteet.csv"}) {
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& line) {
                             // Matches from the two spaces on, so the whole relative name has to
                             // be right, while the hash is left free.
                             return line.ends_with("  " + std::string(file));
                           }),
              lines.end())
        << file;
  }
  // Two packs within one second would agree even with the time in them.
  EXPECT_EQ(TemporaryFolder::read(first + "/kassa-paivakirja.pdf").find("/CreationDate"),
            std::string::npos);
  // The pack holds the book byte for byte, and making it twice has left the original alone.
  EXPECT_EQ(TemporaryFolder::read(first + "/kassa.tvk"), bookBytes);
  EXPECT_EQ(TemporaryFolder::read(book), bookBytes);
  // The second pack's companion holds the first pack's line, the first one's none of it.
  EXPECT_EQ(TemporaryFolder::read(first + "/kassa.tilivakka").find("audit-pack"),
            std::string::npos);
  EXPECT_NE(TemporaryFolder::read(second + "/kassa.tilivakka").find("audit-pack"),
            std::string::npos);
  const auto history = run({"--history", book});
  EXPECT_NE(history.output.find("Tarkastusaineisto tehty"), std::string::npos) << history.output;

  // The sample on paper, a box to tick for each receipt.
  const std::optional<testing::PdfText> checks = testing::readPdfText(first + "/tarkastus.pdf");
  ASSERT_TRUE(checks.has_value());
  // The sums are those of the two receipts, 20000 and 3000 cents.
  for (const char* word : {"Otos:", "Kevät", "Talvi", "200,00", "30,00"}) {
    EXPECT_FALSE(checks->find(word).empty()) << word;
  }
  EXPECT_NE(TemporaryFolder::read(first + "/SHA256SUMS").find("  tarkastus.pdf\n"),
            std::string::npos);

  EXPECT_EQ(checkSums(first).exitCode, 0) << checkSums(first).output;
  std::string bytes = TemporaryFolder::read(first + "/kassa.tvk");
  // Flips the lowest bit of one byte. The size stays the same, so nothing but the hash can tell.
  // It spoils the first pack and therefore comes after all the other checks on it.
  bytes[0] ^= 1;
  // The stream is a temporary and closes at the end of the statement, so the byte is on disk
  // before sha256sum reads the file.
  std::ofstream(first + "/kassa.tvk", std::ios::binary) << bytes;
  EXPECT_NE(checkSums(first).exitCode, 0);
}

TEST_F(AuditPackCommand, AFolderWithFilesOrAFileIsRefusedAndNothingIsWritten) {
  const std::string full = folder.file("täysi");
  // The name has a letter outside ASCII, and a path made from a plain string is not read as UTF-8
  // on Windows.
  fs::create_directory(pathOfUtf8(full));
  folder.write("täysi/muistio.txt", "oma");
  const std::string companion = TemporaryFolder::read(companionPathOf(book));
  // The two ways an existing target is refused: a folder with something in it, and a path that is
  // a file.
  for (const std::string& output : {full, pdf}) {
    const auto result = run({"--audit-pack", book, "--output", output});
    EXPECT_EQ(result.exitCode, 1) << output;
    EXPECT_NE(result.errors.find("Tarkastusaineiston kansion on oltava uusi tai tyhjä."),
              std::string::npos)
        << result.errors;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(pathOfUtf8(full)), fs::directory_iterator()), 1);
  // An unchanged companion means that a refused pack is not logged in the history either.
  EXPECT_EQ(TemporaryFolder::read(companionPathOf(book)), companion);
  EXPECT_EQ(run({"--audit-pack", book}).exitCode, 64);
}

// A camt.053 statement of one fee on the day given.
std::string statementOf(const std::string& day, const std::string& amount) {
  // The day is month and day: "01-20" becomes the date 2026-01-20 and the message "Maksu 01-20".
  // Different days and amounts give the statements different bytes and so different hashes, which
  // the names in the pack rely on.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
         "<Stmt><Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct><Ntry><Amt Ccy=\"EUR\">" +
         amount + "</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-" + day +
         "</Dt></BookgDt><NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti</Nm></Dbtr></RltdPties>"
         "<RmtInf><Ustrd>Maksu " +
         day +
         "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>"
         "</Stmt></BkToCstmrStmt></Document>\n";
}

// Each imported statement's own file is in the pack once, under a name of its own, and not
// again beside each receipt made from it; tiliotteet.csv names the file and the receipts.
TEST_F(AuditPackCommand, TheImportedStatementsOwnFilesAreInThePackOnceEach) {
  // Two folders, so that two different statements can both be called tiliote.xml.
  fs::create_directories(folder.file("tammi"));
  fs::create_directories(folder.file("helmi"));
  const std::string january = statementOf("01-20", "25.00");
  const std::string february = statementOf("02-20", "30.00");
  const std::string july = statementOf("07-20", "35.00");
  // The book each import starts from. An import writes a new book, which the next one reads:
  // kassa.tvk, tuotu1.tvk, tuotu2.tvk, tuotu3.tvk. The fixture has receipts 1 and 2, so January's
  // becomes 3, February's 4 and July's 5.
  std::string from = book;
  int step = 0;
  for (const std::string& statement :
       {folder.write("tammi/tiliote.xml", january), folder.write("helmi/tiliote.xml", february),
        folder.write("heinäkuu.xml", july)}) {
    const std::string output = folder.file("tuotu" + std::to_string(++step) + ".tvk");
    const auto imported = run({"--import", statement, "--book", from, "--bank-account", "1900",
                               "--default-account", "3000", "--output", output});
    ASSERT_EQ(imported.exitCode, 0) << imported.errors;
    from = output;
  }
  const std::string pack = folder.file("paketti");
  auto result = run({"--audit-pack", from, "--output", pack});
  ASSERT_EQ(result.exitCode, 0) << result.errors;

  // Two months' exports of one name are told apart by their SHA-256.
  const std::string januaryName = "tiliotteet/" + sha256Hex(january).substr(0, 12) + "-tiliote.xml";
  const std::string februaryName =
      "tiliotteet/" + sha256Hex(february).substr(0, 12) + "-tiliote.xml";
  EXPECT_EQ(TemporaryFolder::read(pack + "/" + januaryName), january);
  EXPECT_EQ(TemporaryFolder::read(pack + "/" + februaryName), february);
  EXPECT_EQ(TemporaryFolder::read(pack + "/tiliotteet/heinäkuu.xml"), july);
  // The empty braces become a default iterator, which is the end of any folder. Exactly three
  // means that neither tiliote.xml is there a second time without its prefix.
  EXPECT_EQ(std::distance(fs::directory_iterator(pack + "/tiliotteet"), {}), 3);
  const std::string sums = TemporaryFolder::read(pack + "/SHA256SUMS");
  for (const std::string& file :
       {januaryName, februaryName, std::string("tiliotteet/heinäkuu.xml")}) {
    // The hash is counted from the file in the pack, so the manifest is held to what was really
    // written there.
    EXPECT_NE(sums.find(sha256Hex(TemporaryFolder::read(pack + "/" + file)) + "  " + file + "\n"),
              std::string::npos)
        << file;
  }
  // Receipts 3 to 5 have nothing but their statement: no folder of their own.
  EXPECT_EQ(std::distance(fs::directory_iterator(pack + "/tositteet"), {}), 1);
#ifndef _WIN32
  // Through a Unix shell; scripts/windows.sh checks a Windows pack's sums on the Linux side.
  EXPECT_EQ(checkSums(pack).exitCode, 0) << checkSums(pack).output;
#endif

  const std::string csv = TemporaryFolder::read(pack + "/tiliotteet.csv");
  EXPECT_NE(csv.find("Tiedosto;Kuitit"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nheinäkuu.xml;"), std::string::npos) << csv;
  // A row starts with the statement's original name and ends with its path in the pack and the
  // receipt made from it: 5 for July, and 3 for January below.
  EXPECT_NE(csv.find(";tiliotteet/heinäkuu.xml;5"), std::string::npos) << csv;
  EXPECT_NE(csv.find(";" + januaryName + ";3"), std::string::npos) << csv;

  // The same book gives the same statements and manifest again.
  const std::string second = folder.file("paketti2");
  result = run({"--audit-pack", from, "--output", second});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The comparison takes in the manifest lines of the statements too, so their prefixes must come
  // out the same in both packs.
  EXPECT_EQ(steadyLines(pack), steadyLines(second));
}

}  // namespace
}  // namespace tilivakka
