/*
 * Decodes the primary image of a HEIC file with libheif and returns it as a QImage scaled to
 * kLargestPreviewSide. readHeic goes from context to image handle to pixels and stops at the first
 * step that fails, with a text that says either too large or broken. The sides are checked before
 * the decoding, which is what takes the memory.
 */
#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "desktop/document_preview_formats.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {
namespace {

// A phone's photo is far below this; a file that claims more is refused before it is decoded.
constexpr int kLargestHeicSide = 16384;

// One deleter for the three libheif types; the overloads pick the matching release function, so
// each early return in readHeic frees what it holds.
struct Release {
  void operator()(heif_context* context) const { heif_context_free(context); }
  void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
  void operator()(const heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, Release>;
using Handle = std::unique_ptr<heif_image_handle, Release>;
using Image = std::unique_ptr<heif_image, Release>;

}  // namespace

QImage readHeic(const QByteArray& bytes, QString& failure) {
  const QString broken = platform::toQt("Kuvaa ei voi lukea: tiedosto on viallinen."_w);
  Context context(heif_context_alloc());
  const QString tooLarge = platform::toQt("Kuva on liian suuri esikatseltavaksi; Avaa avaa sen."_w);
  if (context == nullptr) {
    failure = broken;
    return {};
  }
  // Set before the reading, so that the library can refuse a larger image itself; that refusal is
  // the subcode tested below.
  heif_context_set_maximum_image_size_limit(context.get(), kLargestHeicSide);
  // The context refers to the caller's bytes instead of copying them, so they must stay in place
  // until the decoding is done.
  const heif_error read = heif_context_read_from_memory_without_copy(
      context.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()), nullptr);
  heif_image_handle* handle = nullptr;
  if (read.code != heif_error_Ok ||
      heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok) {
    failure = read.subcode == heif_suberror_Security_limit_exceeded ? tooLarge : broken;
    return {};
  }
  const Handle primary(handle);
  const int width = heif_image_handle_get_width(primary.get());
  const int height = heif_image_handle_get_height(primary.get());
  if (width <= 0 || height <= 0) {
    failure = broken;
    return {};
  }
  if (width > kLargestHeicSide || height > kLargestHeicSide) {
    failure = tooLarge;
    return {};
  }
  heif_image* decoded = nullptr;
  // Interleaved RGBA puts four bytes a pixel in one plane, the layout of Format_RGBA8888 below.
  if (heif_decode_image(primary.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                        nullptr)
          .code != heif_error_Ok) {
    failure = broken;
    return {};
  }
  const Image pixels(decoded);
  int stride = 0;
  const uint8_t* plane =
      heif_image_get_plane_readonly(pixels.get(), heif_channel_interleaved, &stride);
  // The decoded size, which the file's transformations may have turned round.
  const int shownWidth = heif_image_get_width(pixels.get(), heif_channel_interleaved);
  const int shownHeight = heif_image_get_height(pixels.get(), heif_channel_interleaved);
  // A row of 100 pixels needs 400 bytes. The stride may be longer, for padding, but with a shorter
  // one QImage would read past the row.
  if (plane == nullptr || shownWidth <= 0 || shownHeight <= 0 || stride < 4 * shownWidth) {
    failure = broken;
    return {};
  }
  // Copied, since the decoder's pixels go with it.
  const QImage image =
      QImage(plane, shownWidth, shownHeight, stride, QImage::Format_RGBA8888).copy();
  // For example, 8000 x 6000 comes out as 4096 x 3072.
  const QSize fitted = fittedSize(image.size(), {kLargestPreviewSide, kLargestPreviewSide});
  return fitted == image.size()
             ? image
             : image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tilivakka::desktop
