/*
 * Runs --export and compares what the program writes, to a file or to standard output, with the
 * CSV that the export functions make in this process from the same book bytes. The tests therefore
 * show that the command passes the right book and name on, not that the CSV itself is right.
 * Refused exports are checked for their exit code and message, and for leaving the output path and
 * the book as they were. The association statements are exported with and without a previous
 * period to compare with.
 */
#include "app/commands/export_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "export/association_csv.h"
#include "export/csv_export.h"
#include "file/book_file.h"
#include "support/ansi.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

// Four account lines and then one receipt, each group after its count. The openings balance at
// 10000, and the receipt's rows at 2500. The refusal test below finds its places in this text by
// searching for exact runs of spaces, so a change in the spacing breaks it.
constexpr const char* kBook =
    "Kerho ry.\r\n1.1.2026\r\n31.12.2026\r\n4\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "2000 3           0       10000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "1\r\n      1     1  23585 1 Jäsenmaksu; kevät\r\n"
    "1  1000        2500           0\r\n2  3000           0        2500\r\n#\r\n";

// What the program wrote to its error stream, without the report a sanitized build's leak
// checker adds at the end.
std::string messagesOf(const std::string& errors) {
  // When the report is not there, find gives npos and substr returns the whole text.
  return errors.substr(0, errors.find("-----------------------------------------------------\n"
                                      "Suppressions used:"));
}

// The file the program itself makes of these book bytes.
std::string expectedCsv(const std::string& bookBytes, std::string_view name) {
  Book book;
  EXPECT_TRUE(parseBookFile(book, bookBytes).ok());
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  const Result<std::string> csv = exportCsv(book, name);
  return csv.ok() ? csv.value() : "(refused)";
}

TEST(ExportCommand, WritesEveryFileAsTheBookGivesItToAFileOrToStandardOutput) {
  TemporaryFolder folder;
  const std::string bytes = testing::ansi(kBook);
  const std::string book = folder.write("kerho.tvk", bytes);
  // Goes through the program's own list of exports, so a new one is tested here without a change,
  // as long as this book has what it needs.
  for (const CsvExportEntry& entry : csvExports()) {
    const std::string name(entry.name);
    const std::string csv = expectedCsv(bytes, entry.name);
    const std::string output = folder.file(name + ".csv");
    const auto toFile = runProcess(TILIVAKKA_BINARY, {"--export", name, book, "--output", output});
    EXPECT_EQ(toFile.exitCode, 0) << name << ": " << toFile.errors;
    // The run prints its result or its refusal, and the calculation's note is neither.
    EXPECT_EQ(toFile.output, "") << name;
    EXPECT_EQ(TemporaryFolder::read(output), csv) << name;

    // A lone "-" as the output means standard output, which must carry the same bytes as the file
    // and nothing else.
    const auto toStandardOutput =
        runProcess(TILIVAKKA_BINARY, {"--export", name, book, "--output", "-"});
    EXPECT_EQ(toStandardOutput.exitCode, 0) << name;
    EXPECT_EQ(toStandardOutput.output, csv) << name;
    EXPECT_EQ(messagesOf(toStandardOutput.errors), "") << name;
  }
}

TEST(ExportCommand, ARefusalLeavesNoFileAndAnOldOneAsItWas) {
  std::string unbalanced = kBook;
  // The pattern of 17 characters matches the credit opening of account 2000, because on the line
  // of 1000 more spaces follow the amount. The replacement is as long, so the columns stay in
  // place and the openings become 10000 against 9999.
  unbalanced.replace(unbalanced.find("      10000     0"), 17, "       9999     0");
  // Cuts the text at the receipt count and puts a count of 0 in its place, leaving the accounts as
  // they were.
  const std::string noReceipts =
      std::string(kBook).substr(0, std::string(kBook).find("1\r\n      1")) + "0\r\n";
  // Exit code 1 is for a book that was read but cannot be exported, 2 for one that could not be
  // read at all.
  const struct Case {
    const char* name;
    std::string bookBytes;
    const char* report;
    int exitCode;
    const char* message;
  } cases[] = {
      {"uneven openings", unbalanced, "tilikartta", 1, "Tilien alkusaldot eivät ole tasan!"},
      {"no receipts for the receipt list", noReceipts, "kuitit", 1,
       "Järjestelmään ei ole syötetty kuitteja!!!"},
      {"no receipts for the ledger", noReceipts, "paakirja", 1,
       "Järjestelmään ei ole syötetty kuitteja!!!"},
      {"an unreadable book", "x", "tilikartta", 2, "Tiedoston lukeminen epäonnistui!!!"},
  };
  for (const auto& c : cases) {
    // Each refusal is tried with and without an earlier output file, in a fresh folder, so nothing
    // from the previous round can hide a failure.
    for (const bool oldFile : {false, true}) {
      TemporaryFolder folder;
      const std::string book = folder.write("kirja.tvk", testing::ansi(c.bookBytes));
      if (oldFile) folder.write("ulos.csv", "vanha");
      const auto result = runProcess(
          TILIVAKKA_BINARY, {"--export", c.report, book, "--output", folder.file("ulos.csv")});
      EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
      EXPECT_NE(result.errors.find(c.message), std::string::npos)
          << c.name << ": " << result.errors;
      if (oldFile) {
        EXPECT_EQ(TemporaryFolder::read(folder.file("ulos.csv")), "vanha") << c.name;
      } else {
        // The book is the only thing left, so neither a started output nor a temporary file
        // remains.
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"kirja.tvk"}) << c.name;
      }
    }
  }
  // What shows no receipt needs none.
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(noReceipts));
  for (const char* report : {"tilikartta", "alkutase"}) {
    const auto result =
        runProcess(TILIVAKKA_BINARY, {"--export", report, book, "--output", folder.file("x.csv")});
    EXPECT_EQ(result.exitCode, 0) << report << ": " << result.errors;
  }
}

TEST(ExportCommand, AnOutputItCannotWriteOrThatIsTheBookIsRefused) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  TemporaryFolder folder;
  const std::string bytes = testing::ansi(kBook);
  const std::string book = folder.write("kirja.tvk", bytes);
  // Writing to this device fails as if the disk were full, which tests an error after the output
  // has been opened. Not every system has it, so this part is run only where it exists.
  if (std::filesystem::exists("/dev/full")) {
    const auto full =
        runProcess(TILIVAKKA_BINARY, {"--export", "paakirja", book, "--output", "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(messagesOf(full.errors), "Tulostiedostoa ei voi kirjoittaa.\n");
  }
  const auto intoFolder = runProcess(
      TILIVAKKA_BINARY, {"--export", "paakirja", book, "--output", folder.path().string()});
  EXPECT_EQ(intoFolder.exitCode, 1);
  EXPECT_EQ(messagesOf(intoFolder.errors), "Tulostiedostoa ei voi kirjoittaa.\n");

  // The target is relative to the folder of the link, so the link points to the book beside it.
  std::filesystem::create_symlink("kirja.tvk", folder.file("linkki.csv"));
  // Three ways to name the book: its own path, the same path through "./" and a symbolic link.
  // Comparing the paths as text would catch the first one alone.
  for (const std::string& output : {book, folder.file("./kirja.tvk"), folder.file("linkki.csv")}) {
    const auto result =
        runProcess(TILIVAKKA_BINARY, {"--export", "paakirja", book, "--output", output});
    EXPECT_EQ(result.exitCode, 64) << output;
    EXPECT_TRUE(result.errors.starts_with(
        "tilivakka: tuloste ei voi korvata kirjanpitotiedostoa: " + output + "\n"))
        << output << ": " << result.errors;
  }
  // Compared inside EXPECT_TRUE, so a failure does not print the bytes of the whole book.
  EXPECT_TRUE(TemporaryFolder::read(book) == bytes);
  // The link is still listed, so it was not replaced by an output file either.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"kirja.tvk", "linkki.csv"}));
}

// The period before kBook's, with a donation account kBook's chart no longer has.
constexpr const char* kPreviousBook =
    "Kerho ry.\r\n1.1.2025\r\n31.12.2025\r\n4\r\n"
    "1000 2        7000           0     0     0 Kassa\r\n"
    "2000 3           0        7000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3100 0           0           0     0     0 Lahjoitukset\r\n"
    "1\r\n      1     1  23220 1 Lahjoitus\r\n"
    "1  1000        2000           0\r\n2  3100           0        2000\r\n#\r\n";

// The same steps as in expectedCsv, but it returns the book itself, because the association export
// takes two calculated books at once.
Book calculatedBook(const std::string& bytes) {
  Book book;
  EXPECT_TRUE(parseBookFile(book, bytes).ok());
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

TEST(ExportCommand, TheAssociationStatementsWriteAColumnForEachPeriod) {
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  const Book current = calculatedBook(testing::ansi(kBook));
  const Book before = calculatedBook(testing::ansi(kPreviousBook));
  for (const char* name : {"tuloslaskelma-yhdistys", "tase-yhdistys"}) {
    for (const bool compare : {false, true}) {
      std::vector<std::string> arguments = {"--export", name, book, "--output", "-"};
      if (compare) arguments.insert(arguments.end(), {"--compare", previous});
      const auto result = runProcess(TILIVAKKA_BINARY, arguments);
      ASSERT_EQ(result.exitCode, 0) << name << ": " << result.errors;
      const Result<std::string> expected =
          exportAssociationCsv(current, compare ? &before : nullptr, name);
      ASSERT_TRUE(expected.ok()) << name;
      EXPECT_TRUE(result.output == expected.value()) << name << (compare ? " compared" : "");
      // The titles name the periods: this one, and the previous one only when compared.
      const std::string titles = result.output.substr(0, result.output.find("\r\n"));
      EXPECT_NE(titles.find("1.1.2026 - 31.12.2026"), std::string::npos) << name;
      // Compares two truth values: the previous period's title must be there when compared and
      // must be missing when not.
      EXPECT_EQ(titles.find("1.1.2025 - 31.12.2025") != std::string::npos, compare) << name;
      EXPECT_EQ(messagesOf(result.errors), "") << name;
    }
  }
}

TEST(ExportCommand, WrongOptionsAreUsageErrors) {
  // None of these files is created here. The expected code is 64 and not the 2 of an unreadable
  // book, so the options are checked before any file is opened.
  const struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {{"--export"}, "--export tarvitsee tulosteen nimen"},
      {{"--export", "paakirja", "kirja.tvk"},
       "--export tarvitsee kirjanpitotiedoston ja valitsimen --output"},
      {{"--export", "paakirja", "--output", "x.csv"},
       "--export tarvitsee kirjanpitotiedoston ja valitsimen --output"},
      {{"--export", "kassakirja", "kirja.tvk", "--output", "x.csv"},
       "tuntematon tuloste: kassakirja"},
      // The print's own "kaikki" is not a CSV file.
      {{"--export", "kaikki", "kirja.tvk", "--output", "x.csv"}, "tuntematon tuloste: kaikki"},
      {{"--print", "tase", "--export", "tase", "kirja.tvk", "--output", "x"},
       "anna vain yksi valitsimista --check, --print ja --export"},
      {{"--export", "tase", "--check", "kirja.tvk"},
       "anna vain yksi valitsimista --check, --print ja --export"},
  };
  for (const Case& c : cases) {
    const auto result = runProcess(TILIVAKKA_BINARY, c.arguments);
    EXPECT_EQ(result.exitCode, 64) << c.problem;
    // The problem has to be the first line of the error output; other text may follow it.
    EXPECT_TRUE(result.errors.starts_with("tilivakka: " + std::string(c.problem) + "\n"))
        << result.errors;
    EXPECT_EQ(result.output, "") << c.problem;
  }
}

}  // namespace
}  // namespace tilivakka
