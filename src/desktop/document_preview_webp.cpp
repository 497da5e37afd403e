/*
 * Decodes a still WebP image, scaling it on the way, directly into the memory of the QImage it
 * returns. The file's header is read first, as it gives the size to allocate by and tells an
 * animation, which is refused.
 */
#include <webp/decode.h>

#include "desktop/document_preview_formats.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {

QImage readWebp(const QByteArray& bytes, QString& failure) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const auto size = static_cast<std::size_t>(bytes.size());
  WebPDecoderConfig config;
  // The first call fails if the library does not match the header compiled against.
  if (!WebPInitDecoderConfig(&config) ||
      WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK) {
    failure = platform::toQt("Kuvaa ei voi lukea: tiedosto on viallinen."_w);
    return {};
  }
  if (config.input.has_animation) {
    failure = platform::toQt("Liikkuvaa WebP-kuvaa ei esikatsella; Avaa avaa sen."_w);
    return {};
  }
  // Decoded straight to the preview's size, into an image of our own, so that the file's
  // claimed size never decides the memory taken.
  const QSize fitted = fittedSize({config.input.width, config.input.height},
                                  {kLargestPreviewSide, kLargestPreviewSide});
  QImage image(fitted, QImage::Format_RGBA8888);
  // A null image means that its memory could not be had; this must be known before bits() is given
  // out as the output.
  if (fitted.isEmpty() || image.isNull()) {
    failure = platform::toQt("Kuvaa ei voi lukea: tiedosto on viallinen."_w);
    return {};
  }
  config.options.use_scaling = 1;
  config.options.scaled_width = fitted.width();
  config.options.scaled_height = fitted.height();
  config.output.colorspace = MODE_RGBA;
  // libwebp now writes to the image's own pixels, within the stride and size given, and
  // WebPFreeDecBuffer leaves that memory to the QImage.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.bits();
  config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
  config.output.u.RGBA.size = static_cast<std::size_t>(image.sizeInBytes());
  const VP8StatusCode decoded = WebPDecode(data, size, &config);
  WebPFreeDecBuffer(&config.output);
  if (decoded != VP8_STATUS_OK) {
    failure = platform::toQt("Kuvaa ei voi lukea: tiedosto on viallinen."_w);
    return {};
  }
  return image;
}

}  // namespace tilivakka::desktop
