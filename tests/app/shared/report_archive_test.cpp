/*
 * Checks that the archive of all reports is the same as the reports printed one by one and joined,
 * that it refuses as the first blocked report would, and that writing it never leaves a damaged
 * file behind. Books are read through readCalculatedBook when they should be ready to print, and
 * through readBookFile alone when the balances must be missing. The comparison works on text
 * extracted from the PDFs, so it needs poppler's tools and is skipped without them. All the tests
 * share the fixture's temporary folder type and console.
 */
#include "app/shared/report_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <tuple>

#include "app/shared/calculated_book.h"
#include "file/book_file.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "platform/console/console_window.h"
#include "platform/console/pdf_printing.h"
#include "reports/association_catalogue.h"
#include "reports/report_catalogue.h"
#include "support/ansi.h"
#include "support/pdf_words.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::PdfOutlineEntry;
using testing::PdfWord;
using testing::TemporaryFolder;

// The layout is accounts with their count first, then receipts with theirs. Openings balance at
// 10000 on each side and the receipt at 2500, so the book passes the calculation.
constexpr const char* kSmallBook =
    "Kerho ry.\r\n1.1.2026\r\n31.12.2026\r\n4\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "2000 3           0       10000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "1\r\n      1     1  23585 1 Jäsenmaksu\r\n"
    "1  1000        2500           0\r\n2  3000           0        2500\r\n#\r\n";

const std::string kExampleBook = std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk";

// A page's words with their boxes in hundredths of a point: what must be the same in two files.
using PlacedWords = std::vector<std::tuple<std::string, long, long, long, long>>;

PlacedWords wordsOfPage(const testing::PdfText& text, int page) {
  PlacedWords placed;
  for (const PdfWord& word : text.words) {
    if (word.page != page) continue;
    // Rounding to whole hundredths absorbs tiny differences in the extracted numbers: 72.001 and
    // 72.004 both become 7200, while a shift of 0.01 or more still shows.
    placed.emplace_back(word.text, std::lround(word.xMin * 100), std::lround(word.yMin * 100),
                        std::lround(word.xMax * 100), std::lround(word.yMax * 100));
  }
  return placed;
}

class ReportArchiveTest : public ::testing::Test {
 protected:
  Book calculated(const std::string& path) {
    CalculatedBook book = readCalculatedBook(path);
    EXPECT_TRUE(book.book.ok()) << path;
    // The function returns a value, so ASSERT_TRUE cannot be used in it; a failed read is recorded
    // and an empty Book lets the caller go on.
    return book.book ? std::move(book.book.value()) : Book{};
  }

  TemporaryFolder folder;
  // Nothing of a run reaches the console; a message would stand out in the test's output.
  platform::ConsoleWindow console{stderr, stderr};
};

TEST_F(ReportArchiveTest, HoldsEveryReportInTheCatalogueOrderAsItPrintsAlone) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "poppler-utils is missing";
  const struct Case {
    const char* name;
    std::string path;
    const char* title;   // UTF-8
    const char* author;  // UTF-8
  } cases[] = {
      {"a small book", folder.write("kerho.tvk", testing::ansi(kSmallBook)),
       "Kaikki raportit, Kerho ry., tilikausi 1.1.2026 - 31.12.2026", "Kerho ry."},
      {"the example book", kExampleBook,
       "Kaikki raportit, Mäntylän kyläyhdistys ry., tilikausi 1.1.2026 - 31.12.2026",
       "Mäntylän kyläyhdistys ry."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Book book = calculated(c.path);
    Result<ReportArchive> archive = makeReportArchive(book, console);
    ASSERT_TRUE(archive.ok()) << archive.refusal().text;
    const std::string archivePath = folder.write("kaikki.pdf", archive.value().pdf);
    const auto archiveText = testing::readPdfText(archivePath);
    ASSERT_TRUE(archiveText.has_value());

    std::vector<PdfOutlineEntry> expectedOutline;
    int firstPage = 1;
    // The six of the catalogue, then the association's statements.
    struct Part {
      // Gives both catalogues one shape, since their make functions take different arguments and
      // only the printing target is left open.
      std::string_view name;
      std::string_view title;
      std::function<Result<void>(platform::Printing&)> make;
    };
    std::vector<Part> parts;
    for (const ReportEntry& report : reportCatalogue()) {
      // The lambda keeps references to the entry, the book and the console, and it runs after this
      // loop has ended, so all three must outlive the parts list.
      parts.push_back({report.name, report.title, [&](platform::Printing& printing) {
                         return report.make(book, printing, console);
                       }});
    }
    for (const AssociationReportEntry& report : associationReports()) {
      parts.push_back({report.name, report.title, [&](platform::Printing& printing) {
                         return report.make(book, nullptr, {}, printing, console);
                       }});
    }
    for (const Part& report : parts) {
      SCOPED_TRACE(std::string(report.name));
      // Each report gets a new PdfPrinting, so its page numbers start afresh, and the archive must
      // number its pages the same way.
      platform::PdfPrinting alone;
      ASSERT_TRUE(report.make(alone).ok());
      const auto aloneText = testing::readPdfText(folder.write("yksi.pdf", alone.document()));
      ASSERT_TRUE(aloneText.has_value());
      const int pages = static_cast<int>(aloneText->pages.size());
      ASSERT_GT(pages, 0);
      // Without this check, two pages from which no text was extracted would compare as equal.
      ASSERT_FALSE(wordsOfPage(*aloneText, 1).empty());
      // Every page, not only the first: the page numbers in the titles are part of the text.
      for (int page = 1; page <= pages; ++page) {
        // Page 1 of a report sits on firstPage itself, hence the minus 1: for a report starting on
        // archive page 4, its page 2 is archive page 5.
        EXPECT_EQ(wordsOfPage(*archiveText, firstPage + page - 1), wordsOfPage(*aloneText, page))
            << "page " << page;
      }
      // The entry must be added before firstPage moves on, since the outline points to the page
      // where the report begins. Titles are Windows-1252 in the catalogue and UTF-8 in the outline
      // read back.
      expectedOutline.push_back({windows1252ToUtf8(report.title), firstPage});
      firstPage += pages;
    }
    // After the loop firstPage is one past the end: reports of 3 and 2 pages move it from 1 to 4
    // to 6, for 5 pages in all.
    EXPECT_EQ(archive.value().pages, firstPage - 1);
    EXPECT_EQ(static_cast<int>(archiveText->pages.size()), firstPage - 1);
    EXPECT_EQ(testing::pdfOutline(archivePath), expectedOutline);
    EXPECT_EQ(testing::pdfInfoField(archivePath, "Title"), c.title);
    EXPECT_EQ(testing::pdfInfoField(archivePath, "Author"), c.author);
  }
}

TEST_F(ReportArchiveTest, RefusesAsTheFirstReportWhoseGuardStopsIt) {
  const std::string withReceipts = folder.write("kerho.tvk", testing::ansi(kSmallBook));
  const std::string small(kSmallBook);
  // Cuts the book just before its receipt count and puts 0 there instead, which drops the receipt,
  // its lines and the closing mark but keeps the accounts, so the balances can still be
  // calculated.
  const std::string withoutReceipts = folder.write(
      "tyhja.tvk", testing::ansi(small.substr(0, small.find("1\r\n      1")) + "0\r\n"));
  const struct Case {
    const char* name;
    Book book;
    unsigned missing;  // what the refusal is the guard's of
  } cases[] = {
      {"balances not calculated",
       [&] {
         Book read;
         EXPECT_TRUE(readBookFile(read, withReceipts).ok());
         return read;
       }(),
       kNeedBalances},
      // The opening balance sheet and the chart could be printed, the journal not.
      {"no receipts", calculated(withoutReceipts), kNeedReceipts},
  };
  for (const Case& c : cases) {
    const Result<ReportArchive> archive = makeReportArchive(c.book, console);
    ASSERT_FALSE(archive.ok()) << c.name;
    // The expected refusal is taken from commandGuard itself, so the texts are not repeated here
    // and the archive must pass the guard's refusal on unchanged.
    const Result<void> guard = commandGuard(c.book, c.missing);
    ASSERT_FALSE(guard.ok()) << c.name;
    EXPECT_EQ(archive.refusal(), guard.refusal()) << c.name;
  }
}

TEST_F(ReportArchiveTest, WritesTheFileWholeOrLeavesThePathAsItWas) {
  const Book book = calculated(kExampleBook);
  const std::string path = folder.file("arkisto.pdf");
  const Result<int> written = writeReportArchive(book, path, console);
  ASSERT_TRUE(written.ok()) << written.refusal().text;
  EXPECT_TRUE(TemporaryFolder::read(path).starts_with("%PDF-"));
  if (!testing::pdftotextProgram().empty()) {
    // The number returned on success is the page count, compared here with what the PDF says of
    // itself.
    EXPECT_EQ(testing::pdfInfoField(path, "Pages"), std::to_string(written.value()));
  }

  // The parent folder does not exist, so the write must fail, and it must not create the folder on
  // the way.
  const std::string nowhere = folder.file("puuttuu/arkisto.pdf");
  const Result<int> failed = writeReportArchive(book, nowhere, console);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.refusal(),
            (Refusal{"Tulostiedostoa ei voi kirjoittaa.", nowhere, MessageIcon::Stop}));
  EXPECT_FALSE(std::filesystem::exists(folder.file("puuttuu")));

  // This book is read but not calculated, so the archive is refused while an older file already
  // stands at the path. That file must keep its content, which would be lost if the target were
  // opened for writing before the reports were made.
  Book unready;
  ASSERT_TRUE(readBookFile(unready, kExampleBook).ok());
  folder.write("vanha.pdf", "vanha tuloste");
  EXPECT_FALSE(writeReportArchive(unready, folder.file("vanha.pdf"), console).ok());
  EXPECT_EQ(TemporaryFolder::read(folder.file("vanha.pdf")), "vanha tuloste");
}

}  // namespace
}  // namespace tilivakka
