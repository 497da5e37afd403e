// What a build without a format's library shows in its place: the file is kept and "Avaa"
// opens it with the desktop's own program.

#include "desktop/document_preview_formats.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {

#if !TILIVAKKA_PREVIEW_PDF
std::unique_ptr<PreviewPages> openPdf(const QByteArray&, QString& failure) {
  failure = platform::toQt("Tässä versiossa PDF-tiedostoja ei esikatsella; Avaa avaa ne."_w);
  return nullptr;
}
#endif

#if !TILIVAKKA_PREVIEW_WEBP
QImage readWebp(const QByteArray&, QString& failure) {
  failure = platform::toQt("Tässä versiossa WebP-kuvia ei esikatsella; Avaa avaa ne."_w);
  return {};
}
#endif

#if !TILIVAKKA_PREVIEW_HEIC
QImage readHeic(const QByteArray&, QString& failure) {
  failure = platform::toQt("Tässä versiossa HEIC-kuvia ei esikatsella; Avaa avaa ne."_w);
  return {};
}
#endif

}  // namespace tilivakka::desktop
