#include "platform/console/pdf_engine.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/loadable_module.h"

namespace tilivakka::platform {

namespace {

struct ModuleState {
  std::mutex mutex;
  std::vector<std::string> paths;
  bool looked = false;
  const PdfEngine* engine = nullptr;
};

// Built on first use, so that a static initializer elsewhere may already name the paths.
ModuleState& moduleState() {
  static ModuleState state;
  return state;
}

const PdfEngine* loadEngine(const std::vector<std::string>& paths) {
  std::string why = moduleFileName("tilivakka_pdf") + " puuttuu";
  for (const std::string& path : paths) {
    // Never closed: its devices and documents may live until the program ends.
    if (void* entry = loadModuleEntry(path, kPdfEngineEntryName, why)) {
      return reinterpret_cast<PdfEngineEntry>(entry)();
    }
  }
  std::fprintf(stderr, "tilivakka: PDF-tiedostoa ei voi kirjoittaa: %s\n", why.c_str());
  return nullptr;
}

}  // namespace

void usePdfModule(std::vector<std::string> paths) {
  ModuleState& state = moduleState();
  const std::lock_guard lock(state.mutex);
  if (!state.looked) state.paths = std::move(paths);
}

const PdfEngine* pdfEngine() {
  ModuleState& state = moduleState();
  const std::lock_guard lock(state.mutex);
  if (!state.looked) {
    state.looked = true;
    state.engine = loadEngine(state.paths);
  }
  return state.engine;
}

}  // namespace tilivakka::platform
