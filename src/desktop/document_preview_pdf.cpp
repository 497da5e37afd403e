#include <poppler-qt6.h>

#include <QDeadlineTimer>
#include <QVariant>
#include <cmath>

#include "desktop/document_preview_formats.h"
#include "model/windows1252.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {
namespace {

// A page that takes longer is given up: a hostile PDF must not hold the window.
constexpr int kLongestPageDrawMilliseconds = 4000;

class PdfPages final : public PreviewPages {
 public:
  explicit PdfPages(std::unique_ptr<Poppler::Document> document) : document_(std::move(document)) {}

  int count() const override { return document_->numPages(); }

  QImage draw(int index, QSize box, QString& failure) override {
    const std::unique_ptr<Poppler::Page> page = document_->page(index);
    const QSizeF points = page == nullptr ? QSizeF() : page->pageSizeF();
    if (!std::isfinite(points.width()) || !std::isfinite(points.height()) || points.width() <= 0 ||
        points.height() <= 0) {
      failure = platform::toQt("Sivua ei voi piirtää: se on viallinen."_w);
      return {};
    }
    // The resolution that makes the page fill the box, so that its pixels are the box's, never
    // what the page's own size would ask for. The library cuts a fraction of a pixel off, so the
    // last one is given back.
    const QSize bounded = box.boundedTo({kLargestPreviewSide, kLargestPreviewSide});
    if (bounded.isEmpty()) return {};
    const double dpi =
        72.0 * (1.0 + 1e-9) *
        std::min(bounded.width() / points.width(), bounded.height() / points.height());
    const QDeadlineTimer deadline(kLongestPageDrawMilliseconds);
    QImage image = page->renderToImage(
        dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
        [](const QVariant& until) {
          return reinterpret_cast<const QDeadlineTimer*>(until.value<quintptr>())->hasExpired();
        },
        QVariant::fromValue(reinterpret_cast<quintptr>(&deadline)));
    if (deadline.hasExpired()) {
      failure = platform::toQt("Sivun piirtäminen kesti liian kauan."_w);
      return {};
    }
    if (image.width() > bounded.width() || image.height() > bounded.height()) {
      image = image.scaled(bounded, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
  }

 private:
  std::unique_ptr<Poppler::Document> document_;
};

}  // namespace

std::unique_ptr<PreviewPages> openPdf(const QByteArray& bytes, QString& failure) {
  // The library's complaints about a broken file go nowhere: the pane says it in Finnish.
  Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
  std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
  if (document != nullptr && document->isLocked()) {
    failure = platform::toQt("PDF-tiedosto on salattu, eikä sitä voi esikatsella."_w);
    return nullptr;
  }
  if (document == nullptr || document->numPages() <= 0) {
    failure = platform::toQt("PDF-tiedostoa ei voi lukea: se on viallinen."_w);
    return nullptr;
  }
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  return std::make_unique<PdfPages>(std::move(document));
}

}  // namespace tilivakka::desktop
