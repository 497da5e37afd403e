/*
 * Runs the built program as a child process and judges it by its exit code, output and error text.
 * Both tests write the same small book into a folder of their own and send a table of cases
 * through runProcess, with no case reading a file that another case wrote. What gets loaded is
 * seen from outside, through library names in the error text: the first test expects them where a
 * PDF is drawn and nowhere else, the second expects the module's name as the reason for a print
 * that fails.
 */
#include "platform/console/pdf_engine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

constexpr const char* kBook = testing::kSmallBookFile;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The loader's own account of the libraries it loads: only the commands that write a PDF load
// cairo, and they load it through the PDF device's module.
TEST(PdfModule, OnlyTheCommandsThatWriteAPdfLoadCairo) {
  TILIVAKKA_UNIX_ONLY("the Linux loader's LD_DEBUG");
  TemporaryFolder folder;
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));
  const std::string statement =
      folder.write("tiliote.csv", testing::ansi("Kirjauspäivä;Määrä;Saaja;Viesti\n"
                                                "5.1.2026;25,00;Matti;Jäsenmaksu\n"));
  // The field draws is the expectation for both library checks below. The last case names a book
  // that was never written, so its print must be refused with code 2 before the module is loaded.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    bool draws;
  } cases[] = {
      {"--help", {"--help"}, 0, false},
      {"--version", {"--version"}, 0, false},
      {"--check", {"--check", book}, 0, false},
      {"--export", {"--export", "paivakirja", book, "--output", folder.file("p.csv")}, 0, false},
      {"--next-period",
       {"--next-period", book, "--result-account", "2000", "--output", folder.file("n.tvk")},
       0,
       false},
      {"--import",
       {"--import", statement, "--book", book, "--bank-account", "1000", "--csv-columns",
        "date=1,amount=2,party=3,message=4", "--default-account", "3000", "--output",
        folder.file("i.tvk")},
       0,
       false},
      {"--print", {"--print", "paivakirja", book, "--output", folder.file("p.pdf")}, 0, true},
      {"--print kaikki", {"--print", "kaikki", book, "--output", folder.file("k.pdf")}, 0, true},
      {"a refused --print",
       {"--print", "paivakirja", folder.file("puuttuu.tvk"), "--output", folder.file("x.pdf")},
       2,
       false},
  };
  for (const auto& c : cases) {
    // LD_DEBUG=libs makes the loader write its library searches to the child's error stream, so
    // the names are looked for in errors and not in output.
    const auto result = runProcess(TILIVAKKA_BINARY, c.arguments, {"LC_ALL=C", "LD_DEBUG=libs"});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    // Comparing with c.draws tests both ways: a print that does not load the library fails, and so
    // does a --check that does.
    EXPECT_EQ(contains(result.errors, "libcairo.so"), c.draws) << c.name;
    EXPECT_EQ(contains(result.errors, "libtilivakka_pdf.so"), c.draws) << c.name;
  }
}

// The program alone in a folder, without its modules: what draws nothing works as ever, and a
// print fails with its report's refusal and the loader's reason, leaving no file.
TEST(PdfModule, WithoutItThePrintsFailAndTheRestWorks) {
  TILIVAKKA_UNIX_ONLY("the Linux loader's names of the modules");
  TemporaryFolder folder;
  const std::string program = folder.file("tilivakka");
  std::filesystem::copy_file(TILIVAKKA_BINARY, program);
  const std::string book = folder.write("kirja.tvk", testing::ansi(kBook));

  const auto checked = runProcess(program, {"--check", book});
  // The program run from its own place gives the expected text, so the test needs no copy of what
  // --check prints.
  const auto checkedWithModule = runProcess(TILIVAKKA_BINARY, {"--check", book});
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.output, checkedWithModule.output);

  const struct {
    const char* report;
    // For "kaikki" only the end of the refusal is given, which matches whichever report's name
    // stands before it.
    const char* refusal;
  } prints[] = {
      {"paivakirja", "Päiväkirjan tulostus epäonnistui."},
      {"kaikki", "tulostus epäonnistui."},
  };
  for (const auto& p : prints) {
    const auto printed =
        runProcess(program, {"--print", p.report, book, "--output", folder.file("ulos.pdf")});
    EXPECT_EQ(printed.exitCode, 1) << p.report;
    EXPECT_TRUE(contains(printed.errors, "tilivakka: PDF-tiedostoa ei voi kirjoittaa: ") &&
                contains(printed.errors, "libtilivakka_pdf.so"))
        << p.report << ": " << printed.errors;
    EXPECT_TRUE(contains(printed.errors, p.refusal)) << p.report << ": " << printed.errors;
    // Both prints name the same output path, so the check belongs inside the loop, where a file
    // left behind is charged to the report that left it.
    EXPECT_FALSE(std::filesystem::exists(folder.file("ulos.pdf"))) << p.report;
  }
}

}  // namespace
}  // namespace tilivakka
