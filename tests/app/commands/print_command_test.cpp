/*
 * Runs the built program as a child process with --print and judges each run by its exit code, its
 * two captured streams and the files left in a temporary folder. The tests expect 0 for a finished
 * report, 1 for a refusal or an output that cannot be written, 2 for a book that cannot be read
 * and 64 for wrong options or an output that would replace a book. Most books are kBook itself or
 * a copy with one piece of its text replaced, passed through testing::ansi on the way to disk.
 * Words, page counts and outlines are read back from the PDF with helper programs. The last test
 * stays inside the test process and prints from the menu against a scripted printer and user
 * interface.
 */
#include "app/commands/print_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>
#include <variant>

#include "app/shared/calculated_book.h"
#include "app/shared/report_pdf.h"
#include "app/shared/tasekirja_companion.h"
#include "file/book_file.h"
#include "platform/console/console_window.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/book_generator.h"
#include "support/other_user.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/shell_fixture.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

// Several tests search this text for exact runs of digits and spaces and replace them, so its
// column widths and line ends matter here. A search that finds nothing hands npos to
// std::string::replace, which throws std::out_of_range and fails the test.
constexpr const char* kBook = testing::kSmallBookFile;

// What the program wrote to its error stream, without the report a sanitized build's leak
// checker adds at the end.
std::string messagesOf(const std::string& errors) {
  // Both lines must stand together, so a row of dashes in the program's own message cuts nothing.
  // Everything from the row on is dropped. A test that checks how the error stream ends needs
  // this, such as the one that sends the PDF to /dev/stderr and looks for the closing %%EOF.
  const auto report = errors.find(
      "-----------------------------------------------------\n"
      "Suppressions used:");
  return report == std::string::npos ? errors : errors.substr(0, report);
}

// lstat does not follow a symbolic link, so a link reports S_IFLNK and not the type of its target;
// that is how the tests see that a link was written through and not replaced. A path that cannot
// be examined gives 0, which equals none of the types the tests expect.
mode_t fileTypeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// The program run as the user nobody when the test runs as root, so that a file's permissions
// bind it; else why it cannot be: no setpriv, or a build in a folder nobody may not enter (a
// checkout in root's home folder).
std::variant<std::vector<std::string>, std::string> asNormalUser(
    std::vector<std::string> arguments) {
  // The first alternative of the result is a whole command with the program to start at index 0,
  // the second a reason for GTEST_SKIP. Away from root, the file permissions already bind the
  // process, so the program is started directly.
  if (::geteuid() != 0) {
    arguments.insert(arguments.begin(), TILIVAKKA_BINARY);
    return arguments;
  }
  if (::access("/usr/bin/setpriv", X_OK) != 0) {
    return std::string("runs as root and has no setpriv to run as nobody");
  }
  // The question is put as the normal user because root's own access check would pass where nobody
  // is stopped by a parent folder. The lambda's true arrives as 1; comparing with 1 turns away
  // both a 0 and an empty optional, where no answer came back.
  const std::optional<int> reaches = testing::runAsNormalUser([] {
    return ::access(TILIVAKKA_BINARY, X_OK) == 0 && ::access(TILIVAKKA_PDF_MODULE, R_OK) == 0;
  });
  if (reaches != 1) {
    return std::string("nobody cannot run the program and its PDF module where the build is");
  }
  // setpriv takes its own options first and then the command, so the program's path goes last in
  // this list and the caller's arguments follow it. --clear-groups drops root's supplementary
  // groups, which could otherwise still open files to the process.
  arguments.insert(arguments.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                       "--clear-groups", TILIVAKKA_BINARY});
  return arguments;
}

TEST(PrintCommand, WritesTheReportAsAPdfWithItsTextsInPlace) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  // Each pair holds the report's name on the command line and a word of its printed title, which
  // must be found exactly once on the single page. The opening balance sheet is headed "Avaava
  // tase,", so its first word is the one looked for.
  for (const auto& [report, title] :
       {std::pair{"tilikartta", "Tilikartta,"}, std::pair{"paivakirja", "Päiväkirja,"},
        std::pair{"paakirja", "Pääkirja,"}, std::pair{"tuloslaskelma", "Tuloslaskelma,"},
        std::pair{"tase", "Tase"}, std::pair{"alkutase", "Avaava"}}) {
    const std::string pdf = folder.file(std::string(report) + ".pdf");
    const auto result = runProcess(TILIVAKKA_BINARY, {"--print", report, book, "--output", pdf});
    ASSERT_EQ(result.exitCode, 0) << report << ": " << result.errors;
    const auto text = testing::readPdfText(pdf);
    ASSERT_TRUE(text.has_value()) << report;
    ASSERT_EQ(text->pages.size(), 1u) << report;
    const auto titles = text->find(title);
    ASSERT_EQ(titles.size(), 1u) << report;
    // The header's period line starts 20 mm into the printable area, which starts 5 mm in.
    const auto association = text->find("Kerho");
    ASSERT_FALSE(association.empty()) << report;
    // PDF positions are in points, 72 to the inch of 25.4 mm: 5 + 20 = 25 mm gives 25 / 25.4 * 72
    // = 70.87 points. The tolerance of one point is about 0.35 mm.
    EXPECT_NEAR(association[0].xMin, 25 / 25.4 * 72, 1.0) << report;
    // At least one of the three words must be there. The reports show different parts of the book,
    // so no single word is asked of all six.
    EXPECT_FALSE(text->find("Kassa").empty() && text->find("Jäsenmaksu").empty() &&
                 text->find("Jäsenmaksut").empty())
        << report;
  }
}

TEST(PrintCommand, ARefusalLeavesNoFileBehind) {
  TemporaryFolder folder;
  std::string unbalanced = kBook;
  // Both strings are 17 characters long, so the columns after the amount stay where they were.
  // Lowering one opening balance from 10000 to 9999 leaves the debit and credit openings one unit
  // apart, which is what the calculation refuses.
  unbalanced.replace(unbalanced.find("      10000     0"), 17, "       9999     0");
  const struct Case {
    const char* name;
    std::string bookBytes;
    const char* report;
    int exitCode;
    const char* message;
  } cases[] = {
      {"uneven openings", unbalanced, "tilikartta", 1, "Tilien alkusaldot eivät ole tasan!"},
      {"no receipts for the journal",
       std::string(kBook).substr(0, std::string(kBook).find("1\r\n      1")) + "0\r\n",
       "paivakirja", 1, "Järjestelmään ei ole syötetty kuitteja!!!"},
      {"an unreadable book", "x", "tilikartta", 2, "Tiedoston lukeminen epäonnistui!!!"},
  };
  for (const auto& c : cases) {
    // The cases share one folder, and each writes its book over the last one under the same name.
    // The folder therefore holds a single file before every run, and any output or temporary file
    // a refusal left would show in the entries below.
    const std::string book = folder.write("kirja.tvk", testing::ansi(c.bookBytes));
    const auto result = runProcess(
        TILIVAKKA_BINARY, {"--print", c.report, book, "--output", folder.file("ulos.pdf")});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.name << ": " << result.errors;
    // A refusal after the calculation is the run's only word: no note of success before it.
    EXPECT_EQ(result.output, "") << c.name;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kirja.tvk"}) << c.name;
  }
}

TEST(PrintCommand, PrintsEveryReportIntoOneFileAsKaikki) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  const std::string pdf = folder.file("kaikki.pdf");
  // The loader's own account of the libraries it loads: the batch path never loads Qt.
  const auto result = runProcess(TILIVAKKA_BINARY, {"--print", "kaikki", book, "--output", pdf},
                                 {"LC_ALL=C", "LD_DEBUG=libs"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  // LD_DEBUG=libs makes glibc's loader write its search for libraries to the error stream. That
  // stream is therefore full even in a good run and can only be searched for a name, not compared
  // with an empty string as in other tests.
  EXPECT_EQ(result.errors.find("libQt6"), std::string::npos);
  // Each report of this book is one page, the association's statements after the six.
  EXPECT_EQ(testing::pdfInfoField(pdf, "Pages"), "8");
  // Page numbers in the outline count from 1. As each report fills one page, the entry in place n
  // points to page n; a report that grew to two pages would move every later entry and the page
  // count above.
  EXPECT_EQ(testing::pdfOutline(pdf), (std::vector<testing::PdfOutlineEntry>{
                                          {"Alkutase", 1},
                                          {"Tilikartta", 2},
                                          {"Päiväkirja", 3},
                                          {"Pääkirja", 4},
                                          {"Tuloslaskelma", 5},
                                          {"Tase", 6},
                                          {"Tuloslaskelma (yhdistys)", 7},
                                          {"Tase (yhdistys)", 8},
                                      }));
}

TEST(PrintCommand, KaikkiRefusedLeavesTheOutputAsItWas) {
  TemporaryFolder folder;
  std::string unbalanced = kBook;
  unbalanced.replace(unbalanced.find("      10000     0"), 17, "       9999     0");
  // The search finds the line with the number of receipts, a 1, together with the start of the
  // first receipt under it. Cutting there and writing 0 as the count gives a book with its
  // accounts intact and an empty journal, still well formed, so the run ends in the journal's
  // refusal and not in a reading error.
  const std::string withoutReceipts =
      std::string(kBook).substr(0, std::string(kBook).find("1\r\n      1")) + "0\r\n";
  const struct Case {
    const char* name;
    std::string bookBytes;
    bool outputExists;
    const char* message;
  } cases[] = {
      {"balances not calculable, a new file", unbalanced, false,
       "Tilien alkusaldot eivät ole tasan!"},
      {"balances not calculable, an old file", unbalanced, true,
       "Tilien alkusaldot eivät ole tasan!"},
      // The first two reports could be printed; the journal's guard stops all of them.
      {"no receipts, an old file", withoutReceipts, true,
       "Järjestelmään ei ole syötetty kuitteja!!!"},
  };
  for (const auto& c : cases) {
    const std::string book = folder.write("kirja.tvk", testing::ansi(c.bookBytes));
    const std::string output = folder.file("ulos.pdf");
    // The folder is shared by the cases, so the output of the one before is cleared first. Without
    // this, the case for a new file would depend on its place in the table.
    std::filesystem::remove(output);
    if (c.outputExists) folder.write("ulos.pdf", "vanha tuloste");
    const auto result =
        runProcess(TILIVAKKA_BINARY, {"--print", "kaikki", book, "--output", output});
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.name << ": " << result.errors;
    if (c.outputExists) {
      // The old text must be whole, and the list of entries must show no temporary file beside it.
      // Together they prove that the output is not touched before every report has passed its
      // guard.
      EXPECT_EQ(TemporaryFolder::read(output), "vanha tuloste") << c.name;
      EXPECT_EQ(folder.entries(), (std::vector<std::string>{"kirja.tvk", "ulos.pdf"})) << c.name;
    } else {
      EXPECT_EQ(folder.entries(), std::vector<std::string>{"kirja.tvk"}) << c.name;
    }
  }
}

TEST(PrintCommand, RefusesAnOutputThatIsTheBookItself) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  // Only the first name equals the book's path as text. The other three reach the same file by
  // another spelling, a symbolic link and a second directory entry, so comparing path strings
  // would let them through and the book would be overwritten.
  for (const auto& [name, outputName] :
       {std::pair{"the same path", "kirja.tvk"}, std::pair{"another spelling", "./kirja.tvk"},
        std::pair{"a symbolic link", "linkki.pdf"}, std::pair{"a hard link", "toinen-nimi.pdf"}}) {
    TemporaryFolder folder;
    const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
    // The link's target is a bare name, which is resolved from the folder the link is in, whatever
    // the working directory of the program.
    std::filesystem::create_symlink("kirja.tvk", folder.file("linkki.pdf"));
    std::filesystem::create_hard_link(book, folder.file("toinen-nimi.pdf"));
    const std::string output = folder.file(outputName);
    const auto result =
        runProcess(TILIVAKKA_BINARY, {"--print", "tilikartta", book, "--output", output});
    EXPECT_EQ(result.exitCode, 64) << name;
    // The message repeats the output as it was given on the command line, not the file it leads
    // to. Only the start is compared, since more text may follow on the error stream.
    EXPECT_TRUE(result.errors.starts_with(
        "tilivakka: tuloste ei voi korvata kirjanpitotiedostoa: " + output + "\n"))
        << name << ": " << result.errors;
    // Not EXPECT_EQ: a failure would print the whole PDF.
    EXPECT_TRUE(TemporaryFolder::read(book) == testing::ansi(kBook)) << name;
    // Equal contents alone would not show that the book was left alone: a new file moved over its
    // name would have the same bytes but part it from its hard link. Both names must still lead to
    // one file.
    EXPECT_TRUE(std::filesystem::equivalent(book, folder.file("toinen-nimi.pdf"))) << name;
    EXPECT_EQ(fileTypeOf(folder.file("linkki.pdf")), S_IFLNK) << name;
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"kirja.tvk", "linkki.pdf", "toinen-nimi.pdf"}))
        << name;
  }
}

// A stream opened on the book for the program: posix_spawn is Unix only.
#ifndef _WIN32
TEST(PrintCommand, RefusesAStandardOutputAppendingToTheBook) {
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  // As the shell's `--output - >> kirja.tvk` would start it.
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  // The open happens in the child before the program starts, so the program gets the book only as
  // descriptor 1 and never sees its name as the output. It has to recognise the file behind the
  // descriptor. There is no O_CREAT, so the book must already exist.
  posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, book.c_str(), O_WRONLY | O_APPEND, 0);
  posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> arguments{TILIVAKKA_BINARY, "--print", "tilikartta", book,
                                     "--output",       "-"};
  std::vector<char*> argv;
  // argv holds pointers into the strings of arguments, so that vector must stay alive and
  // unchanged until posix_spawn has returned. The null pointer pushed last marks the end of the
  // list.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, TILIVAKKA_BINARY, &streams, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&streams);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; a child
  // killed by a signal fails here too. The error stream went to /dev/null, which leaves the exit
  // code and the untouched book as the evidence.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 64) << status;
  EXPECT_TRUE(TemporaryFolder::read(book) == testing::ansi(kBook));
}
#endif

TEST(PrintCommand, WritesThroughALinkIntoTheFileItNames) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  for (const auto& [name, targetExists] :
       {std::pair{"an existing file", true}, std::pair{"a dangling link", false}}) {
    const std::string target = folder.file("kohde.pdf");
    // Each round builds the target and the link anew, because the round before left both behind.
    // Removing a name that is not there is no error for std::filesystem::remove. In the second
    // round the link points to nothing, and the program has to create kohde.pdf through it.
    std::filesystem::remove(target);
    if (targetExists) folder.write("kohde.pdf", "vanha tuloste");
    const std::string link = folder.file("linkki.pdf");
    std::filesystem::remove(link);
    std::filesystem::create_symlink("kohde.pdf", link);
    const auto result =
        runProcess(TILIVAKKA_BINARY, {"--print", "tilikartta", book, "--output", link});
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.errors;
    // A finished PDF moved onto the link's own name would turn the link into a regular file and
    // leave the target as it was. The type of the link and the contents of the target are checked
    // together to rule that out.
    EXPECT_EQ(fileTypeOf(link), S_IFLNK) << name;
    EXPECT_TRUE(TemporaryFolder::read(target).starts_with("%PDF-")) << name;
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"kirja.tvk", "kohde.pdf", "linkki.pdf"}))
        << name;
  }
}

TEST(PrintCommand, WritesADeviceOrAStandardStreamAsItIs) {
  TILIVAKKA_UNIX_ONLY("/dev and its streams");
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  enum class Stream { None, Output, Errors };
  const struct Case {
    const char* output;
    const char* keeps;  // a path that must keep its type through the run
    mode_t type;
    Stream receives;  // the captured stream that gets the PDF
  } cases[] = {
      {"/dev/null", "/dev/null", S_IFCHR, Stream::None},
      {"-", "/dev/stdout", S_IFLNK, Stream::Output},
      {"/dev/stdout", "/dev/stdout", S_IFLNK, Stream::Output},
      // The captured streams are unnamed files: no name to replace.
      {"/dev/stderr", "/dev/stderr", S_IFLNK, Stream::Errors},
  };
  for (const Case& c : cases) {
    // The types are taken before the run as a precondition and again after it. A root user could
    // really replace /dev/null with a regular file, and that would harm the whole machine, so the
    // second check matters most when the tests run as root.
    ASSERT_EQ(fileTypeOf(c.keeps), c.type) << c.output << ": the system has no usual " << c.keeps;
    const auto result =
        runProcess(TILIVAKKA_BINARY, {"--print", "tilikartta", book, "--output", c.output});
    EXPECT_EQ(result.exitCode, 0) << c.output;
    EXPECT_EQ(fileTypeOf(c.keeps), c.type) << c.output;
    const std::string pdf =
        c.receives == Stream::Errors ? messagesOf(result.errors) : result.output;
    if (c.receives != Stream::None) {
      EXPECT_TRUE(pdf.starts_with("%PDF-")) << c.output;
      EXPECT_TRUE(pdf.ends_with("%%EOF\n")) << c.output;
    }
    // The stream that did not receive the PDF must be empty: the errors when the PDF went to
    // standard output, the output in the other cases. With /dev/null neither stream receives it,
    // so the errors get a check of their own below.
    EXPECT_TRUE((c.receives == Stream::Output ? messagesOf(result.errors) : result.output).empty())
        << c.output;
    if (c.receives == Stream::None) {
      EXPECT_EQ(messagesOf(result.errors), "") << c.output;
    }
  }
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kirja.tvk"});
}

// A FIFO is Unix only.
#ifndef _WIN32
TEST(PrintCommand, WritesIntoANamedPipe) {
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  const std::string pipe = folder.file("putki");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Open before the program starts, so that its open does not wait; read while it writes, since
  // a report fills more than the pipe holds.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::atomic<bool> finished{false};
  std::string received;
  // From here to the join, use no fatal assertion: it would return from the test and destroy a
  // thread that is still joinable, which ends the whole test program through std::terminate. The
  // expectations therefore come after the join.
  std::thread reading([&] {
    char buffer[4096];
    for (;;) {
      // The limit of 20 ms brings the loop round again when nothing arrives, so that it can notice
      // that the run has finished.
      pollfd wait{reader, POLLIN, 0};
      ::poll(&wait, 1, 20);
      // A read of 0 means that no writer has the pipe open, which is true before the program opens
      // it as well as after it has closed it; only finished tells the two apart. With a writer
      // present but no data, the non-blocking read gives -1, and the loop simply tries again.
      const ssize_t got = ::read(reader, buffer, sizeof buffer);
      if (got > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 && finished) {
        break;  // no writer any more and none to come
      } else if (got == 0) {
        ::usleep(1000);  // no writer yet
      }
    }
  });
  const auto result =
      runProcess(TILIVAKKA_BINARY, {"--print", "tilikartta", book, "--output", pipe});
  // Set only after runProcess has returned, so the program is gone by then. The join makes it
  // possible to read received without a lock, and the descriptor is closed only when the thread no
  // longer reads from it.
  finished = true;
  reading.join();
  ::close(reader);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(fileTypeOf(pipe), S_IFIFO);
  EXPECT_TRUE(received.starts_with("%PDF-"));
  EXPECT_TRUE(received.ends_with("%%EOF\n"));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"kirja.tvk", "putki"}));
}
#endif

// Only the moment a PDF was made differs between two makings of it.
std::string withoutCreationDate(std::string pdf) {
  // The characters between "(D:" and the closing parenthesis become X one for one, so
  // "(D:20260102)" would turn into "(D:XXXXXXXX)". The length and every offset in the file stay
  // the same, and any other difference still shows. A PDF without the field comes back unchanged.
  const std::string field = "/CreationDate (D:";
  if (const auto at = pdf.find(field); at != std::string::npos) {
    const auto end = pdf.find(')', at);
    for (auto i = at + field.size(); i < end; ++i) pdf[i] = 'X';
  }
  return pdf;
}

// The pages go to every kind of output as they are made, through buffers, a temporary file and
// copies: the file must be the very bytes of the PDF made whole in memory.
TEST(PrintCommand, ThePdfIsTheSameBytesWhereverItGoes) {
  TILIVAKKA_UNIX_ONLY("a symbolic link made by symlink");
  TemporaryFolder folder;
  const std::string book = folder.file("kirja.tvk");
  // Long enough for many pages and a file of several hundred kilobytes.
  ASSERT_TRUE(writeBookFile(
      testing::generateBook({.seed = 3, .accounts = 60, .sumAccounts = 4, .receipts = 1500}), book,
      BookFileContent::WholeBook));
  CalculatedBook calculated = readCalculatedBook(book);
  ASSERT_TRUE(calculated.book.ok());
  platform::ConsoleWindow console(stderr, stderr);
  for (const char* report : {"paivakirja", "kaikki"}) {
    SCOPED_TRACE(report);
    // The expected bytes are made in this process from the same book file that the program is
    // given, so the two makings differ only in their route to the output.
    const Result<ReportPdf> made = makeReportPdf(report, calculated.book.value(), console);
    ASSERT_TRUE(made.ok());
    const std::string expected = withoutCreationDate(made.value().pdf);
    // Guards the premise of the test: should the generated book ever become small, this fails,
    // where otherwise the comparisons could pass without the PDF having outgrown a buffer.
    ASSERT_GT(expected.size(), 300000u);

    // A new file, a longer file replaced, one with a second name written in place, a link.
    const std::string longer(expected.size() + 5000, 'v');
    folder.write("vanha.pdf", longer);
    folder.write("kaksi.pdf", longer);
    ASSERT_EQ(::link(folder.file("kaksi.pdf").c_str(), folder.file("toinen.pdf").c_str()), 0);
    ASSERT_EQ(::symlink("vanha.pdf", folder.file("linkki.pdf").c_str()), 0);
    for (const char* output : {"uusi.pdf", "vanha.pdf", "kaksi.pdf", "linkki.pdf"}) {
      const auto result =
          runProcess(TILIVAKKA_BINARY, {"--print", report, book, "--output", folder.file(output)});
      EXPECT_EQ(result.exitCode, 0) << output << ": " << result.errors;
      EXPECT_TRUE(withoutCreationDate(TemporaryFolder::read(folder.file(output))) == expected)
          << output;
    }
    // This name was never given as an output. It has the new bytes only if kaksi.pdf was written
    // in place; a new file moved over kaksi.pdf would leave the old text here.
    EXPECT_TRUE(withoutCreationDate(TemporaryFolder::read(folder.file("toinen.pdf"))) == expected);
    const auto toStandardOutput =
        runProcess(TILIVAKKA_BINARY, {"--print", report, book, "--output", "-"});
    EXPECT_EQ(toStandardOutput.exitCode, 0);
    EXPECT_TRUE(withoutCreationDate(toStandardOutput.output) == expected) << "standard output";
    // The next report needs these names free: link and symlink fail on a name that exists, and
    // uusi.pdf has to be new again. Removing the symbolic link takes away the link itself, even
    // though its target went earlier in the list.
    for (const char* made : {"uusi.pdf", "vanha.pdf", "kaksi.pdf", "toinen.pdf", "linkki.pdf"}) {
      std::filesystem::remove(folder.file(made));
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kirja.tvk"});
  }
}

TEST(PrintCommand, LeavesAnOutputItCannotWriteAsItWas) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  // /dev/full can be opened, but every write to it fails for want of space. The error therefore
  // comes only while the PDF is being written or flushed, and the program must notice it there and
  // not end with 0.
  const auto result =
      runProcess(TILIVAKKA_BINARY, {"--print", "tilikartta", book, "--output", "/dev/full"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(messagesOf(result.errors), "Tulostiedostoa ei voi kirjoittaa.\n");
  // Clearing away a half-written output must not reach a device: it has to be there afterwards
  // with its type unchanged.
  EXPECT_EQ(fileTypeOf("/dev/full"), S_IFCHR);
  // A folder given as the output is not written into.
  const auto folderResult = runProcess(
      TILIVAKKA_BINARY, {"--print", "tilikartta", book, "--output", folder.path().string()});
  EXPECT_EQ(folderResult.exitCode, 1);
  EXPECT_EQ(messagesOf(folderResult.errors), "Tulostiedostoa ei voi kirjoittaa.\n");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kirja.tvk"});
}

// The folder lets the user create and rename files, so moving a new PDF over ulos.pdf would
// succeed in spite of its mode 0444. The test demands that the file's own permissions decide. Root
// is not bound by them, which is why the program is run as another user then.
TEST(PrintCommand, LeavesAFileTheUserMayNotWriteAsItIs) {
  TemporaryFolder folder;
  // The user may make files in the folder, only not write this one.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  const std::string output = folder.write("ulos.pdf", "vanha tuloste");
  ::chmod(book.c_str(), 0644);
  ::chmod(output.c_str(), 0444);
  const auto asNobody = asNormalUser({"--print", "tilikartta", book, "--output", output});
  if (const auto* why = std::get_if<std::string>(&asNobody)) GTEST_SKIP() << *why;
  const auto& command = std::get<std::vector<std::string>>(asNobody);
  // command[0] is the program itself or, under root, setpriv; runProcess takes that apart from the
  // arguments, so the rest is copied from the second element on.
  const auto result =
      runProcess(command[0], std::vector<std::string>(command.begin() + 1, command.end()));
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(messagesOf(result.errors), "Tulostiedostoa ei voi kirjoittaa.\n");
  EXPECT_TRUE(TemporaryFolder::read(output) == "vanha tuloste");
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"kirja.tvk", "ulos.pdf"}));
}

TEST(PrintCommand, WrongOptionsAreUsageErrors) {
  // In turn: no name for the report or no book, no output, an unknown report, --output without
  // --print, and two modes at once. No book is written here, as the options must be refused before
  // a book is read; a failed read would end with 2, not 64.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--print", "kirja.tvk"},
        {"--print", "tilikartta", "kirja.tvk"},
        {"--print", "kassakirja", "kirja.tvk", "--output", "x.pdf"},
        {"--check", "kirja.tvk", "--output", "x.pdf"},
        {"--check", "--print", "tase", "kirja.tvk"}}) {
    const auto result = runProcess(TILIVAKKA_BINARY, wrong);
    EXPECT_EQ(result.exitCode, 64) << wrong[1];
  }
}

// The period before kBook's: a donation that kBook's chart no longer has.
constexpr const char* kPreviousBook =
    "Kerho ry.\r\n1.1.2025\r\n31.12.2025\r\n4\r\n"
    "1000 2        7000           0     0     0 Kassa\r\n"
    "2000 3           0        7000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3100 0           0           0     0     0 Lahjoitukset\r\n"
    "1\r\n      1     1  23220 1 Lahjoitus\r\n"
    "1  1000        2000           0\r\n2  3100           0        2000\r\n#\r\n";

TEST(PrintCommand, TheAssociationStatementsPrintThePreviousPeriodBeside) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  // The third item is a text that only the previous period brings in. The donations account is
  // missing from kBook, and 90,00 is the previous closing cash: an opening of 7000 plus the 2000
  // debited by the one receipt makes 9000.
  for (const auto& [report, title, onlyPrevious] :
       {std::tuple{"tuloslaskelma-yhdistys", "Tuloslaskelma", "Lahjoitukset"},
        std::tuple{"tase-yhdistys", "Tase", "90,00"}}) {
    // The run without --compare is the control: it shows that the words do not come from the book
    // itself. Each check is an equality with !compare, so it demands the word in one round and its
    // absence in the other.
    for (const bool compare : {false, true}) {
      const std::string name = std::string(report) + (compare ? " compared" : " alone");
      const std::string pdf = folder.file("tuloste.pdf");
      std::vector<std::string> arguments = {"--print", report, book, "--output", pdf};
      if (compare) arguments.insert(arguments.end(), {"--compare", previous});
      const auto result = runProcess(TILIVAKKA_BINARY, arguments);
      ASSERT_EQ(result.exitCode, 0) << name << ": " << result.errors;
      EXPECT_EQ(result.output, "") << name;
      const auto text = testing::readPdfText(pdf);
      ASSERT_TRUE(text.has_value()) << name;
      EXPECT_EQ(text->find(title).size(), 1u) << name;
      EXPECT_FALSE(text->find("31.12.2026").empty()) << name;
      EXPECT_EQ(text->find("31.12.2025").empty(), !compare) << name;
      EXPECT_EQ(text->find(onlyPrevious).empty(), !compare) << name;
    }
  }
}

TEST(PrintCommand, ARefusedPreviousBookStopsTheStatementWithItsExitCode) {
  std::string uneven = kPreviousBook;
  // The first match is on the row of account 2000, since on the row of account 1000 more than five
  // spaces follow the 7000. The openings become 7000 in debit against 6999 in credit, and both
  // strings are 18 characters long, so the columns hold.
  uneven.replace(uneven.find("        7000     0"), 18, "        6999     0");
  const std::string noReceipts =
      std::string(kBook).substr(0, std::string(kBook).find("1\r\n      1")) + "0\r\n";
  const struct Case {
    const char* name;
    std::string bookBytes;
    std::optional<std::string> previousBytes;  // none for a file that is not there
    int exitCode;
    const char* message;
  } cases[] = {
      {"an unreadable previous book", kBook, "x", 2, "Tiedoston lukeminen epäonnistui!!!"},
      {"no previous book at all", kBook, std::nullopt, 2, "Tiedoston lukeminen epäonnistui!!!"},
      {"uneven previous openings", kBook, uneven, 1, "Tilien alkusaldot eivät ole tasan!"},
      // The statement's own guard comes first: the previous book is not even read.
      {"the book's guard", noReceipts, "x", 1, "Järjestelmään ei ole syötetty kuitteja!!!"},
  };
  for (const auto& c : cases) {
    // A folder for each case and not one for all: the case without a previous book needs
    // edellinen.tvk to be missing, and an earlier case has written that name.
    TemporaryFolder folder;
    const std::string book = folder.write("kirja.tvk", testing::ansi(c.bookBytes));
    const std::string previous =
        c.previousBytes ? folder.write("edellinen.tvk", testing::ansi(*c.previousBytes))
                        : folder.file("edellinen.tvk");
    // The export must refuse for the same reasons, with the same codes and messages, as the print.
    for (const char* command : {"--print", "--export"}) {
      const std::string name = std::string(c.name) + ", " + command;
      const auto result =
          runProcess(TILIVAKKA_BINARY, {command, "tuloslaskelma-yhdistys", book, "--compare",
                                        previous, "--output", folder.file("ulos")});
      EXPECT_EQ(result.exitCode, c.exitCode) << name;
      EXPECT_NE(messagesOf(result.errors).find(c.message), std::string::npos)
          << name << ": " << result.errors;
      EXPECT_FALSE(std::filesystem::exists(folder.file("ulos"))) << name;
    }
  }
}

TEST(PrintCommand, KaikkiSetsItsAssociationStatementsBesideThePreviousPeriod) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  for (const bool compare : {false, true}) {
    const std::string pdf = folder.file("kaikki.pdf");
    std::vector<std::string> arguments = {"--print", "kaikki", book, "--output", pdf};
    if (compare) arguments.insert(arguments.end(), {"--compare", previous});
    const auto result = runProcess(TILIVAKKA_BINARY, arguments);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto text = testing::readPdfText(pdf);
    ASSERT_TRUE(text.has_value());
    // Only the previous book has the donations, and only its period ends on 31.12.2025.
    EXPECT_EQ(text->find("Lahjoitukset").empty(), !compare) << compare;
    EXPECT_EQ(text->find("31.12.2025").empty(), !compare) << compare;
    // The comparison changes what is on the pages, not how many there are.
    EXPECT_EQ(testing::pdfInfoField(pdf, "Pages"), "8") << compare;
  }
}

TEST(PrintCommand, CompareAndZeroLinesBelongToTheAssociationStatementsAndNeverNameTheOutput) {
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  // The two options are refused with a report or a mode that has no use for them, --compare also
  // with no file after it. The last line names the previous book as the output, which would
  // destroy it; the contents read after the loop show that it was spared.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--print", "tase", book, "--compare", previous, "--output", "x"},
        {"--print", "tase", book, "--keep-zero-lines", "--output", "x"},
        {"--check", book, "--keep-zero-lines"},
        {"--export", "kuitit", book, "--compare", previous, "--output", "x"},
        {"--check", book, "--compare", previous},
        {book, "--compare", previous},
        {"--print", "tase-yhdistys", book, "--output", "x", "--compare"},
        {"--print", "tase-yhdistys", book, "--compare", previous, "--output", previous}}) {
    const auto result = runProcess(TILIVAKKA_BINARY, wrong);
    EXPECT_EQ(result.exitCode, 64) << wrong[0] << " " << wrong[1] << ": " << result.errors;
  }
  EXPECT_TRUE(TemporaryFolder::read(previous) == testing::ansi(kPreviousBook));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"edellinen.tvk", "kerho.tvk"}));
}

// The tasekirja from the details beside the book: what is missing and what the checks find is
// told on the error stream, and the document comes out all the same.
TEST(PrintCommand, TheTasekirjaTellsWhatIsMissingAndPrintsLinesForIt) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  std::string outside = kBook;
  // The spaces belong to the search, so the digits cannot match inside a longer number, and the
  // width stays at 7. The receipt now falls one day before the period, which starts on 1.1.2026.
  outside.replace(outside.find(" 23585 "), 7, " 23455 ");  // 31.12.2025
  const std::string book = folder.write("kerho.tvk", testing::ansi(outside));
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  const std::string pdf = folder.file("tasekirja.pdf");
  // The round without details must come first, since the details stored in the second stay beside
  // the book as kerho.tilivakka.
  for (const bool stored : {false, true}) {
    if (stored) {
      TasekirjaDetails details = newTasekirjaDetails();
      details.businessId = "1234567-8";
      details.homeTown = "Kylä";
      details.board = {{"Aino Virtanen", "puheenjohtaja"}};
      details.auditorName = "Matti Salo";
      // Zero is an answer and not a gap: with it stored, the number of personnel must no longer be
      // listed as missing.
      details.personnel = 0;
      details.booksKeptAt = "Kylätalo";
      ASSERT_TRUE(
          storeTasekirjaDetails(book, details, {packDate(1, 1, 2026), packDate(31, 12, 2026)}, 0)
              .ok());
    }
    const auto result = runProcess(
        TILIVAKKA_BINARY, {"--print", "tasekirja", book, "--compare", previous, "--output", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::string errors = messagesOf(result.errors);
    // The whole line, with its items in this order, must be there when nothing is stored and gone
    // when all six details are. The two remarks checked after it come in both rounds, and neither
    // stops the document: the exit code is 0.
    EXPECT_EQ(errors.find("Tasekirjasta puuttuvat tiedot: Y-tunnus, Kotipaikka, Hallituksen "
                          "jäsenet, Toiminnantarkastaja, Henkilöstön määrä, Kirjanpidon "
                          "säilytyspaikka\n") != std::string::npos,
              !stored)
        << errors;
    // The previous book closed the cash at 90,00, not this one's 100,00; the receipt is a day
    // early.
    EXPECT_NE(errors.find("Tarkistus: Tili 1000 Kassa: alkusaldo 100,00 ei ole edellisen "
                          "tilikauden loppusaldo 90,00."),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Tarkistus: Kuitti 1 (31.12.2025) on päivätty tilikauden "
                          "ulkopuolelle."),
              std::string::npos)
        << errors;
    const auto text = testing::readPdfText(pdf);
    ASSERT_TRUE(text.has_value());
    // Ten years after the period's end on 31.12.2026.
    EXPECT_FALSE(text->find("31.12.2036").empty());
    EXPECT_EQ(text->find("1234567-8").empty(), !stored);
    EXPECT_FALSE(text->find("kerho.tvk").empty());
    const std::string pages = std::to_string(text->pages.size());
    // The total is taken from the PDF itself, so a document of 9 pages must contain "(9)". The
    // test need not change when the document gets longer.
    EXPECT_FALSE(text->find("(" + pages + ")").empty());
  }
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"edellinen.tvk", "kerho.tilivakka",
                                                        "kerho.tvk", "tasekirja.pdf"}));
}

TEST(PrintCommand, TheItemisationsPrintAloneAndPeriodsThatAreNoDatesAreRefused) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  const std::string pdf = folder.file("erittelyt.pdf");
  const auto result =
      runProcess(TILIVAKKA_BINARY, {"--print", "tase-erittelyt", book, "--output", pdf});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Only the tasekirja needs the details.
  EXPECT_EQ(messagesOf(result.errors).find("puuttuvat"), std::string::npos);
  const auto text = testing::readPdfText(pdf);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->pages.size(), 1u);
  EXPECT_FALSE(text->find("Tase-erittelyt").empty());
  EXPECT_FALSE(text->find("(1)").empty());

  std::string undated = kBook;
  // The period's end becomes a word, so there is no date to work with. Both documents must then be
  // refused with a message that points to Yleistiedot, and no file x may appear in the folder.
  undated.replace(undated.find("31.12.2026"), 10, "joulukuu");
  const std::string undatedBook = folder.write("vanha.tvk", testing::ansi(undated));
  for (const char* report : {"tasekirja", "tase-erittelyt"}) {
    const auto refused = runProcess(TILIVAKKA_BINARY,
                                    {"--print", report, undatedBook, "--output", folder.file("x")});
    EXPECT_EQ(refused.exitCode, 1) << report;
    EXPECT_NE(refused.errors.find("Yleistiedot"), std::string::npos) << refused.errors;
  }
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"erittelyt.pdf", "kerho.tvk", "vanha.tvk"}));
}

using MenuPrinting = testing::ShellTest;

TEST_F(MenuPrinting, TheReportsPrintFromTheMenuUnderTheWaitCursor) {
  // The book has what the batch runs above ask for: openings that match, 100 in debit against 100
  // in credit, and one receipt for the journal. Balances are calculated from the menu before the
  // first report is chosen.
  testing::addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
  testing::addAccount(book(), 2900, AccountType::Result, "Tulos", 0, 100);
  testing::addReceipt(book(), {{1000, 1, 0}, {1000, 0, 1}}, "Siirto");
  choose(resources::kCommandCalculate);
  // Counted after the calculation, so that its own cursor changes are not taken for those of the
  // printing.
  const std::size_t cursorsBefore = ui.script.cursorChanges().size();
  choose(resources::kCommandPrintChartOfAccounts);
  choose(resources::kCommandPrintJournal);
  choose(resources::kCommandPrintGeneralLedger);
  choose(resources::kCommandPrintIncomeStatement);
  choose(resources::kCommandPrintBalanceSheet);
  choose(resources::kCommandPrintOpeningBalanceSheet);
  const auto& trace = platform.scriptPrinting().trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "startdoc Tilivakka: tilikartta"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "startdoc Tilivakka: päiväkirja"), trace.end());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "enddoc"), 6);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "text 2303 236 right Avaava tase,   sivu 1"),
            trace.end());
  EXPECT_FALSE(platform.scriptPrinting().deviceOpen());
  const auto& cursors = ui.script.cursorChanges();
  // Six reports with two changes each, to the wait cursor and back, make at least 12. The last
  // shape must be the arrow, or the user would be left with the wait cursor after the printing.
  ASSERT_GE(cursors.size(), cursorsBefore + 12);
  EXPECT_EQ(cursors.back(), platform::CursorShape::Arrow);
}

}  // namespace
}  // namespace tilivakka
