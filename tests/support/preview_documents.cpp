/*
 * Builds PDFs and images in memory and gives them as strings of raw bytes. Coloured pages are
 * painted by Qt, while handMadePdf joins objects, cross-reference table and trailer as text, and
 * encryptedPdf is one call of it with an extra object. Images start as a filled QImage and go to
 * libwebp, libheif or Qt's own writers by type. An image encoder that fails marks the running test
 * as failed through an EXPECT and the function still returns, so a caller may get an empty string.
 */
#include "support/preview_documents.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <webp/encode.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace tilivakka::testing {

std::string pdfOfColouredPages(const std::vector<QColor>& colours) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The block ends the painter first and the writer after it, as they are destroyed in reverse
    // order. The PDF's closing parts are written only then, so bytes must not be read before the
    // block is left.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (std::size_t page = 0; page < colours.size(); ++page) {
      // Painting starts on a first page that is already there, so three colours need two calls of
      // newPage.
      if (page > 0) writer.newPage();
      painter.fillRect(QRect(0, 0, writer.width(), writer.height()), colours[page]);
    }
  }
  return bytes.toStdString();
}

std::string handMadePdf(const std::vector<std::string>& pages, const std::string& trailer,
                        const std::vector<std::string>& objects) {
  // An object's number is its place in this list plus one: the catalog is 1, the page tree 2, the
  // pages start at 3 and the extra objects follow. With two pages, the kids are "3 0 R 4 0 R" and
  // the first extra object is 5. References in trailer and objects must count on this order.
  std::vector<std::string> all = {"<< /Type /Catalog /Pages 2 0 R >>"};
  std::string kids;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    kids += std::to_string(3 + page) + " 0 R ";
  }
  all.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                " >>");
  for (const std::string& page : pages) {
    all.push_back("<< /Type /Page /Parent 2 0 R " + page + " >>");
  }
  all.insert(all.end(), objects.begin(), objects.end());
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t object = 0; object < all.size(); ++object) {
    // Taken before the object is appended, so it is the byte position where "N 0 obj" begins, as
    // the cross-reference table needs it.
    offsets.push_back(pdf.size());
    pdf += std::to_string(object + 1) + " 0 obj\n" + all[object] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Entry 0, the head of the free list, is counted along with the objects: four objects give a
  // size of 5 here and in the trailer.
  pdf += "xref\n0 " + std::to_string(all.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[32];
    // An entry must be exactly 20 bytes, since readers find one by multiplying. The space before
    // the newline makes up the two-byte line end; dropping it would shift the entries after it.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(all.size() + 1) + " /Root 1 0 R " + trailer +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string encryptedPdf() {
  // The standard security handler with keys that no empty password opens.
  const std::string key = "<" + std::string(64, 'a') + ">";
  // The single page is object 3, so the encryption dictionary passed as the extra object is number
  // 4. The handler's key is derived from the file's /ID among other things, so the trailer carries
  // one.
  return handMadePdf({"/MediaBox [0 0 200 200]"},
                     "/Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff> "
                     "<00112233445566778899aabbccddeeff>]",
                     {"<< /Filter /Standard /V 1 /R 2 /O " + key + " /U " + key + " /P -4 >>"});
}

namespace {

std::string webpOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  uint8_t* output = nullptr;
  // Lossless, so the colour a test reads back is the one it put in. The row length is passed along
  // because QImage pads rows to four bytes: 5 pixels take 15 bytes of a 16-byte row.
  const std::size_t size = WebPEncodeLosslessRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                                 static_cast<int>(rgb.bytesPerLine()), &output);
  std::string bytes(reinterpret_cast<const char*>(output), size);
  WebPFree(output);
  EXPECT_GT(size, 0U) << "libwebp wrote no image";
  return bytes;
}

std::string heicOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* pixels = nullptr;
  std::string bytes;
  // The chain stops at the first step that fails and leaves the later pointers null, which is why
  // the releases below test for null.
  const bool made =
      heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
          heif_error_Ok &&
      heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                        &pixels)
              .code == heif_error_Ok &&
      heif_image_add_plane(pixels, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code ==
          heif_error_Ok;
  if (made) {
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(pixels, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y) {
      // The two libraries may pad their rows differently, so each row is copied alone: 3 bytes a
      // pixel, from Qt's row to the plane's own stride.
      std::copy_n(rgb.constScanLine(y), 3 * rgb.width(), plane + y * stride);
    }
    // libheif hands the finished file to this callback, and userdata is the bytes string given to
    // heif_context_write.
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* userdata) {
                         static_cast<std::string*>(userdata)->append(static_cast<const char*>(data),
                                                                     size);
                         return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    if (heif_context_encode_image(context, pixels, encoder, nullptr, nullptr).code ==
        heif_error_Ok) {
      heif_context_write(context, &writer, &bytes);
    }
  }
  if (pixels != nullptr) heif_image_release(pixels);
  if (encoder != nullptr) heif_encoder_release(encoder);
  heif_context_free(context);
  EXPECT_FALSE(bytes.empty()) << "libheif wrote no image";
  return bytes;
}

}  // namespace

std::string imageOfColour(const std::string& type, QColor colour, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  if (type == "image/webp") return webpOf(image);
  if (type == "image/heic") return heicOf(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Any type other than the three tested by name is written as JPEG.
  EXPECT_TRUE(image.save(&buffer, type == "image/png" ? "PNG" : "JPEG")) << type;
  return bytes.toStdString();
}

}  // namespace tilivakka::testing
