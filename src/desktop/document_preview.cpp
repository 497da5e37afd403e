/*
 * Turns a document's bytes into pages that can be drawn to a given size. The constructor picks a
 * reader by the type: a PDF brings its own PreviewPages, while an image is decoded at once and
 * wrapped as a single ImagePage. page checks the index, passes the drawing on and sees to it that
 * a null image comes with a reason in failure_.
 */
#include "desktop/document_preview.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <utility>

#include "desktop/document_preview_formats.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {

// An image is decoded once, to fit the largest preview, and scaled to each box asked for.
class ImagePage final : public PreviewPages {
 public:
  explicit ImagePage(QImage image) : image_(std::move(image)) {}
  int count() const override { return 1; }
  QImage draw(int index, QSize box, QString& failure) override {
    if (index != 0) {
      failure = platform::toQt("Sivua ei ole."_w);
      return {};
    }
    const QSize size = fittedSize(image_.size(), box);
    // An empty box gives a null image without a reason; DocumentPreview::page adds one.
    if (size.isEmpty()) return {};
    return image_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

 private:
  QImage image_;
};

namespace {

// JPEG and PNG through Qt's own readers. A JPEG is decoded straight to the smaller size; Qt's
// allocation limit stops any image that would still take too much memory.
QImage readWithQt(const QByteArray& bytes, QString& failure) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // A phone's photo stands as it was taken.
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid()) {
    // This is the size before the photo is turned. The limit is a square, so the sides may change
    // places and still fit.
    const QSize fitted = fittedSize(size, {kLargestPreviewSide, kLargestPreviewSide});
    if (fitted != size) reader.setScaledSize(fitted);
  }
  QImage image = reader.read();
  if (image.isNull()) failure = platform::toQt("Kuvaa ei voi lukea: tiedosto on viallinen."_w);
  return image;
}

}  // namespace

// In a box of 800 x 800 a size of 6000 x 3000 becomes 800 x 400, and so does 100 x 50, since
// smaller sizes are scaled up. 10000 x 1 would round to a height of 0, which expandedTo raises to
// 1.
QSize fittedSize(QSize size, QSize box) {
  if (size.isEmpty() || box.isEmpty()) return {};
  box = box.boundedTo({kLargestPreviewSide, kLargestPreviewSide});
  return size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
}

DocumentPreview::DocumentPreview(std::string_view bytes, std::string_view type) {
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (type == "application/pdf") {
    pages_ = openPdf(data, failure_);
    return;
  }
  QImage image;
  if (type == "image/jpeg" || type == "image/png") {
    image = readWithQt(data, failure_);
  } else if (type == "image/webp") {
    image = readWebp(data, failure_);
  } else if (type == "image/heic") {
    image = readHeic(data, failure_);
  } else {
    return;
  }
  if (!image.isNull()) pages_ = std::make_unique<ImagePage>(std::move(image));
}

// Defaulted here and not in the header, where PreviewPages is incomplete and the unique_ptr could
// not delete it.
DocumentPreview::~DocumentPreview() = default;
DocumentPreview::DocumentPreview(DocumentPreview&&) noexcept = default;
DocumentPreview& DocumentPreview::operator=(DocumentPreview&&) noexcept = default;

int DocumentPreview::pageCount() const {
  return pages_ == nullptr ? 0 : pages_->count();
}

QImage DocumentPreview::page(int index, QSize box) {
  // Cleared so that the reason is this page's and not an earlier one's.
  failure_.clear();
  if (pages_ == nullptr || index < 0 || index >= pages_->count()) {
    failure_ = platform::toQt("Sivua ei ole."_w);
    return {};
  }
  QImage image = pages_->draw(index, box, failure_);
  if (image.isNull() && failure_.isEmpty()) failure_ = platform::toQt("Sivua ei voi piirtää."_w);
  return image;
}

bool hasPreview(std::string_view type) {
  return type == "image/jpeg" || type == "image/png" ||
         (type == "application/pdf" && TILIVAKKA_PREVIEW_PDF) ||
         (type == "image/webp" && TILIVAKKA_PREVIEW_WEBP) ||
         (type == "image/heic" && TILIVAKKA_PREVIEW_HEIC);
}

}  // namespace tilivakka::desktop
