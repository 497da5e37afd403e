/*
 * Answers in stages: the attributes settle a missing path, a folder or a device without opening
 * it, and a handle opened for reading then shows the permission, the type and the size.
 */
#include "file/regular_file.h"
#include "file/windows_path.h"

namespace tilivakka {

FileCheck checkRegularFile(const std::string& path, std::size_t largest) {
  const std::wstring wide = widePath(path);
  // Empty for an empty path, one that is not UTF-8 or one with a null character inside.
  if (wide.empty()) return FileCheck::Unreadable;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileCheck::Missing
                                                                          : FileCheck::Unreadable;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return FileCheck::NotRegular;
  }
  // Opened too, for the permission; shared, so that no other program is stopped meanwhile.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileCheck::Unreadable;
  LARGE_INTEGER size{};
  const bool regular = GetFileType(file) == FILE_TYPE_DISK;
  const bool sized = GetFileSizeEx(file, &size) != 0;
  // Both questions are asked before this, so the returns below leave no handle open.
  CloseHandle(file);
  if (!regular) return FileCheck::NotRegular;
  if (!sized) return FileCheck::Unreadable;
  // A file of exactly largest bytes still passes.
  if (static_cast<unsigned long long>(size.QuadPart) > largest) return FileCheck::TooLarge;
  return FileCheck::Regular;
}

}  // namespace tilivakka
