// Linked into the test binaries that print in-process: their PDF device is the build's module,
// found where the build put it rather than beside the test binary.

#include "platform/console/pdf_engine.h"

namespace {

const bool pdfModuleNamed = (tilivakka::platform::usePdfModule({TILIVAKKA_PDF_MODULE}), true);

}  // namespace
