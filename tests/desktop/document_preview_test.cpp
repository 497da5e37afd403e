/*
 * Hands DocumentPreview PDFs and images built in memory, with their MIME type, and checks its page
 * count, its failure text and the pixels of the pages it returns. Opening and drawing fail apart
 * from each other: a document that cannot be opened has no pages and a reason, while a page that
 * cannot be drawn comes back as a null image with the reason set on the preview. Failures are
 * compared with the exact Finnish texts, so a change of wording has to be made here too.
 */
#include "desktop/document_preview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/qt_test_application.h"
#include "support/preview_documents.h"
#include "support/unix_only.h"

namespace tilivakka::desktop {
namespace {

using namespace std::string_literals;

using tilivakka::testing::encryptedPdf;
using tilivakka::testing::handMadePdf;
using tilivakka::testing::imageOfColour;
using tilivakka::testing::pdfOfColouredPages;

class DocumentPreviewTest : public platform::testing::QtWidgetTest {};

QColor middle(const QImage& image) {
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A PNG chunk's check sum, big-endian, as its reader wants it.
std::string crc32Of(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char byte : bytes) {
    // Without the cast a byte of 0x80 or more would be sign-extended where char is signed, and
    // would flip the upper 24 bits of the register.
    crc ^= static_cast<unsigned char>(byte);
    // The mask 0U - (crc & 1U) is all ones when the low bit is set and zero when it is not, so the
    // polynomial is applied without a branch. It is the bit-reversed form, which goes with
    // shifting right.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  crc ^= 0xFFFFFFFFU;
  return {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8),
          static_cast<char>(crc)};
}

// Each channel may be off by at most 23 of 255, which leaves room for the loss in JPEG and similar
// formats and still tells red from blue.
bool near(QColor shown, QColor expected) {
  return std::abs(shown.red() - expected.red()) < 24 &&
         std::abs(shown.green() - expected.green()) < 24 &&
         std::abs(shown.blue() - expected.blue()) < 24;
}

TEST_F(DocumentPreviewTest, APdfIsShownPageByPageEachFittedToTheBox) {
  DocumentPreview preview(pdfOfColouredPages({Qt::red, Qt::blue}), "application/pdf");
  ASSERT_EQ(preview.pageCount(), 2) << preview.failure().toStdString();
  EXPECT_TRUE(preview.failure().isEmpty());
  const QImage first = preview.page(0, {300, 300});
  const QImage second = preview.page(1, {300, 300});
  ASSERT_FALSE(first.isNull()) << preview.failure().toStdString();
  ASSERT_FALSE(second.isNull()) << preview.failure().toStdString();
  // A4 standing up: as high as the box, its width in proportion.
  EXPECT_EQ(first.height(), 300);
  // Integer arithmetic gives 63000 / 297 = 212, so widths from 210 to 214 pass.
  EXPECT_NEAR(first.width(), 300 * 210 / 297, 2);
  EXPECT_TRUE(near(middle(first), Qt::red)) << middle(first).name().toStdString();
  EXPECT_TRUE(near(middle(second), Qt::blue)) << middle(second).name().toStdString();

  // Pages count from 0, so 2 is one past the last. The failed call must not spoil the preview:
  // page 1 is still drawn after it.
  EXPECT_TRUE(preview.page(2, {300, 300}).isNull());
  EXPECT_FALSE(preview.failure().isEmpty());
  EXPECT_FALSE(preview.page(1, {300, 300}).isNull());
  EXPECT_TRUE(preview.failure().isEmpty()) << "a page drawn clears the last failure";
}

// However large or small a page says it is, it is drawn to the box and no larger.
TEST_F(DocumentPreviewTest, APageIsDrawnAtTheBoxsSizeWhateverItsOwn) {
  struct Case {
    const char* page;
    QSize box;
    QSize expected;
  };
  // The smaller of the two side ratios decides, so a square page in a 300 x 200 box becomes 200 x
  // 200. The 14400 x 7200 page in a box of 10000 is held to 4096 on its longer side, which leaves
  // 2048 for the other. /Rotate 90 turns 200 x 100 into 100 x 200, and that fits 300 high as 150
  // wide.
  const std::vector<Case> cases = {
      {"/MediaBox [0 0 1 1]", {300, 200}, {200, 200}},
      {"/MediaBox [0 0 14400 14400]", {300, 200}, {200, 200}},
      {"/MediaBox [0 0 90000000 90000000]", {120, 120}, {120, 120}},
      {"/MediaBox [0 0 14400 7200]", {10000, 10000}, {4096, 2048}},
      {"/MediaBox [0 0 200 100] /Rotate 90", {300, 300}, {150, 300}},
  };
  for (const Case& c : cases) {
    DocumentPreview preview(handMadePdf({c.page}), "application/pdf");
    ASSERT_EQ(preview.pageCount(), 1) << c.page << ": " << preview.failure().toStdString();
    const QImage page = preview.page(0, c.box);
    ASSERT_FALSE(page.isNull()) << c.page << ": " << preview.failure().toStdString();
    EXPECT_NEAR(page.width(), c.expected.width(), 1) << c.page;
    EXPECT_NEAR(page.height(), c.expected.height(), 1) << c.page;
  }
}

TEST_F(DocumentPreviewTest, APdfThatCannotBeOpenedSaysWhyAndShowsNoPage) {
  const std::string twoPages = pdfOfColouredPages({Qt::red, Qt::blue});
  struct Case {
    const char* name;
    std::string bytes;
    const char* failure;
  };
  // The encrypted file has a text of its own. The other four share one, whether the bytes stop
  // early, make no sense or hold no page at all.
  const std::vector<Case> cases = {
      {"locked", encryptedPdf(), "PDF-tiedosto on salattu, eikä sitä voi esikatsella."},
      {"header alone", "%PDF-1.7\n", "PDF-tiedostoa ei voi lukea: se on viallinen."},
      {"garbage after the header", "%PDF-1.4\n" + std::string(4000, '\x9c') + "\nendobj trailer <<",
       "PDF-tiedostoa ei voi lukea: se on viallinen."},
      {"no pages", handMadePdf({}), "PDF-tiedostoa ei voi lukea: se on viallinen."},
      {"cut short", twoPages.substr(0, 40), "PDF-tiedostoa ei voi lukea: se on viallinen."},
  };
  for (const Case& c : cases) {
    DocumentPreview preview(c.bytes, "application/pdf");
    EXPECT_EQ(preview.pageCount(), 0) << c.name;
    EXPECT_EQ(preview.failure(), QString::fromUtf8(c.failure)) << c.name;
    // Asking a document that did not open for a page is allowed, and gives a null image.
    EXPECT_TRUE(preview.page(0, {100, 100}).isNull()) << c.name;
  }
}

TEST_F(DocumentPreviewTest, EachImageFormatIsOnePageFittedToTheBox) {
  TILIVAKKA_NOT_YET_ON_WINDOWS("the Windows libheif has no encoder for the test's HEIF picture");
  for (const char* type : {"image/png", "image/jpeg", "image/webp", "image/heic"}) {
    ASSERT_TRUE(hasPreview(type)) << type;
    DocumentPreview preview(imageOfColour(type, QColor(0, 160, 0), 96, 48), type);
    ASSERT_EQ(preview.pageCount(), 1) << type << ": " << preview.failure().toStdString();
    const QImage page = preview.page(0, {60, 60});
    ASSERT_FALSE(page.isNull()) << type;
    // The picture is twice as wide as it is high, so the width decides: 96 becomes 60, and 48 * 60
    // / 96 is 30.
    EXPECT_EQ(page.size(), QSize(60, 30)) << type;
    EXPECT_TRUE(near(middle(page), QColor(0, 160, 0)))
        << type << ": " << middle(page).name().toStdString();
    // Never drawn larger than the image itself allows: at most the largest side.
    EXPECT_EQ(preview.page(0, {100000, 100000}).width(), 4096) << type;
  }
}

TEST_F(DocumentPreviewTest, ABrokenImageSaysSoAndAnotherTypeIsLeftToItsName) {
  TILIVAKKA_NOT_YET_ON_WINDOWS("the Windows libheif has no encoder for the test's HEIF picture");
  // A PNG whose header claims ten thousand million pixels and which holds none.
  std::string hugePng =
      "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\x86\xA0\0\x01\x86\xA0\x08\x06\0\0\0"s;
  // The sum covers the chunk's type and data but not its length: after 8 bytes of signature and 4
  // of length come 4 of "IHDR" and 13 of data, hence 17 bytes from offset 12. With a wrong sum the
  // header could be refused for that, before its size of 100000 x 100000 mattered.
  hugePng += crc32Of(std::string_view(hugePng).substr(12, 17));
  struct Case {
    const char* type;
    std::string bytes;
  };
  // The s suffix keeps the zero bytes inside a literal, where a conversion from a plain char
  // pointer would stop at the first. The box length and "ftypheic" are separate literals because f
  // is a hex digit and would otherwise be read into the \x18 escape.
  const std::vector<Case> broken = {
      {"image/png", hugePng},
      {"image/jpeg", imageOfColour("image/jpeg", Qt::red, 40, 40).substr(0, 20)},
      {"image/webp", imageOfColour("image/webp", Qt::red, 40, 40).substr(0, 24)},
      {"image/webp", "RIFF\xff\xff\xff\x7fWEBPVP8L"s + std::string(40, '\xff')},
      {"image/heic", imageOfColour("image/heic", Qt::red, 64, 64).substr(0, 60)},
      {"image/heic",
       "\0\0\0\x18"
       "ftypheic"s +
           std::string(100, '\0')},
  };
  for (const Case& c : broken) {
    DocumentPreview preview(c.bytes, c.type);
    EXPECT_EQ(preview.pageCount(), 0) << c.type;
    EXPECT_EQ(preview.failure(), QString::fromUtf8("Kuvaa ei voi lukea: tiedosto on viallinen."))
        << c.type;
  }

  // A type without a preview is not an error: there are no pages, but the failure stays empty,
  // which tells it from a broken file.
  DocumentPreview other("PK\x03\x04 a spreadsheet", "application/octet-stream");
  EXPECT_EQ(other.pageCount(), 0);
  EXPECT_TRUE(other.failure().isEmpty());
  EXPECT_FALSE(hasPreview("application/octet-stream"));
}

}  // namespace
}  // namespace tilivakka::desktop
