/*
 * Draws pages through the PDF print device and reads the finished file back, to check where words
 * land, which fonts are embedded, and the title, author and outline. PdfPrinting hands out a
 * device by choosePrinter; the device is taken through startDocument, startPage, drawing, endPage
 * and endDocument, and the bytes are then asked of PdfPrinting. PdfBinderPrinting does the same
 * for several runs that end up in one file. Both can write to a callback instead of memory, and
 * the last two tests compare the two ways byte for byte. Checks that read text back are skipped
 * where pdftotext is missing.
 */
#include "platform/console/pdf_printing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/windows1252.h"
#include "platform/console/console_window.h"
#include "support/pdf_words.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using tilivakka::testing::PdfText;
using tilivakka::testing::PdfWord;
using tilivakka::testing::TemporaryFolder;

// Device units of 1/300 inch as points from the page's edge, past the 5 mm margin.
double pagePoints(int units) {
  // 0 units give 14.17 points, the margin alone; 236 units add 56.64 and give 70.81.
  return 5 * 72 / 25.4 + units * 72.0 / 300;
}

// Liberation Serif's ascent and descent in ems: where a word's box splits at its baseline.
constexpr double kAscent = 0.891;
constexpr double kDescent = 0.216;
// y grows downwards from the page's top, so the baseline lies the ascent's share of the box below
// yMin. An 11 point word has a box 12.18 points high and its baseline 9.80 below the top.
double baselineOf(const PdfWord& word) {
  return word.yMin + (word.yMax - word.yMin) * kAscent / (kAscent + kDescent);
}
// A box is ascent plus descent, 1.107 ems, high, so a height of 12.22 points means a font of
// 11.04.
double fontPointsOf(const PdfWord& word) {
  return (word.yMax - word.yMin) / (kAscent + kDescent);
}

// The fonts the reports ask for at 300 dots per inch: 11 point body, 12 point bold heading.
constexpr FontDescription kBody{"Times New Roman", -46, 400};
constexpr FontDescription kHeading{"Times New Roman", -50, 700};

// Gives each test its own PdfPrinting. Each call of device() is a new run of the Print dialog on
// it, which drops the document made before, so a test must read document() before it asks for the
// next device.
class PdfPrintingTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrintDevice> device() { return printing.choosePrinter(owner); }

  TemporaryFolder folder;
  ConsoleWindow owner;
  PdfPrinting printing;
};

TEST_F(PdfPrintingTest, IsThePrintableAreaOfAnA4PageAt300DotsPerInch) {
  const DeviceCapabilities capabilities = device()->capabilities();
  // A4 is 210 by 297 mm, and the 5 mm margin is taken off on both sides: 210 - 10 = 200 and 297 -
  // 10 = 287.
  EXPECT_EQ(capabilities.horizontalSizeMm, 200);
  EXPECT_EQ(capabilities.verticalSizeMm, 287);
  EXPECT_EQ(capabilities.logPixelsX, 300);
  EXPECT_EQ(capabilities.logPixelsY, 300);
}

TEST_F(PdfPrintingTest, DrawsRealTextInBothFontsWherePlacedOnItsPages) {
  {
    // The device lives only in this block; the document is kept by printing and is read after the
    // device is gone.
    const auto printer = device();
    ASSERT_TRUE(printer->startDocument("Tilivakka: testi"));
    ASSERT_TRUE(printer->startPage());
    printer->selectFont(kHeading);
    printer->text(2303, 236, TextAlign::Right, "Päiväkirja,"_w);
    printer->line(236, 259, 2303, 259);
    printer->selectFont(kBody);
    printer->text(236, 499, TextAlign::Left, "Vasen");
    printer->text(1948, 499, TextAlign::Right, "1234,56");
    printer->text(499, 1000, TextAlign::Left, "100€"_w);
    ASSERT_TRUE(printer->endPage());
    ASSERT_TRUE(printer->startPage());
    // No font is selected on this page. The cases below expect 11 points here, so the body font
    // has to carry over from the page before.
    printer->text(236, 3000, TextAlign::Left, "Toinen");
    ASSERT_TRUE(printer->endPage());
    ASSERT_TRUE(printer->endDocument());
  }
  const std::string path = folder.write("out.pdf", printing.document());
  // Without the tool the test still has checked that every page and the document end well, but
  // nothing of what they show.
  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext is missing";
  const std::optional<PdfText> text = tilivakka::testing::readPdfText(path);
  ASSERT_TRUE(text.has_value());

  EXPECT_EQ(text->title, "Tilivakka: testi");
  ASSERT_EQ(text->pages.size(), 2u);
  // A4 in points is 595.28 by 841.89: the file's page is the whole sheet, although drawing
  // coordinates start inside the margin.
  EXPECT_NEAR(text->pages[0].width, 210 * 72 / 25.4, 0.5);
  EXPECT_NEAR(text->pages[0].height, 297 * 72 / 25.4, 0.5);

  struct Case {
    const char* text;  // UTF-8
    int page;
    TextAlign align;
    int x, y;  // device units: where the text starts or ends, its baseline
    double points;
  } cases[] = {
      {"Päiväkirja,", 1, TextAlign::Right, 2303, 236, 12},
      {"Vasen", 1, TextAlign::Left, 236, 499, 11},
      {"1234,56", 1, TextAlign::Right, 1948, 499, 11},
      {"100€", 1, TextAlign::Left, 499, 1000, 11},
      {"Toinen", 2, TextAlign::Left, 236, 3000, 11},
  };
  // None of the drawn texts has a space in it, so each must come back as exactly one word, and a
  // text split or drawn twice shows here.
  EXPECT_EQ(text->words.size(), std::size(cases));
  for (const Case& c : cases) {
    const std::vector<PdfWord> found = text->find(c.text);
    ASSERT_EQ(found.size(), 1u) << c.text;
    const PdfWord& word = found[0];
    EXPECT_EQ(word.page, c.page) << c.text;
    // The x given to text() is the start of a left-aligned text and the end of a right-aligned
    // one, so only that edge can be compared without knowing the text's width.
    const double edge = c.align == TextAlign::Left ? word.xMin : word.xMax;
    EXPECT_NEAR(edge, pagePoints(c.x), 0.1) << c.text;
    EXPECT_NEAR(baselineOf(word), pagePoints(c.y), 0.3) << c.text;
    // 46 and 50 units are 11.04 and 12 points.
    EXPECT_NEAR(fontPointsOf(word), c.points, 0.1) << c.text;
  }
  // About 20 mm from the printable area's edge, 25 mm from the page's (236 units are 19.98 mm).
  EXPECT_NEAR(text->find("Vasen")[0].xMin, 70.87, 0.1);

  const auto fonts = tilivakka::testing::embeddedFonts(path);
  ASSERT_TRUE(fonts.has_value());
  // The reports ask for Times New Roman, and Liberation Serif is what gets embedded: the bold face
  // for weight 700, the regular one for 400.
  EXPECT_EQ(*fonts, (std::vector<std::string>{"LiberationSerif-Bold", "LiberationSerif"}));
}

TEST_F(PdfPrintingTest, GivesTheDocumentOnlyOnceItIsWhole) {
  // A failed ASSERT leaves only this lambda, not the test that calls it.
  const auto drawPage = [](PrintDevice& printer) {
    ASSERT_TRUE(printer.startPage());
    printer.selectFont(kBody);
    printer.text(236, 499, TextAlign::Left, "Vasen");
    ASSERT_TRUE(printer.endPage());
  };
  {
    std::unique_ptr<PrintDevice> printer = device();
    ASSERT_TRUE(printer->startDocument("Tilivakka: kesken"));
    drawPage(*printer);
    EXPECT_EQ(printing.document(), "") << "pages shown before the end are no document yet";
    // Destroying the device without endDocument is how a run is given up.
    printer.reset();
    EXPECT_EQ(printing.document(), "") << "a document given up leaves nothing";
  }
  {
    const auto printer = device();
    ASSERT_TRUE(printer->startDocument("Tilivakka: valmis"));
    drawPage(*printer);
    ASSERT_TRUE(printer->endDocument());
  }
  EXPECT_TRUE(printing.document().starts_with("%PDF-"));
  EXPECT_TRUE(printing.document().ends_with("%%EOF\n"));
  // The title is looked for as a PDF literal string in the raw bytes, so this check needs no
  // outside tool, but it depends on the information dictionary being written uncompressed.
  EXPECT_NE(printing.document().find("(Tilivakka: valmis)"), std::string::npos);
  // The next run of the Print dialog starts a new document.
  const auto next = device();
  // Choosing a printer is enough to drop the finished document; startDocument has not been called
  // yet.
  EXPECT_EQ(printing.document(), "");
}

// Draws a run of pages as a report would, each page's words from the top; without a font the
// run draws in the context's own, so a run that inherited the previous run's font shows it.
void drawRun(PrintDevice& printer, const std::vector<std::vector<std::string>>& pages,
             const FontDescription* font) {
  ASSERT_TRUE(printer.startDocument("Tilivakka: osa"));
  for (const std::vector<std::string>& words : pages) {
    ASSERT_TRUE(printer.startPage());
    if (font != nullptr) printer.selectFont(*font);
    // The baselines start over on each page: 499, 699, 899.
    int y = 499;
    for (const std::string& word : words) {
      printer.text(236, y, TextAlign::Left, word);
      printer.line(236, y + 20, 1948, y + 20);
      y += 200;
    }
    ASSERT_TRUE(printer.endPage());
  }
  ASSERT_TRUE(printer.endDocument());
}

// Words as pdftotext places them, without the page: what must match between two files.
std::vector<std::tuple<std::string, long, long, long, long>> placed(
    const std::vector<PdfWord>& words) {
  // Coordinates become whole hundredths of a point, 70.813 to 7081, so two files can be compared
  // for equality without a tolerance.
  std::vector<std::tuple<std::string, long, long, long, long>> found;
  for (const PdfWord& word : words) {
    found.emplace_back(word.text, std::lround(word.xMin * 100), std::lround(word.yMin * 100),
                       std::lround(word.xMax * 100), std::lround(word.yMax * 100));
  }
  return found;
}

// One run to bind. It may have no pages at all, and a null font makes drawRun select none.
struct BinderPart {
  const char* name;  // UTF-8
  std::vector<std::vector<std::string>> pages;
  const FontDescription* font;
};

TEST_F(PdfPrintingTest, BindsRunsInTurnEachAsItPrintsAloneWithAnOutlineEntryAtItsFirstPage) {
  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "poppler-utils is missing";
  // The runs have 2, 0, 1 and 1 pages. The empty one never reaches selectFont, which drawRun calls
  // page by page, so the last font selected before "Kolmas" is the heading font of "Ensimmäinen".
  // If a font leaked from run to run, "Kolmas" would come out bold and larger than it does alone.
  const std::vector<BinderPart> parts = {
      {"Ensimmäinen", {{"Eka", "sivu"}, {"Toka"}}, &kHeading},
      {"Tyhjä", {}, &kBody},
      {"Kolmas", {{"Kolmas", "osa"}}, nullptr},
      {"Neljäs", {{"Viimeinen"}}, &kBody},
  };
  PdfBinderPrinting binder("Kaikki raportit, Kerho ry."_w, "Kerho ry.");
  for (const BinderPart& part : parts) {
    // The name is given before the run's device is chosen, and the run drawn next belongs to it.
    binder.beginPart(utf8ToWindows1252Lossy(part.name));
    const auto printer = binder.choosePrinter(owner);
    drawRun(*printer, part.pages, part.font);
  }
  EXPECT_EQ(binder.pageCount(), 4);
  const std::string bound = folder.write("kaikki.pdf", binder.finish());

  // Entries point at pages of the bound file: the first run takes pages 1 and 2, the empty one
  // none, so "Kolmas" starts at 3 and "Neljäs" at 4.
  const auto outline = tilivakka::testing::pdfOutline(bound);
  ASSERT_TRUE(outline.has_value());
  // A part without pages has nowhere to point.
  EXPECT_EQ(*outline, (std::vector<tilivakka::testing::PdfOutlineEntry>{
                          {"Ensimmäinen", 1}, {"Kolmas", 3}, {"Neljäs", 4}}));
  EXPECT_EQ(tilivakka::testing::pdfInfoField(bound, "Title"), "Kaikki raportit, Kerho ry.");
  EXPECT_EQ(tilivakka::testing::pdfInfoField(bound, "Author"), "Kerho ry.");
  EXPECT_EQ(tilivakka::testing::pdfInfoField(bound, "Pages"), "4");

  const auto boundText = tilivakka::testing::readPdfText(bound);
  ASSERT_TRUE(boundText.has_value());
  // The bound page on which the part at hand starts. Page p of a part is bound page firstPage + p
  // - 1, so the only page of "Kolmas" is 3 + 1 - 1 = 3. An empty part moves it by nothing.
  int firstPage = 1;
  for (const BinderPart& part : parts) {
    const auto alone = device();
    drawRun(*alone, part.pages, part.font);
    const std::string path = folder.write("osa.pdf", printing.document());
    const auto aloneText = tilivakka::testing::readPdfText(path);
    ASSERT_TRUE(aloneText.has_value()) << part.name;
    for (int page = 1; page <= static_cast<int>(part.pages.size()); ++page) {
      std::vector<PdfWord> aloneWords, boundWords;
      for (const PdfWord& word : aloneText->words) {
        if (word.page == page) aloneWords.push_back(word);
      }
      for (const PdfWord& word : boundText->words) {
        if (word.page == firstPage + page - 1) boundWords.push_back(word);
      }
      EXPECT_EQ(placed(boundWords), placed(aloneWords)) << part.name << ", page " << page;
    }
    firstPage += static_cast<int>(part.pages.size());
  }
}

TEST_F(PdfPrintingTest, BindsNothingWhenARunIsGivenUpOrFails) {
  const struct Case {
    const char* name;
    bool endsTheSecondRun;
    bool finishesTwice;
  } cases[] = {
      {"a run given up", false, false},
      {"a document already finished", true, true},
  };
  for (const Case& c : cases) {
    PdfBinderPrinting binder("Otsikko", "");
    binder.beginPart("Yksi");
    drawRun(*binder.choosePrinter(owner), {{"Yksi"}}, &kBody);
    {
      // In the first case this device goes away after a whole page but without endDocument. The
      // run before it was complete, yet finish() must still give nothing: a binder with a run
      // given up has no document.
      const auto printer = binder.choosePrinter(owner);
      ASSERT_TRUE(printer->startDocument("Tilivakka: kaksi"));
      ASSERT_TRUE(printer->startPage());
      ASSERT_TRUE(printer->endPage());
      if (c.endsTheSecondRun) {
        ASSERT_TRUE(printer->endDocument());
      }
    }
    // The first finish() takes the document, so it must be whole here and the second call, below,
    // must come back empty.
    if (c.finishesTwice) {
      EXPECT_TRUE(binder.finish().starts_with("%PDF-")) << c.name;
    }
    EXPECT_EQ(binder.finish(), "") << c.name;
  }
}

TEST_F(PdfPrintingTest, LeavesOutAnEmptyAuthor) {
  PdfBinderPrinting binder("Otsikko", "");
  // No beginPart comes before this run, so its page is bound without an outline entry.
  drawRun(*binder.choosePrinter(owner), {{"Sana"}}, &kBody);
  const std::string path = folder.write("ilman.pdf", binder.finish());
  if (tilivakka::testing::pdftotextProgram().empty()) GTEST_SKIP() << "poppler-utils is missing";
  EXPECT_EQ(tilivakka::testing::pdfInfoField(path, "Title"), "Otsikko");
  EXPECT_EQ(tilivakka::testing::pdfInfoField(path, "Author"), "");
  EXPECT_EQ(tilivakka::testing::pdfOutline(path),
            std::vector<tilivakka::testing::PdfOutlineEntry>{});
}

// The bytes of a document but the moment it was made.
std::string withoutCreationDate(std::string pdf) {
  // Only the characters between "(D:" and the closing parenthesis are overwritten, so
  // "(D:20260105)" becomes "(D:XXXXXXXX)". The length stays the same, and so do the byte offsets
  // in the rest of the file. A document without the field comes back unchanged.
  const std::string field = "/CreationDate (D:";
  if (const auto at = pdf.find(field); at != std::string::npos) {
    for (auto i = at + field.size(); i < pdf.find(')', at); ++i) pdf[i] = 'X';
  }
  return pdf;
}

// What a streamed device writes as its pages end: the document made in memory, or, once the
// output fails, a failed document that writes nothing more.
TEST_F(PdfPrintingTest, StreamsTheDocumentAsItIsMadeAndFailsWithItsOutput) {
  const std::vector<std::vector<std::string>> pages(
      40, std::vector<std::string>{"Sivu", std::string("täynnä"_w), "sanoja"});
  drawRun(*device(), pages, &kBody);
  const std::string inMemory = withoutCreationDate(printing.document());
  // An empty document here would let the comparison with the streamed one pass on nothing.
  ASSERT_FALSE(inMemory.empty());

  const struct Case {
    const char* name;
    std::optional<std::size_t> failsAt;  // the write that fails; none for none
  } cases[] = {{"an output that takes every byte", std::nullopt},
               {"an output that fails at its first write", 0},
               {"an output that fails part-way", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string streamed;
    std::size_t writes = 0;
    // Holds the number of bytes streamed when the middle page has ended, not a number of writes.
    std::size_t writesBeforeEnd = 0;
    PdfPrinting streaming([&](std::string_view bytes) {
      // With failsAt 5 the writes numbered 0 to 4 are taken and every later one is refused; with 0
      // none is taken. Without failsAt the counter stays at 0.
      if (c.failsAt && writes++ >= *c.failsAt) return false;
      streamed += bytes;
      return true;
    });
    const auto printer = streaming.choosePrinter(owner);
    ASSERT_TRUE(printer->startDocument("Tilivakka: osa"));
    bool drawn = true;
    for (const std::vector<std::string>& words : pages) {
      // Once a page has failed startPage is no longer called, but the drawing calls below go on,
      // so a failed device has to put up with them.
      drawn = drawn && printer->startPage();
      printer->selectFont(kBody);
      int y = 499;
      for (const std::string& word : words) {
        printer->text(236, y, TextAlign::Left, word);
        printer->line(236, y + 20, 1948, y + 20);
        y += 200;
      }
      // endPage stands first so that it is called even when drawn is already false.
      drawn = printer->endPage() && drawn;
      // Comparing addresses finds the page's place in the list: 40 / 2 = 20, so the size is noted
      // after 21 pages have ended.
      if (&words == &pages[pages.size() / 2]) writesBeforeEnd = streamed.size();
    }
    const bool ended = printer->endDocument();
    EXPECT_EQ(ended, !c.failsAt);
    EXPECT_EQ(streaming.documentWhole(), !c.failsAt);
    EXPECT_EQ(streaming.document(), "") << "a streamed document is never held";
    if (!c.failsAt) {
      // A plain comparison keeps a failure from printing two whole documents, as EXPECT_EQ would.
      EXPECT_TRUE(withoutCreationDate(streamed) == inMemory);
      EXPECT_GT(writesBeforeEnd, 0u) << "pages go out before the document ends";
      EXPECT_EQ(streaming.pageCount(), 40);
    } else {
      EXPECT_FALSE(drawn && ended);
    }
  }
}

TEST_F(PdfPrintingTest, BindsRunsIntoAStreamAsIntoMemory) {
  // Draws the same two parts of two pages into whichever binder it is given, so both must make the
  // same bytes and count 4 pages.
  const auto bind = [this](PdfBinderPrinting& binder) {
    for (const char* part : {"Yksi", "Kaksi"}) {
      binder.beginPart(part);
      drawRun(*binder.choosePrinter(owner), {{part, "sivu"}, {"toinen"}}, &kBody);
    }
  };
  PdfBinderPrinting inMemory("Otsikko", "Kerho ry.");
  bind(inMemory);
  // A binder in memory is closed with finish(), which gives the bytes; a streaming one with end(),
  // which only tells whether the output took them all.
  const std::string whole = withoutCreationDate(inMemory.finish());
  ASSERT_FALSE(whole.empty());

  for (const bool fails : {false, true}) {
    std::string streamed;
    PdfBinderPrinting streaming(
        [&](std::string_view bytes) {
          // Bytes are taken until something has been written, and every write after that is
          // refused: the output fails after a good start.
          if (fails && !streamed.empty()) return false;
          streamed += bytes;
          return true;
        },
        "Otsikko", "Kerho ry.");
    if (fails) {
      // A failed output fails the run that meets it, or at the latest the document's end.
      streaming.beginPart("Yksi");
      const auto printer = streaming.choosePrinter(owner);
      (void)printer->startDocument("x");
      (void)printer->startPage();
      printer->selectFont(kBody);
      printer->text(236, 499, TextAlign::Left, "sivu");
      (void)printer->endPage();
      (void)printer->endDocument();
      EXPECT_FALSE(streaming.end());
      continue;
    }
    bind(streaming);
    EXPECT_EQ(streaming.pageCount(), 4);
    EXPECT_TRUE(streaming.end());
    EXPECT_FALSE(streaming.end()) << "once only";
    EXPECT_TRUE(withoutCreationDate(streamed) == whole);
  }
}

}  // namespace
}  // namespace tilivakka::platform
