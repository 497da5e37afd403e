// Linked into the test binary that writes zips in-process: its archiver is the build's module,
// found where the build put it rather than beside the test binary.

#include "platform/console/zip_archive.h"

namespace {

const bool zipModuleNamed = (tilivakka::platform::useZipModule({TILIVAKKA_ZIP_MODULE}), true);

}  // namespace
