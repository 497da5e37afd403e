#include <fcntl.h>
#include <io.h>

#include <cstdlib>

#include "file/file_system.h"
#include "file/windows_path.h"

namespace tilivakka {

PathKind kindOfPath(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return PathKind::Missing;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::Other;
  return PathKind::RegularFile;
}

bool nameIsTaken(const std::string& path) {
  const std::wstring wide = widePath(path);
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool mayWrite(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  }
  // A folder's rights are in its access list, which only a try reads as the system does: the
  // program's own folder under Program Files is the user's to read, not to write.
  const std::wstring probe = wide + L"\\.tilivakka-probe-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool removeFile(const std::string& path) {
  const std::wstring wide = widePath(path);
  return !wide.empty() && DeleteFileW(wide.c_str());
}

bool makeFolder(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  // The folders under %APPDATA% and %LOCALAPPDATA% inherit the user's own access list.
  (void)CreateDirectoryW(wide.c_str(), nullptr);
  return kindOfPath(path) == PathKind::Folder;
}

std::vector<std::string> namesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  const std::wstring wide = widePath(folder);
  if (wide.empty()) return names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (std::string utf8 = utf8Path(name); !utf8.empty()) names.push_back(std::move(utf8));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::tm localTimeOf(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

bool pathNamesOpenFile(const std::string& path, int fd) {
  const std::wstring wide = widePath(path);
  const auto open = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (wide.empty() || open == INVALID_HANDLE_VALUE) return false;
  const HANDLE named = openToAsk(wide);
  if (named == INVALID_HANDLE_VALUE) return false;
  const bool same = sameIdentity(named, open);
  CloseHandle(named);
  return same;
}

void useStandardStreamsAsBytes() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}

namespace {

// A folder the environment names, with the forward slashes that the program's paths use.
std::string folderFromEnvironment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr || *value == 0) return {};
  std::string folder = utf8Path(value);
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  while (folder.size() > 3 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string userSettingsFolder() {
  return folderFromEnvironment(L"APPDATA");
}

std::string userStateFolder() {
  return folderFromEnvironment(L"LOCALAPPDATA");
}

std::string userHomeFolder() {
  return folderFromEnvironment(L"USERPROFILE");
}

}  // namespace tilivakka
