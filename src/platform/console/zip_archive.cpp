#include "platform/console/zip_archive.h"

#include <mutex>
#include <utility>

#include "platform/loadable_module.h"

namespace tilivakka::platform {

namespace {

struct ModuleState {
  std::mutex mutex;
  std::vector<std::string> paths;
  bool looked = false;
  const ZipArchiver* archiver = nullptr;
  std::string why;
};

// Built on first use, so that a static initializer elsewhere may already name the paths.
ModuleState& moduleState() {
  static ModuleState state;
  return state;
}

}  // namespace

void useZipModule(std::vector<std::string> paths) {
  ModuleState& state = moduleState();
  const std::lock_guard lock(state.mutex);
  if (!state.looked) state.paths = std::move(paths);
}

const ZipArchiver* zipArchiver(std::string& why) {
  ModuleState& state = moduleState();
  const std::lock_guard lock(state.mutex);
  if (!state.looked) {
    state.looked = true;
    state.why = moduleFileName("tilivakka_zip") + " puuttuu";
    for (const std::string& path : state.paths) {
      // Never closed: an archiver handed out stays usable until the program ends.
      if (void* entry = loadModuleEntry(path, kZipArchiverEntryName, state.why)) {
        state.archiver = reinterpret_cast<ZipArchiverEntry>(entry)();
        break;
      }
    }
  }
  if (state.archiver == nullptr) why = state.why;
  return state.archiver;
}

}  // namespace tilivakka::platform
