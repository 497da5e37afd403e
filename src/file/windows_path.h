#pragma once

// Windows only: a path of the program (UTF-8) as the system's wide calls take it.

#include <windows.h>

#include <string>

#include "model/utf16.h"

namespace tilivakka {

/// The UTF-16 path, or empty for one that is not valid UTF-8 (which then names no file).
inline std::wstring widePath(const std::string& path) {
  const auto utf16 = utf8ToUtf16(path);
  if (!utf16 || utf16->find(u'\0') != std::u16string::npos) return {};
  return std::wstring(utf16->begin(), utf16->end());
}

/// A wide name from the system as UTF-8; empty for one that is not valid UTF-16.
inline std::string utf8Path(const std::wstring& path) {
  return utf16ToUtf8(std::u16string(path.begin(), path.end())).value_or(std::string());
}

/// The file's identity: the volume and the index that the file keeps under any name.
inline bool sameIdentity(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

/// Opens path only to ask about it: any file or folder, without taking it from anyone.
inline HANDLE openToAsk(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace tilivakka
