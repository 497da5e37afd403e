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

 private:
  void record(std::string operation) { printing_.trace_.push_back(std::move(operation)); }
  bool result(InjectedFailure::Call call, std::string operation) {
    const bool failed = printing_.shouldFail(call);
    record(failed ? operation + " failed" : operation);
    return !failed;
  }

  ScriptPrinting& printing_;
};

bool ScriptPrinting::shouldFail(InjectedFailure::Call call) {
  const int occurrence = ++calls_[static_cast<int>(call)];
  for (const InjectedFailure& failure : failures_) {
    if (failure.call == call && failure.occurrence == occurrence) return true;
  }
  return false;
}

std::unique_ptr<PrintDevice> ScriptPrinting::choosePrinter(Window&) {
  ++dialogsShown_;
  if (cancelNext_) {
    cancelNext_ = false;
    return nullptr;
  }
  trace_.push_back("capabilities " + std::to_string(capabilities_.horizontalSizeMm) + " " +
                   std::to_string(capabilities_.verticalSizeMm) + " " +
                   std::to_string(capabilities_.logPixelsX) + " " +
                   std::to_string(capabilities_.logPixelsY));
  return std::make_unique<ScriptPrintDevice>(*this);
}

}  // namespace tilivakka::platform
