#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_device.h"

namespace tilivakka::platform {

/// One PDF document of several print runs, drawn by the engine: the binder's side of
/// PdfBinderPrinting, with the same contracts.
class PdfBinderDrawing {
 public:
  virtual ~PdfBinderDrawing() = default;
  /// A device for the next run on this document; one at a time.
  virtual std::unique_ptr<PrintDevice> device() = 0;
  virtual void beginPart(std::string_view name) = 0;
  virtual int pageCount() const = 0;
  virtual std::string finish() = 0;
};

/// What draws the PDF documents. It lives in a module of its own (libtilivakka_pdf.so), so that
/// the PDF libraries are loaded only by the commands that write a PDF.
class PdfEngine {
 public:
  /// A device that makes a document of its own for every run: finished gets the whole file at
  /// a successful endDocument, and only then; pages counts the pages ended.
  virtual std::unique_ptr<PrintDevice> printDevice(std::string& finished, int& pages) const = 0;
  /// A document for several runs; title and author (Windows-1252) go to its metadata, an empty
  /// one left out.
  virtual std::unique_ptr<PdfBinderDrawing> binder(std::string_view title,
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
