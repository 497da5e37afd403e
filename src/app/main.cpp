#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "file/atomic_file.h"
#include "file/file_system.h"
#include "platform/console/pdf_engine.h"
#include "platform/console/zip_archive.h"
#include "platform/loadable_module.h"
#include "platform/program_arguments.h"
#include "platform/window_start.h"

namespace {

using RunWindow = int (*)(char* programPath, const char* bookPath, int secondStarts, int review);

// The window lives in a module beside the program, or where the installation puts it.
RunWindow loadWindowModule(std::string& why) {
  const std::string folder = tilivakka::programDirectoryOfThisProcess();
  const std::string name = tilivakka::platform::moduleFileName("tilivakka_window");
  why = name + " puuttuu";
  for (const std::string& path :
       {folder + "/" + name, folder + "/" TILIVAKKA_INSTALLED_WINDOW_MODULE}) {
    if (void* entry = tilivakka::platform::loadModuleEntry(path, "tilivakkaRunWindow", why)) {
      return reinterpret_cast<RunWindow>(entry);
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the window module's threads exist: reading the umask sets it for a moment.
  tilivakka::rememberFileCreationMask();
  tilivakka::useStandardStreamsAsBytes();
  tilivakka::platform::usePdfModule(tilivakka::pdfModulePaths());
  tilivakka::platform::useZipModule(tilivakka::zipModulePaths());
  const auto openWindow = [argv](const std::string& bookPath, int secondStarts, bool review) {
    // Without a display Qt aborts with advice to reinstall, which sends the user the wrong way.
    if (!tilivakka::platform::hasDisplay()) {
      std::fputs(tilivakka::noDisplayText().c_str(), stderr);
      return 69;  // EX_UNAVAILABLE
    }
    std::string why;
    const RunWindow run = loadWindowModule(why);
    if (run == nullptr) {
      tilivakka::platform::reportStartupProblem("tilivakka: ohjelman ikkunaa ei voi avata: " + why +
                                                "\n");
      return 70;  // EX_SOFTWARE
    }
    return run(argv[0], bookPath.c_str(), secondStarts, review ? 1 : 0);
  };
  return tilivakka::runProgram(tilivakka::platform::programArguments(argc, argv), openWindow);
}
