/*
 * Loads DLLs and finds the running program's folder through the wide-character Windows API, while
 * callers pass and get UTF-8. Paths become UTF-16 on the way in; paths and system messages become
 * UTF-8 on the way out. A failed load or lookup puts the path and the system's message in why.
 */
#include <windows.h>

#include <vector>

#include "model/utf16.h"
#include "platform/loadable_module.h"

namespace tilivakka::platform {

namespace {

std::string utf8Of(const wchar_t* text, std::size_t length) {
  // wchar_t is one UTF-16 unit on Windows, so the units copy over unchanged; text that does not
  // convert becomes empty.
  return utf16ToUtf8(std::u16string(text, text + length)).value_or(std::string());
}

std::string lastErrorText() {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so LocalFree must release it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8 = length > 0 ? utf8Of(text, length) : std::string();
  LocalFree(text);
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
  return utf8;
}

}  // namespace

std::string moduleFileName(std::string_view name) {
  return "lib" + std::string(name) + ".dll";
}

void* loadModuleEntry(const std::string& path, const char* symbol, std::string& why) {
  const auto wide = utf8ToUtf16(path);
  if (!wide) return nullptr;
  const std::wstring widePath(wide->begin(), wide->end());
  // The module's own folder is searched for the libraries it needs, as Linux's RPATH would.
  HMODULE module =
      LoadLibraryExW(widePath.c_str(), nullptr,
                     LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (module == nullptr) {
    why = path + ": " + lastErrorText();
    return nullptr;
  }
  FARPROC entry = GetProcAddress(module, symbol);
  if (entry == nullptr) {
    why = path + ": " + lastErrorText();
    return nullptr;
  }
  return reinterpret_cast<void*>(entry);
}

std::string programDirectory() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit returns the full buffer size, so only a smaller length means a
    // whole path; otherwise the buffer doubles, 260 to 520 units, and the call repeats.
    if (length < path.size()) {
      std::string whole = utf8Of(path.data(), length);
      // The program's paths use the forward slash, which every Windows call takes too.
      for (char& c : whole) {
        if (c == '\\') c = '/';
      }
      const auto slash = whole.find_last_of('/');
      return slash == std::string::npos ? std::string() : whole.substr(0, slash);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace tilivakka::platform
