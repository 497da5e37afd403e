/*
 * Checks that a finding with a very long document name is printed whole on tarkastus.pdf. It
 * attaches a document with such a name, changes the stored copy so that the audit has something to
 * tell, makes the pack, and reads the words and their places back from the PDF.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "documents/document_folder.h"
#include "file/book_file.h"
#include "support/book_builder.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// A finding as long as a document's name can make it stays on the page of "tarkastus.pdf".
TEST(AuditPackReport, AFindingWiderThanThePageGoesOnBelowIt) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  const TemporaryFolder folder;
  Book book;
  book.info.associationName = "Yhdistys";
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  testing::addAccount(book, 1900, AccountType::Asset, "Kassa", 10000);
  testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 10000);
  testing::addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  testing::addReceipt(book, {{1900, 3000}, {3000, 0, 3000}}, "Talvi", packDate(15, 1, 2026));
  const std::string bookPath = folder.file("kassa.tvk");
  ASSERT_TRUE(writeBookFile(book, bookPath, BookFileContent::WholeBook));
  std::string name = "lasku";
  // Eight times 17 characters after "lasku" makes 141, and the last part adds 95: 236 in all,
  // under the 255 bytes that common file systems allow. The early words can be wrapped at their
  // spaces, but the last one runs for 94 characters without any.
  for (int i = 0; i < 8; ++i) name += " tammikuun-kokous";
  name += " " + std::string(90, 'x') + ".pdf";
  const std::vector<std::string> environment = {"LC_ALL=C", "TZ=UTC",
                                                "HOME=" + folder.path().string(),
                                                "XDG_CONFIG_HOME=" + folder.file("asetukset")};
  ASSERT_EQ(testing::runProcess(TILIVAKKA_BINARY,
                                {"--attach", folder.write(name, "%PDF-1.4 lasku"), "--book",
                                 bookPath, "--receipt", "1"},
                                environment)
                .exitCode,
            0);
  // The stored file changed after it was attached: a finding that names the document.
  for (const fs::directory_entry& stored : fs::directory_iterator(documentFolderOf(bookPath))) {
    // Adding to the end changes the hash but leaves the file in place, so the finding is a changed
    // document and not a missing one.
    std::ofstream(stored.path(), std::ios::app) << "muutos";
  }
  const std::string pack = folder.file("tarkastus");
  const auto made = testing::runProcess(TILIVAKKA_BINARY,
                                        {"--audit-pack", bookPath, "--output", pack}, environment);
  // A finding does not fail the making of a pack: the exit code is 0, where --audit would give 1.
  ASSERT_EQ(made.exitCode, 0) << made.errors;

  const std::optional<testing::PdfText> paper = testing::readPdfText(pack + "/tarkastus.pdf");
  ASSERT_TRUE(paper.has_value());
  std::string shown;
  for (const testing::PdfWord& word : paper->words) {
    // Pages are numbered from 1 and the vector from 0. No word may end beyond the right edge of
    // its own page.
    EXPECT_LE(word.xMax, paper->pages.at(static_cast<std::size_t>(word.page - 1)).width)
        << word.text;
    shown += word.text;
  }
  std::string joined;
  for (const char c : "Tosite " + name + " on muuttunut") {
    // Words come back from the PDF without the spaces or line breaks between them, so the expected
    // text is stripped of spaces as well. "Tosite lasku tammikuun-kokous" is looked for as
    // "Tositelaskutammikuun-kokous", wherever the lines were broken.
    if (c != ' ') joined += c;
  }
  // Found as one unbroken run, so no part of the name may be cut off or printed out of order.
  EXPECT_NE(shown.find(joined), std::string::npos) << shown;
}

}  // namespace
}  // namespace tilivakka
