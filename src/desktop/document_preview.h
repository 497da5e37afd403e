#pragma once

// A document's pages as pictures, for the panes that show documents: an image is one page, a
// PDF has its own. Nothing is read from disk here: the bytes come through the file layer, so
// every outside file has passed its size limit first.

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <string_view>

namespace tilivakka::desktop {

class PreviewPages;

/// One document made ready to show. A document that cannot be shown says why, in Finnish; it
/// never throws, and no page is ever drawn larger than the box it is asked for.
class DocumentPreview {
 public:
  /// `type` as the documents' folder names it ("application/pdf", "image/webp", ...). A type
  /// with no preview gives no pages and no failure: the pane shows its name instead.
  DocumentPreview(std::string_view bytes, std::string_view type);
  ~DocumentPreview();
  DocumentPreview(DocumentPreview&&) noexcept;
  DocumentPreview& operator=(DocumentPreview&&) noexcept;

  /// How many pages can be shown; 0 when none can.
  int pageCount() const;
  /// Why the document or its last page asked for cannot be shown; empty when it can.
  const QString& failure() const { return failure_; }
  /// Page `index` (from 0) drawn to fit `box` with its sides in proportion, at most 4096 pixels
  /// a side; a null image, and failure() set, when it cannot be drawn.
  QImage page(int index, QSize box);

 private:
  std::unique_ptr<PreviewPages> pages_;
  QString failure_;
};

/// Whether this build previews documents of the type: PDF and the images its libraries read.
bool hasPreview(std::string_view type);

}  // namespace tilivakka::desktop
