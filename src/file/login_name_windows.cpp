/*
 * Gives the name GetUserNameW reports as UTF-8, without the terminating null that its size counts.
 */
#include <windows.h>

#include "file/login_name.h"
#include "file/windows_path.h"

namespace tilivakka {

std::string loginName() {
  wchar_t name[257];
  DWORD size = sizeof name / sizeof name[0];
  if (GetUserNameW(name, &size) && size > 1) return utf8Path(std::wstring(name, size - 1));
  return "?";
}

}  // namespace tilivakka
