#include "platform/qt/qt_printing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <optional>

#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::platform {

namespace {

// The millimetres come from points or inches the printer reports; a hair below a whole
// millimetre is that millimetre, not the one before.
int wholeMillimetres(qreal millimetres) {
  return static_cast<int>(std::trunc(millimetres + 1e-6));
}

// The printing a preview hands to its drawing: every run draws on the printer the preview gives,
// without a dialog.
class PreviewPrinting final : public Printing {
 public:
  explicit PreviewPrinting(QPrinter& printer) : printer_(printer) {}
  std::unique_ptr<PrintDevice> choosePrinter(Window&) override {
    return std::make_unique<QtPrintDevice>(printer_);
  }
  // The preview is made inside its own paint request; a repaint now would show it half made.
  void yieldToSystem() override {}

 private:
  QPrinter& printer_;
};

// The preview's window as the owner of what its "Tallenna PDF..." shows.
class PreviewWindow final : public Window, public QtWindow {
 public:
  explicit PreviewWindow(QWidget& widget) : widget_(widget) {}
  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override {
    return showMessageBox(&widget_, text, caption, icon, buttons);
  }
  void setCursor(CursorShape shape) override { showCursor(shape); }
  QWidget* widget() const override { return &widget_; }
  QPoint clientOrigin() const override { return widget_.mapToGlobal(QPoint(0, 0)); }

 private:
  QWidget& widget_;
};

}  // namespace

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer)
    : owned_(std::move(printer)), printer_(owned_.get()) {}

QtPrintDevice::QtPrintDevice(QPrinter& printer) : printer_(&printer) {}

QtPrintDevice::~QtPrintDevice() {
  if (!painter_.isActive()) return;
  if (printer_->abort()) return;
  // Qt's PDF and CUPS engines cannot abort: ending the painter finishes the document. A file
  // is removed again; a queue gets what was drawn, which Qt gives no way to withdraw.
  painter_.end();
  if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
    QFile::remove(printer_->outputFileName());
  }
}

DeviceCapabilities QtPrintDevice::capabilities() const {
  const QRectF area = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
  return {wholeMillimetres(area.width()), wholeMillimetres(area.height()), printer_->logicalDpiX(),
          printer_->logicalDpiY()};
}

bool QtPrintDevice::startDocument(std::string_view documentName) {
  printer_->setDocName(toQt(documentName));
  if (!painter_.begin(printer_)) return false;
  // One device pixel wide whatever the resolution, as a device context's default pen.
  QPen pen(Qt::black, 1);
  pen.setCosmetic(true);
  painter_.setPen(pen);
  return true;
}

bool QtPrintDevice::startPage() {
  // Beginning the painter opened the first page already.
  return pagesStarted_++ == 0 || printer_->newPage();
}

bool QtPrintDevice::endDocument() {
  return painter_.end();
}

void QtPrintDevice::selectFont(const FontDescription& font) {
  painter_.setFont(fontOf(font));
}

void QtPrintDevice::text(int x, int y, TextAlign align, std::string_view text) {
  const QString qtText = toQt(text);
  qreal left = x;
  if (align == TextAlign::Right) {
    left -= QFontMetricsF(painter_.font(), printer_).horizontalAdvance(qtText);
  }
  painter_.drawText(QPointF(left, y), qtText);
}

int QtPrintDevice::textWidth(std::string_view text) {
  return static_cast<int>(
      std::ceil(QFontMetricsF(painter_.font(), printer_).horizontalAdvance(toQt(text))));
}

void QtPrintDevice::line(int x1, int y1, int x2, int y2) {
  painter_.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void QtPrintDevice::fillRectangle(int x, int y, int width, int height) {
  painter_.fillRect(QRect(x, y, width, height), Qt::black);
}

std::unique_ptr<PrintDevice> QtPrinting::choosePrinter(Window& owner) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!suggestedOutputFile_.isEmpty()) {
    // A name ending in .pdf turns the printer to PDF; the dialog is to open on the default
    // printer all the same, the name waiting in the print-to-file choice.
    const QPrinter::OutputFormat format = printer->outputFormat();
    printer->setOutputFileName(suggestedOutputFile_);
    printer->setOutputFormat(format);
    suggestedOutputFile_.clear();
  }
  QPrintDialog dialog(printer.get(), widgetOf(owner));
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return std::make_unique<QtPrintDevice>(std::move(printer));
}

void QtPrinting::yieldToSystem() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPrinting::suggestOutputFile(const std::string& path) {
  suggestedOutputFile_ = toQtPath(path);
}

Result<void> QtPrinting::showPreview(Window& owner, std::string_view title,
                                     const PreviewDrawing& draw, const PreviewSaving& save) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, widgetOf(owner));
  dialog.setWindowTitle(toQtTitle(title));
  std::optional<Refusal> firstRefusal;
  int drawings = 0;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    PreviewPrinting printing(*target);
    const Result<void> drawn = draw(printing);
    if (drawn) {
      ++drawings;
      return;
    }
    // The first pages are made as the window opens: without them there is nothing to show.
    if (drawings++ == 0) {
      firstRefusal = drawn.refusal();
      QTimer::singleShot(0, &dialog, &QDialog::reject);
      return;
    }
    // Told once the preview has taken the pages there are, not in the middle of it.
    QTimer::singleShot(0, &dialog, [&dialog, refusal = drawn.refusal()] {
      showMessageBox(&dialog, refusal.text, refusal.caption, refusal.icon, MessageButtons::Ok);
    });
  });
  if (auto* toolBar = dialog.findChild<QToolBar*>()) {
    toolBar->addSeparator();
    QAction* saving = toolBar->addAction(QStringLiteral("Tallenna PDF..."));
    QObject::connect(saving, &QAction::triggered, &dialog, [&dialog, &save] {
      PreviewWindow window(dialog);
      save(window);
    });
  }
  dialog.exec();
  if (firstRefusal) return *firstRefusal;
  return {};
}

}  // namespace tilivakka::platform
