/*
 * Tests the command line on two levels. Some tests run the built program as a process of its own
 * and look at its exit code, output and error stream; others call parseCommandLine and the text
 * functions directly, with file names that are never created. Messages and columns are written out
 * in the expectations, so changing one in the program means changing it here too.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/process.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::ansi;
using testing::runProcess;

// gtest makes a new fixture object for every test, so each has a temporary folder of its own.
// bookFile uses one fixed name, so a test that needs two books at once must rename the first.
class CheckCommand : public ::testing::Test {
 protected:
  std::string bookFile(const std::string& utf8Content) {
    return folder_.write("kirja.tvk", ansi(utf8Content));
  }
  static testing::ProcessResult run(const std::vector<std::string>& arguments) {
    return runProcess(TILIVAKKA_BINARY, arguments);
  }

  testing::TemporaryFolder folder_;
};

// The 5 is the number of account rows and must change with them. Amounts are in cents: 150000 is
// printed as 1500,00. Tests that need receipts append them to this text.
const std::string kChart =
    "Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n"
    "5\r\n"
    "1000 2      150000           0     0     0 Kassa\r\n"
    "2000 3           0      150000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "9000 5           0           0  3000  3999 Tuotot yhteensä\r\n";

TEST_F(CheckCommand, PrintsTheCalculatedChartAfterTheSuccessMessage) {
  // The receipt debits account 1000 and credits 3000 with 5000 cents. 150000 + 5000 gives 1550,00
  // on account 1000; row 9000 repeats the 50,00 of account 3000, which lies in its range
  // 3000-3999; and the result account 2900 shows the profit as 50,00 in debit.
  const auto result =
      run({"--check", bookFile(kChart + "1\r\n 1 1 8239 1 Jäsenmaksu\r\n"
                                        "1 1000 5000 0\r\n2 3000 0 5000\r\n#\r\n")});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output,
            "Kuittien kirjaukset on laskettu onnistuneesti tileille.\n"
            "1000\t2\t1500,00\t0,00\t1550,00\t0,00\tKassa\n"
            "2000\t3\t0,00\t1500,00\t0,00\t1500,00\tOma pääoma\n"
            "2900\t4\t0,00\t0,00\t50,00\t0,00\tTilikauden tulos\n"
            "3000\t0\t0,00\t0,00\t0,00\t50,00\tJäsenmaksut\n"
            "9000\t5\t0,00\t0,00\t0,00\t50,00\tTuotot yhteensä\n");
  EXPECT_EQ(result.errors, "");
}

TEST_F(CheckCommand, RefusalsAndUnreadableFilesGoToTheErrorStream) {
  // Exit code 2 is for a file that does not read as a book, 1 for a book that reads but is refused
  // or cannot be calculated. "not a book" promises two accounts and has x for the type of the
  // second, on row 6; "check refuses" has no result account; "calculation stops" uses account
  // 5555, which the chart lacks.
  struct Case {
    const char* name;
    std::string file;
    int exitCode;
    const char* errors;
    const char* reason;  // the reader's, after the file's name on the next line; none for none
  } cases[] = {
      {"missing", "", 2, "Tiedoston lukeminen epäonnistui!!!\n", "tiedostoa ei ole"},
      {"not a book", "N\r\nA\r\nL\r\n2\r\n1000 2 100 0 0 0 Kassa\r\n1000 x\r\n", 2,
       "Tiedoston lukeminen epäonnistui!!!\n",
       "ei ole kirjanpitotiedosto: rivi 6, tilin tyyppi: ei ole luku"},
      {"check refuses", "N\r\nA\r\nL\r\n1\r\n1000 2 100 0 0 0 Kassa\r\n0\r\n", 1,
       "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten.\n", nullptr},
      {"calculation stops",
       kChart + "1\r\n 4 7 8239 1 Väärä tili\r\n1 5555 1 0\r\n2 3000 0 1\r\n#\r\n", 1,
       "Kuitissa 4/7: Väärä tili\non käytetty tuntematonta tiliä!\n", nullptr},
  };
  for (const auto& c : cases) {
    // An empty text stands for a file that is not there: the name is given but nothing is written
    // under it.
    const std::string path = c.file.empty() ? folder_.file("puuttuu.tvk") : bookFile(c.file);
    const auto result = run({"--check", path});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(result.errors,
              std::string(c.errors) + (c.reason ? path + ": " + c.reason + "\n" : ""))
        << c.name;
    EXPECT_EQ(result.output, "") << c.name;
  }
}

TEST_F(CheckCommand, AFifoOrAFileLargerThanAnyBookIsRefusedWithoutWaitingOrReading) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  const std::string fifo = folder_.file("putki.tvk");
  // Nothing writes to this FIFO, so a program that opened it for plain reading would wait, and the
  // test would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: as large as the reader must refuse, without writing the bytes.
  const std::string large = folder_.file("suuri.tvk");
  // bookFile runs first and makes kirja.tvk, which is then stretched past the 16 Mt that the
  // message names and renamed below.
  std::filesystem::resize_file(bookFile(kChart), 17 * 1024 * 1024);
  std::filesystem::rename(folder_.file("kirja.tvk"), large);
  // The pairs must all have one type for the braced list to compile, hence the std::string around
  // "/dev/null".
  for (const auto& [path, reason] :
       {std::pair{fifo, "on nimetty putki (FIFO), ei tiedosto"},
        std::pair{large, "liian suuri (kirjanpito on enintään 16 Mt)"},
        std::pair{folder_.path().string(), "on kansio, ei tiedosto"},
        std::pair{std::string("/dev/null"), "on laite, ei tiedosto"}}) {
    const auto result = run({"--check", path});
    EXPECT_EQ(result.exitCode, 2) << path;
    EXPECT_EQ(result.errors, "Tiedoston lukeminen epäonnistui!!!\n" + path + ": " + reason + "\n")
        << path;
  }
}

TEST(CommandLineOptions, HelpAndUsage) {
  const auto help = runProcess(TILIVAKKA_BINARY, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, usageText());
  // The first list names its type, and the plain braces after it take theirs from it. Code 64 sets
  // a usage error apart from the 1 and 2 of --check.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--bogus"}, {"--check"}, {"--check", "a.tvk", "b.tvk"}}) {
    const auto result = runProcess(TILIVAKKA_BINARY, wrong);
    EXPECT_EQ(result.exitCode, 64) << wrong[0];
    EXPECT_NE(result.errors.find(usageText()), std::string::npos) << wrong[0];
    EXPECT_EQ(result.output, "") << wrong[0];
  }
}

TEST(CommandLineOptions, TheWindowWithoutADisplaySaysSoAndNamesTheBatchCommands) {
  TILIVAKKA_UNIX_ONLY("a display the environment names: a Windows session always has its desktop");
  testing::TemporaryFolder home;
  // No display is named here. A Wayland client without WAYLAND_DISPLAY tries wayland-0 in
  // XDG_RUNTIME_DIR, so that variable points to a fresh folder without such a socket.
  const auto result = runProcess(
      TILIVAKKA_BINARY, {},
      {"LC_ALL=C", "HOME=" + home.path().string(), "XDG_RUNTIME_DIR=" + home.path().string(),
       "XDG_CONFIG_HOME=" + home.path().string()});
  EXPECT_EQ(result.exitCode, 69);
  EXPECT_EQ(result.errors, noDisplayText());
  EXPECT_NE(result.errors.find("--check, --print"), std::string::npos);
  EXPECT_NE(result.errors.find("the window needs a display"), std::string::npos);
}

TEST(CommandLineOptions, VersionPrintsTheProgramsVersionAndNothingElse) {
  // "tilivakka 1.21.0\n": three numbers, as the package's version has them.
  unsigned major = 0, minor = 0, patch = 0;
  char end = 0;
  // The fourth conversion takes the character after the last number, so the count reaches 4 only
  // when something follows it.
  EXPECT_EQ(
      std::sscanf(versionText().c_str(), "tilivakka %u.%u.%u%c", &major, &minor, &patch, &end), 4)
      << versionText();
  EXPECT_EQ(end, '\n');
  // Building the text again from the numbers catches what sscanf lets by, such as a leading zero
  // ("1.021.0" also scans as 1, 21 and 0) or text after the line's end.
  EXPECT_EQ(versionText(), "tilivakka " + std::to_string(major) + "." + std::to_string(minor) +
                               "." + std::to_string(patch) + "\n");
  // Asked for anywhere before an option that is wrong, the version is all the user wants.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--version"},
                                                    {"kirja.tvk", "--version"},
                                                    {"--version", "--bogus"}}) {
    const auto result = runProcess(TILIVAKKA_BINARY, arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments.back();
    EXPECT_EQ(result.output, versionText()) << arguments.back();
    EXPECT_EQ(result.errors, "") << arguments.back();
  }
  EXPECT_NE(usageText().find("--version"), std::string::npos);
}

TEST(CommandLineOptions, PrintTakesTheArchiveBesideTheReports) {
  for (const char* report : {"kaikki", "tilikartta", "tase"}) {
    const CommandLine line =
        parseCommandLine({"--print", report, "kirja.tvk", "--output", "o.pdf"});
    EXPECT_EQ(line.action, CommandLine::Action::Print) << report << ": " << line.problem;
    EXPECT_EQ(line.report, report);
  }
  // Report names are matched by case: "Kaikki" is not "kaikki".
  EXPECT_EQ(parseCommandLine({"--print", "Kaikki", "kirja.tvk", "--output", "o.pdf"}).action,
            CommandLine::Action::Usage);
  EXPECT_NE(usageText().find("tuloslaskelma tai tase, tai kaikki"), std::string::npos);
}

TEST(CommandLineOptions, CompareTakesThePreviousBookOfTheAssociationStatements) {
  // --compare is accepted with the -yhdistys statements, before or after the command. With other
  // reports, with --check, without a command, or with its value missing or empty, it is a usage
  // error. The failure message reads the first two arguments, so a row needs at least two.
  const struct Case {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    const char* comparePath;  // of a line that is no usage error
  } cases[] = {
      {{"--print", "tuloslaskelma-yhdistys", "k.tvk", "--compare", "e.tvk", "--output", "o.pdf"},
       CommandLine::Action::Print,
       "e.tvk"},
      {{"--compare", "e.tvk", "--export", "tase-yhdistys", "k.tvk", "--output", "o.csv"},
       CommandLine::Action::Export,
       "e.tvk"},
      {{"--print", "tase-yhdistys", "k.tvk", "--output", "o.pdf"}, CommandLine::Action::Print, ""},
      {{"--print", "tase", "k.tvk", "--compare", "e.tvk", "--output", "o.pdf"},
       CommandLine::Action::Usage,
       "e.tvk"},
      {{"--export", "kuitit", "k.tvk", "--compare", "e.tvk", "--output", "o.csv"},
       CommandLine::Action::Usage,
       "e.tvk"},
      {{"--check", "k.tvk", "--compare", "e.tvk"}, CommandLine::Action::Usage, ""},
      {{"k.tvk", "--compare", "e.tvk"}, CommandLine::Action::Usage, ""},
      {{"--print", "tase-yhdistys", "k.tvk", "--output", "o.pdf", "--compare"},
       CommandLine::Action::Usage,
       ""},
      {{"--print", "tase-yhdistys", "k.tvk", "--compare", "", "--output", "o.pdf"},
       CommandLine::Action::Usage,
       ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action)
        << c.arguments[0] << " " << c.arguments[1] << ": " << line.problem;
    // After a usage error the path is not compared, so the value those rows give for it has no
    // effect.
    if (line.action != CommandLine::Action::Usage) {
      EXPECT_EQ(line.comparePath, c.comparePath) << c.arguments[1];
    }
  }
  EXPECT_NE(usageText().find("[--compare EDELLINEN.tvk]"), std::string::npos);
}

TEST(CommandLineOptions, ParsesTheBookPathAfterOrBeforeCheck) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--check", "kirja.tvk"}, {"kirja.tvk", "--check"}}) {
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Check);
    EXPECT_EQ(line.bookPath, "kirja.tvk");
  }
  // A book alone, or no argument at all, opens the window.
  EXPECT_EQ(parseCommandLine({"kirja.tvk"}).action, CommandLine::Action::OpenWindow);
  EXPECT_EQ(parseCommandLine({}).action, CommandLine::Action::OpenWindow);
}

}  // namespace
}  // namespace tilivakka
