/*
 * Stands in for a printer in tests by turning the calls of a print job into lines of one shared
 * trace. The Print dialog and the preview both get their device from openDevice, so their traces
 * read alike. Capabilities, call counts, planned failures and the count of open devices live in
 * ScriptPrinting, not in the device, so it must outlive every device it gave.
 */
#include "platform/script/script_printing.h"

#include "model/windows1252.h"

namespace tilivakka::platform {

class ScriptPrintDevice final : public PrintDevice {
 public:
  explicit ScriptPrintDevice(ScriptPrinting& printing) : printing_(printing) {
    ++printing_.openDevices_;
  }
  ~ScriptPrintDevice() override {
    --printing_.openDevices_;
    record("released");
  }

  DeviceCapabilities capabilities() const override { return printing_.capabilities_; }
  bool startDocument(std::string_view name) override {
    return result(InjectedFailure::Call::StartDocument, "startdoc " + windows1252ToUtf8(name));
  }
  bool startPage() override { return result(InjectedFailure::Call::StartPage, "startpage"); }
  bool endPage() override { return result(InjectedFailure::Call::EndPage, "endpage"); }
  bool endDocument() override { return result(InjectedFailure::Call::EndDocument, "enddoc"); }
  void selectFont(const FontDescription& font) override {
    record("font " + std::string(font.face) + " " + std::to_string(font.height) + " " +
           std::to_string(font.weight));
  }
  void text(int x, int y, TextAlign align, std::string_view text) override {
    record("text " + std::to_string(x) + " " + std::to_string(y) +
           (align == TextAlign::Left ? " left " : " right ") + windows1252ToUtf8(text));
  }
  void line(int x1, int y1, int x2, int y2) override {
    record("line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
           " " + std::to_string(y2));
  }
  void fillRectangle(int x, int y, int width, int height) override {
    record("fill " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
           " " + std::to_string(height));
  }

 private:
  void record(std::string operation) { printing_.trace_.push_back(std::move(operation)); }
  bool result(InjectedFailure::Call call, std::string operation) {
    // shouldFail also counts the call, so it must run exactly once for each device call. A failed
    // call still leaves its line in the trace.
    const bool failed = printing_.shouldFail(call);
    record(failed ? operation + " failed" : operation);
    return !failed;
  }

  ScriptPrinting& printing_;
};

bool ScriptPrinting::shouldFail(InjectedFailure::Call call) {
  // Counts run over all devices and are never reset, and they rise even when no failure is
  // planned. With StartPage planned at occurrence 2, the first startPage makes the count 1 and
  // succeeds, the second makes it 2 and fails, the third succeeds again. The enumerator is the
  // index, so calls_ needs a slot for each Call value.
  const int occurrence = ++calls_[static_cast<int>(call)];
  for (const InjectedFailure& failure : failures_) {
    if (failure.call == call && failure.occurrence == occurrence) return true;
  }
  return false;
}

// The preview's own printer: a device at once, no dialog.
class ScriptPreviewPrinting final : public Printing {
 public:
  explicit ScriptPreviewPrinting(ScriptPrinting& printing) : printing_(printing) {}
  std::unique_ptr<PrintDevice> choosePrinter(Window&) override { return printing_.openDevice(); }
  void yieldToSystem() override { ++printing_.yields_; }

 private:
  ScriptPrinting& printing_;
};

std::unique_ptr<PrintDevice> ScriptPrinting::choosePrinter(Window&) {
  ++dialogsShown_;
  // A cancelled dialog counts as shown but adds nothing to the trace. Clearing the flag lets the
  // next dialog give a device.
  if (cancelNext_) {
    cancelNext_ = false;
    return nullptr;
  }
  return openDevice();
}

Result<void> ScriptPrinting::showPreview(Window& owner, std::string_view title,
                                         const PreviewDrawing& draw, const PreviewSaving& save) {
  previewsShown_.push_back(windows1252ToUtf8(title));
  trace_.push_back("preview " + windows1252ToUtf8(title));
  ScriptPreviewPrinting printing(*this);
  // A failed drawing returns before saveNext_ is looked at, so a requested save stays pending for
  // a later preview.
  if (Result<void> drawn = draw(printing); !drawn) return drawn;
  if (saveNext_) {
    saveNext_ = false;
    save(owner);
  }
  return {};
}

std::unique_ptr<PrintDevice> ScriptPrinting::openDevice() {
  // Written when the device opens, not when capabilities() is asked, so it comes before any line
  // of the job.
  trace_.push_back("capabilities " + std::to_string(capabilities_.horizontalSizeMm) + " " +
                   std::to_string(capabilities_.verticalSizeMm) + " " +
                   std::to_string(capabilities_.logPixelsX) + " " +
                   std::to_string(capabilities_.logPixelsY));
  return std::make_unique<ScriptPrintDevice>(*this);
}

}  // namespace tilivakka::platform
