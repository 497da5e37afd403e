#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_device.h"

namespace tilivakka::platform {

/// Where the engine writes a document as cairo makes it, page by page: the next bytes; false when
/// they could not be written, which fails the document.
using PdfOutput = std::function<bool(std::string_view bytes)>;

/// What the devices of PdfEngine::printDevice tell of their documents.
struct PdfRun {
  int pages = 0;       // pages ended
  int documents = 0;   // documents started
  bool whole = false;  // the document started last was ended whole into its output
};

/// One PDF document of several print runs, drawn by the engine: the binder's side of
/// PdfBinderPrinting, with the same contracts.
class PdfBinderDrawing {
 public:
  virtual ~PdfBinderDrawing() = default;
  /// A device for the next run on this document; one at a time.
  virtual std::unique_ptr<PrintDevice> device() = 0;
  virtual void beginPart(std::string_view name) = 0;
  virtual int pageCount() const = 0;
  /// Ends the document into its output; true when it is whole there. Once only: false after.
  virtual bool finish() = 0;
};

/// What draws the PDF documents. It lives in a module of its own (libtilivakka_pdf.so), so that
/// the PDF libraries are loaded only by the commands that write a PDF.
class PdfEngine {
 public:
  /// A device that makes a document of its own for every run, written into output as its pages
  /// end and finished at a successful endDocument; run tells how far it got. A document given
  /// up writes nothing more.
  virtual std::unique_ptr<PrintDevice> printDevice(PdfOutput output, PdfRun& run) const = 0;
  /// A document for several runs written into output; title and author (Windows-1252) go to its
  /// metadata, an empty one left out.
  virtual std::unique_ptr<PdfBinderDrawing> binder(PdfOutput output, std::string_view title,
                                                   std::string_view author) const = 0;

 protected:
  ~PdfEngine() = default;
};

/// The module's one entry, which gives its engine.
using PdfEngineEntry = const PdfEngine* (*)();
inline constexpr const char* kPdfEngineEntryName = "tilivakkaPdfEngine";

/// Where pdfEngine loads the module from: the first of paths that loads. Set before the first
/// print; a later call has no effect once the module was looked for.
void usePdfModule(std::vector<std::string> paths);

/// The engine, loaded the first time it is asked for; nullptr when no path given to
/// usePdfModule loads, with the loader's reason written once to standard error. Then every
/// print run fails as a device would.
const PdfEngine* pdfEngine();

}  // namespace tilivakka::platform
