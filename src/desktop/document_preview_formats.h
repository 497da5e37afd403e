#pragma once

// The readers behind DocumentPreview, one file each, so that a build without a format's
// library leaves out that file alone.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace tilivakka::desktop {

/// The longest side of a decoded image or a drawn page, in pixels: a screen's worth, so that a
/// hostile file's claimed size never decides how much memory a preview takes.
inline constexpr int kLargestPreviewSide = 4096;

/// A document's pages, drawn on demand.
class PreviewPages {
 public:
  virtual ~PreviewPages() = default;
  virtual int count() const = 0;
  /// A null image, with failure set, when the page cannot be drawn.
  virtual QImage draw(int index, QSize box, QString& failure) = 0;
};

/// The pages of a PDF; nothing, with failure set, when it cannot be opened.
std::unique_ptr<PreviewPages> openPdf(const QByteArray& bytes, QString& failure);
/// A WebP or HEIC image decoded to fit kLargestPreviewSide; a null image, with failure set, when
/// it cannot be.
QImage readWebp(const QByteArray& bytes, QString& failure);
QImage readHeic(const QByteArray& bytes, QString& failure);

/// The box, no larger than kLargestPreviewSide a side, that `size` fits in proportion.
QSize fittedSize(QSize size, QSize box);

}  // namespace tilivakka::desktop
