/*
 * Registers the .ttf files of the fonts folder beside the program with Windows, on the first call
 * only; later calls return without searching again, even if that search found nothing.
 */
#include <windows.h>

#include <mutex>
#include <string>

#include "model/utf16.h"
#include "platform/bundled_fonts.h"
#include "platform/loadable_module.h"

namespace tilivakka::platform {

void addBundledFontsToProcess() {
  static std::once_flag added;
  std::call_once(added, [] {
    const auto folder = utf8ToUtf16(programDirectory() + "/fonts/");
    if (!folder) return;
    const std::wstring wideFolder(folder->begin(), folder->end());
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((wideFolder + L"*.ttf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      // cFileName is the bare file name, so the folder goes before it again.
      AddFontResourceExW((wideFolder + found.cFileName).c_str(), FR_PRIVATE, nullptr);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  });
}

}  // namespace tilivakka::platform
