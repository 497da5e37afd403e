#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "file/atomic_file.h"
#include "platform/console/pdf_engine.h"

namespace {

using RunWindow = int (*)(char* programPath, const char* bookPath, int secondStarts, int review);

// The window lives in a module beside the program, or where the installation puts it.
RunWindow loadWindowModule() {
  const std::string folder = tilivakka::programDirectoryOfThisProcess();
  for (const std::string& path :
       {folder + "/libtilivakka_window.so", folder + "/" TILIVAKKA_INSTALLED_WINDOW_MODULE}) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) continue;
    if (void* entry = ::dlsym(module, "tilivakkaRunWindow")) {
      return reinterpret_cast<RunWindow>(entry);
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the window module's threads exist: reading the umask sets it for a moment.
  tilivakka::rememberFileCreationMask();
  tilivakka::platform::usePdfModule(tilivakka::pdfModulePaths());
  const auto openWindow = [argv](const std::string& bookPath, int secondStarts, bool review) {
    // Without a display Qt aborts with advice to reinstall, which sends the user the wrong way.
    if (!tilivakka::hasDisplay()) {
      std::fputs(tilivakka::noDisplayText().c_str(), stderr);
      return 69;  // EX_UNAVAILABLE
    }
    const RunWindow run = loadWindowModule();
    if (run == nullptr) {
      const char* why = ::dlerror();
      std::fprintf(stderr, "tilivakka: ohjelman ikkunaa ei voi avata: %s\n",
                   why != nullptr ? why : "libtilivakka_window.so puuttuu");
      return 70;  // EX_SOFTWARE
    }
    return run(argv[0], bookPath.c_str(), secondStarts, review ? 1 : 0);
  };
  return tilivakka::runProgram(std::vector<std::string>(argv + 1, argv + argc), openWindow);
}
