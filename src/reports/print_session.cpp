/*
 * Carries one print run from the printer dialog to the release of the device, turning millimetres
 * into device units on the way. openPrinter has to succeed first: it fills the device, the page
 * size, the scales and the fonts that later calls use, and a drawing call without an open device
 * aborts the program. After that the caller starts the document and a page, selects a font and
 * draws. The session itself keeps no record of the page or of the font selected.
 */
#include "reports/print_session.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/windows1252.h"
#include "platform/mul_div.h"

namespace tilivakka {
namespace {

using platform::mulDiv;

constexpr int kMinimumWidthMm = 180;
constexpr int kMinimumHeightMm = 250;
constexpr double kMmPerInch = 25.4;

}  // namespace

PrintSession::PrintSession(platform::Printing& printing, platform::Window& owner)
    : printing_(printing), owner_(owner) {}

PrintSession::~PrintSession() {
  closePrinter();
}

Result<bool> PrintSession::openPrinter() {
  // An earlier device is released before the dialog opens, so cancelling a second call leaves the
  // session with no printer instead of the old one.
  closePrinter();
  device_ = printing_.choosePrinter(owner_);
  if (!device_) return false;

  const platform::DeviceCapabilities capabilities = device_->capabilities();
  pageWidthMm_ = capabilities.horizontalSizeMm;
  pageHeightMm_ = capabilities.verticalSizeMm;
  // Exactly 180 x 250 mm is accepted; one millimetre less either way is refused.
  if (pageHeightMm_ < kMinimumHeightMm || pageWidthMm_ < kMinimumWidthMm) {
    char text[64];
    std::snprintf(text, sizeof text, "Paperikoko:  %imm x %imm", pageWidthMm_, pageHeightMm_);
    closePrinter();
    return Refusal{text, std::string("Tulostus epäonnistui!"_w), MessageIcon::Stop};
  }
  // The Print dialog may have put the arrow back.
  owner_.setCursor(platform::CursorShape::Wait);

  pixelsPerMmX_ = static_cast<float>(capabilities.logPixelsX / kMmPerInch);
  pixelsPerMmY_ = static_cast<float>(capabilities.logPixelsY / kMmPerInch);
  // Points become device units at 72 points to the inch: 11 points at 300 dots per inch are 11 *
  // 300 / 72, about 46 units. The heading font is a copy with its own size and weight, so both
  // share the typeface named here.
  bodyFont_ = {"Times New Roman", -mulDiv(11, capabilities.logPixelsY, 72), 400};
  headingFont_ = bodyFont_;
  headingFont_.height = -mulDiv(12, capabilities.logPixelsY, 72);
  headingFont_.weight = 700;
  return true;
}

bool PrintSession::startDocument(std::string_view documentName) {
  return device().startDocument(documentName);
}

bool PrintSession::startPage() {
  return device().startPage();
}
bool PrintSession::endPage() {
  return device().endPage();
}
bool PrintSession::endDocument() {
  return device().endDocument();
}

void PrintSession::useHeadingFont() {
  device().selectFont(headingFont_);
}
void PrintSession::useBodyFont() {
  device().selectFont(bodyFont_);
}

void PrintSession::textLeft(double x, double y, std::string_view text) {
  device().text(deviceX(x), deviceY(y), platform::TextAlign::Left, text);
}

void PrintSession::textRight(double x, double y, std::string_view text) {
  device().text(deviceX(x), deviceY(y), platform::TextAlign::Right, text);
}

void PrintSession::textLeftBefore(double x, double y, std::string_view text, double rightX,
                                  std::string_view rightText) {
  platform::PrintDevice& printer = device();
  const int left = deviceX(x);
  // At 300 dots per inch with x 20, rightX 195 and a rightText 200 units wide, room is 2291 - 200
  // - 236 = 1855 units. The right text itself is not drawn here.
  const int room = deviceX(rightX - 1) - printer.textWidth(rightText) - left;
  // One byte is one character in Windows-1252, so dropping bytes from the end cannot split a
  // character. When not even one character fits, nothing is drawn.
  if (printer.textWidth(text) > room) {
    while (!text.empty() && printer.textWidth(text) > room) text.remove_suffix(1);
    if (text.empty()) return;
  }
  printer.text(left, deviceY(y), platform::TextAlign::Left, text);
}

void PrintSession::drawRule(double x1, double x2, double y) {
  const int deviceYPosition = deviceY(y);
  device().line(deviceX(x1), deviceYPosition, deviceX(x2), deviceYPosition);
}

void PrintSession::fillDeviceRectangle(int x, int y, int width, int height) {
  device().fillRectangle(x, y, width, height);
}

void PrintSession::printPageHeader(const BookInfo& info, std::string_view title) {
  textRight(195, 20, title);
  std::string period(info.associationName.view());
  period += ",   tilikausi:  ";
  period += info.periodStart.view();
  period += " - ";
  period += info.periodEnd.view();
  textLeft(20, 20, period);
  drawRule(20, 195, 22);
}

void PrintSession::yieldToSystem() {
  printing_.yieldToSystem();
}

void PrintSession::closePrinter() {
  device_.reset();
}

platform::PrintDevice& PrintSession::device() {
  // Drawing outside a run is a fault of the report, not something a user can cause.
  if (!device_) std::abort();
  return *device_;
}

// The scale is the stored 32-bit value while the product is exact in double; truncation, not
// rounding, is what puts 20 mm at 236 at 300 dots per inch.
int PrintSession::deviceX(double x) const {
  // Reads the stored scale and not the device, so before the first successful openPrinter every
  // position comes out as 0.
  return static_cast<int>(x * static_cast<double>(pixelsPerMmX_));
}

int PrintSession::deviceY(double y) const {
  return static_cast<int>(y * static_cast<double>(pixelsPerMmY_));
}

Refusal printFailure(std::string_view text) {
  return {std::string(text), "Tilivakka", MessageIcon::Stop};
}

std::string pageTitle(std::string_view report, int page) {
  std::string title(report);
  title += ",   sivu ";
  title += std::to_string(page);
  return title;
}

}  // namespace tilivakka
