#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_device.h"

namespace tilivakka::platform {

/// Which device call fails, and at which of its calls (1 for the first).
struct InjectedFailure {
  enum class Call { StartDocument, StartPage, EndPage, EndDocument } call;
  int occurrence = 1;
};

/// A Print dialog for tests: it gives a recording device with the capabilities the test sets,
/// or none when the test says the user cancels. The device writes every operation as one
/// line of a readable trace, in device units:
///   "capabilities 200 287 300 300", "startdoc Tilivakka: tilikartta", "startpage",
///   "font Times New Roman -46 700", "text 2303 236 right Tilikartta,   sivu 1",
///   "line 236 259 2303 259", "fill 236 300 4 177", "endpage", "enddoc", "released"; a failed call
///   ends with " failed".
/// Texts are shown as UTF-8.
class ScriptPrinting final : public Printing {
 public:
  /// A4 at 300 dots per inch: 200 x 287 mm printable.
  ScriptPrinting() = default;

  void setCapabilities(DeviceCapabilities capabilities) { capabilities_ = capabilities; }
  /// The next Print dialog is cancelled.
  void cancelNextDialog() { cancelNext_ = true; }
  void failAt(InjectedFailure failure) { failures_.push_back(failure); }
  /// The next preview's "Tallenna PDF..." is chosen once its pages are drawn.
  void saveFromNextPreview() { saveNext_ = true; }

  const std::vector<std::string>& trace() const { return trace_; }
  int dialogsShown() const { return dialogsShown_; }
  int yields() const { return yields_; }
  /// True while a device the dialog gave is not yet destroyed.
  bool deviceOpen() const { return openDevices_ > 0; }
  /// The print-to-file names suggested, in order; each Print dialog uses up the one before it.
  const std::vector<std::string>& suggestedOutputFiles() const { return suggestedOutputFiles_; }
  /// The titles of the previews shown (UTF-8), in order.
  const std::vector<std::string>& previewsShown() const { return previewsShown_; }

  std::unique_ptr<PrintDevice> choosePrinter(Window& owner) override;
  void yieldToSystem() override { ++yields_; }
  void suggestOutputFile(const std::string& path) override {
    suggestedOutputFiles_.push_back(path);
  }
  /// Records "preview TITLE" in the trace and draws the pages once on the recording device,
  /// without a Print dialog: the trace follows as a print run's does.
  Result<void> showPreview(Window& owner, std::string_view title, const PreviewDrawing& draw,
                           const PreviewSaving& save) override;

 private:
  friend class ScriptPrintDevice;
  friend class ScriptPreviewPrinting;
  bool shouldFail(InjectedFailure::Call call);
  std::unique_ptr<PrintDevice> openDevice();

  DeviceCapabilities capabilities_{200, 287, 300, 300};
  bool cancelNext_ = false;
  bool saveNext_ = false;
  std::vector<std::string> suggestedOutputFiles_;
  std::vector<std::string> previewsShown_;
  std::vector<InjectedFailure> failures_;
  int calls_[4] = {};
  std::vector<std::string> trace_;
  int dialogsShown_ = 0;
  int yields_ = 0;
  int openDevices_ = 0;
};

}  // namespace tilivakka::platform
