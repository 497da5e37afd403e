/*
 * Takes a desktop for granted, and tells startup problems on standard error when the process has a
 * handle for it, else in a message box.
 */
#include <windows.h>

#include <cstdio>

#include "model/utf16.h"
#include "platform/window_start.h"

namespace tilivakka::platform {

bool hasDisplay() {
  return true;
}

void reportStartupProblem(const std::string& text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  std::string shown = text;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  // Text that cannot be converted leaves the box with the program's name alone.
  const std::u16string wide = utf8ToUtf16(shown).value_or(u"Tilivakka");
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(wide.c_str()), L"Tilivakka",
              MB_OK | MB_ICONERROR);
}

}  // namespace tilivakka::platform
