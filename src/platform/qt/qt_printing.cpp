#include "platform/qt/qt_printing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::platform {

namespace {

// The millimetres come from points or inches the printer reports; a hair below a whole
// millimetre is that millimetre, not the one before.
int wholeMillimetres(qreal millimetres) {
  return static_cast<int>(std::trunc(millimetres + 1e-6));
}

}  // namespace

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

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
  if (!painter_.begin(printer_.get())) return false;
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
    left -= QFontMetricsF(painter_.font(), printer_.get()).horizontalAdvance(qtText);
  }
  painter_.drawText(QPointF(left, y), qtText);
}

void QtPrintDevice::line(int x1, int y1, int x2, int y2) {
  painter_.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

std::unique_ptr<PrintDevice> QtPrinting::choosePrinter(Window& owner) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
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

}  // namespace tilivakka::platform
