/*
 * Hands print runs a device from the PDF engine, and keeps the bytes it writes when no output was
 * given. When the engine is missing, a run gets a device that refuses to start, and the binder's
 * other calls answer zero, false or empty. The engine's callbacks append to members through this,
 * and its devices count into run_ by reference, so the printing object has to stay in place while
 * they write.
 */
#include "platform/console/pdf_printing.h"

#include "platform/console/pdf_engine.h"

namespace tilivakka::platform {

namespace {

// What a run meets when the PDF module could not be loaded: a device that fails at once, so
// that the run ends with its report's refusal and writes nothing.
class UnavailableDevice final : public PrintDevice {
 public:
  // The same area as the engine's devices give: 210 - 2 * 5 = 200 mm and 297 - 2 * 5 = 287 mm.
  DeviceCapabilities capabilities() const override { return {200, 287, 300, 300}; }
  bool startDocument(std::string_view) override { return false; }
  bool startPage() override { return false; }
  bool endPage() override { return false; }
  bool endDocument() override { return false; }
  void selectFont(const FontDescription&) override {}
  void text(int, int, TextAlign, std::string_view) override {}
  void line(int, int, int, int) override {}
  void fillRectangle(int, int, int, int) override {}
};

}  // namespace

std::unique_ptr<PrintDevice> PdfPrinting::choosePrinter(Window&) {
  document_.clear();
  run_ = {};
  documentOfBytes_ = 0;
  const PdfEngine* engine = pdfEngine();
  if (engine == nullptr) return std::make_unique<UnavailableDevice>();
  if (output_) return engine->printDevice(output_, run_);
  return engine->printDevice(
      [this](std::string_view bytes) {
        // A device that starts another document starts its bytes over.
        if (documentOfBytes_ != run_.documents) {
          document_.clear();
          documentOfBytes_ = run_.documents;
        }
        document_.append(bytes);
        return true;
      },
      run_);
}

const std::string& PdfPrinting::document() const {
  static const std::string none;
  return run_.whole && !output_ ? document_ : none;
}

std::string PdfPrinting::takeDocument() {
  if (!run_.whole || output_) return {};
  // Cleared before the move, so that document() gives the empty text afterwards, not a moved-from
  // string.
  run_.whole = false;
  return std::move(document_);
}

PdfBinderPrinting::PdfBinderPrinting(std::string_view title, std::string_view author) {
  if (const PdfEngine* engine = pdfEngine()) {
    document_ = engine->binder(
        [this](std::string_view bytes) {
          bytes_.append(bytes);
          return true;
        },
        title, author);
  }
}

PdfBinderPrinting::PdfBinderPrinting(PdfOutput output, std::string_view title,
                                     std::string_view author) {
  if (const PdfEngine* engine = pdfEngine())
    document_ = engine->binder(std::move(output), title, author);
}

PdfBinderPrinting::~PdfBinderPrinting() = default;

std::unique_ptr<PrintDevice> PdfBinderPrinting::choosePrinter(Window&) {
  if (document_ == nullptr) return std::make_unique<UnavailableDevice>();
  return document_->device();
}

void PdfBinderPrinting::beginPart(std::string_view name) {
  if (document_ != nullptr) document_->beginPart(name);
}

int PdfBinderPrinting::pageCount() const {
  return document_ != nullptr ? document_->pageCount() : 0;
}

bool PdfBinderPrinting::end() {
  return document_ != nullptr && document_->finish();
}

std::string PdfBinderPrinting::finish() {
  // The outline and the file's end are written into bytes_ during end(), so the bytes are moved
  // out only after it.
  if (!end()) return {};
  return std::move(bytes_);
}

}  // namespace tilivakka::platform
