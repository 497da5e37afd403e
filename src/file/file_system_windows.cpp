/*
 * Answers the same questions about names on the disk through the wide Win32 calls. Paths pass
 * through widePath first, and an empty result counts as a failure; names that come back from the
 * system pass through utf8Path. A lock starts on a Win32 handle that lockHandle turns into a C
 * descriptor, which then owns the handle, so that releaseLock has one thing to close. Folders
 * taken from the environment get forward slashes before the program sees them.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdlib>

#include "file/file_system.h"
#include "file/windows_path.h"

namespace tilivakka {

namespace {

// The two 32-bit halves are joined into one tick count. For example, 116444736000000000 ticks are
// 11644473600 seconds, which gives 0, the start of 1970.
std::time_t timeOf(const FILETIME& time) {
  ULARGE_INTEGER ticks{};
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  // FILETIME counts 100 ns from 1601; time_t seconds from 1970.
  return static_cast<std::time_t>(ticks.QuadPart / 10000000ull) - 11644473600ll;
}

EntryStatus statusFrom(DWORD attributes, const FILETIME& written, bool followed) {
  EntryStatus status;
  // This must come before the directory test: a link to a folder carries the directory attribute
  // as well, and would otherwise be reported as a Folder.
  if (!followed && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    status.kind = PathKind::Other;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status.kind = PathKind::Folder;
  } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    status.kind = PathKind::Other;
  } else {
    status.kind = PathKind::RegularFile;
  }
  status.mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0644;
  status.modified = timeOf(written);
  return status;
}

// The lock is on the file's first byte; the file stays open to others for reading and removal,
// as a Linux lock file does.
int lockHandle(HANDLE file) {
  // Takes over the handle: it is closed here on failure, and belongs to the returned descriptor on
  // success. The zeroed OVERLAPPED puts the locked range at offset 0, and the range may lie past
  // the end, so an empty file can be locked too.
  OVERLAPPED first{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
    CloseHandle(file);
    return -1;
  }
  // From here closing the descriptor closes the handle as well; CloseHandle is right only when no
  // descriptor was made.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
  if (fd < 0) CloseHandle(file);
  return fd;
}

// Sharing everything lets a second run open the file and get as far as the lock, which is what
// turns it away. With FILE_FLAG_OPEN_REPARSE_POINT a link is opened itself, not its target, so
// lockFile can recognise and refuse it.
HANDLE openLockFile(const std::wstring& path, DWORD disposition) {
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

EntryStatus statusOfPath(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring wide = widePath(path);
  if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return {};
  return statusFrom(data.dwFileAttributes, data.ftLastWriteTime, true);
}

std::optional<WrittenState> writtenStateOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring wide = widePath(path);
  if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  ULARGE_INTEGER time{};
  time.LowPart = data.ftLastWriteTime.dwLowDateTime;
  time.HighPart = data.ftLastWriteTime.dwHighDateTime;
  ULARGE_INTEGER size{};
  size.LowPart = data.nFileSizeLow;
  size.HighPart = data.nFileSizeHigh;
  // The time stays in 100 ns ticks from 1601, so it is good for comparing with another
  // WrittenState from this system, not with a time_t. The mask clears the top bit, which keeps the
  // signed value from turning negative.
  return WrittenState{static_cast<std::int64_t>(time.QuadPart & INT64_MAX), size.QuadPart};
}

EntryStatus statusOfEntry(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring wide = widePath(path);
  if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return {};
  return statusFrom(data.dwFileAttributes, data.ftLastWriteTime, false);
}

std::vector<FolderEntry> entriesOfFolder(const std::string& folder, std::size_t most) {
  std::vector<FolderEntry> entries;
  const std::wstring wide = widePath(folder);
  if (wide.empty()) return entries;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  // FindFirstFileW has already delivered an entry, so the body runs before the first advance. A
  // continue goes to the loop condition, so skipped names still move the search on.
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    std::string utf8 = utf8Path(name);
    // A name that utf8Path gives nothing for is left out, as the caller would have no path to
    // reach it by.
    if (utf8.empty()) continue;
    entries.push_back(
        {std::move(utf8), statusFrom(found.dwFileAttributes, found.ftLastWriteTime, false)});
  } while (entries.size() < most && FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

int lockFile(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return -1;
  // OPEN_ALWAYS makes the file when it is missing and otherwise opens it with its content kept.
  const HANDLE file = openLockFile(wide, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return -1;
  BY_HANDLE_FILE_INFORMATION information{};
  const HANDLE named = openToAsk(wide);
  // A lock file removed by the run that held it, just before the lock came free, locks nothing.
  const bool same = named != INVALID_HANDLE_VALUE && sameIdentity(file, named);
  if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
  // The attributes are asked of the open handle, not of the path, so they describe the very file
  // that would be locked.
  if (!same || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          0) {
    CloseHandle(file);
    return -1;
  }
  // No close is needed after this call: lockHandle closes the file itself when the lock is
  // refused.
  return lockHandle(file);
}

int makeLockedFile(std::string& pattern, int suffixLength) {
  // end is the index just past the XXXXXX. For "lock-XXXXXX.tmp" with suffixLength 4 it is 15 - 4
  // = 11, and the letters go to indexes 5 to 10.
  const std::size_t end = pattern.size() - static_cast<std::size_t>(suffixLength);
  if (suffixLength < 0 || end < 6 || pattern.compare(end - 6, 6, "XXXXXX") != 0) return -1;
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Mixing in the process ID gives two runs that start in the same tick different seeds.
  unsigned long long seed =
      GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 24);
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = end - 6; i < end; ++i) {
      // A linear congruential step; the unsigned product wraps modulo 2^64 by definition. The
      // letter is taken from the high bits because the low bits of such a generator repeat after
      // short periods.
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      pattern[i] = kLetters[(seed >> 33) % kLetters.size()];
    }
    const std::wstring wide = widePath(pattern);
    if (wide.empty()) return -1;
    // CREATE_NEW fails when the name exists, so a file already there is never taken over. Only
    // that failure is worth another name; after any other one the loop gives up. Each attempt
    // overwrites the letters of the one before, by position.
    const HANDLE file = openLockFile(wide, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE) return lockHandle(file);
    if (GetLastError() != ERROR_FILE_EXISTS) return -1;
  }
  return -1;
}

void releaseLock(int descriptor) {
  if (descriptor >= 0) _close(descriptor);
}

PathKind kindOfPath(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return PathKind::Missing;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // Any failure to ask ends up as Missing here; pathIsMissing is the one that tells absence from
  // refusal.
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::Other;
  return PathKind::RegularFile;
}

bool pathIsMissing(const std::string& path) {
  const std::wstring wide = widePath(path);
  // A path that cannot be converted is not known to be absent, so the answer is false.
  if (wide.empty()) return false;
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  // The second code is for a folder missing on the way to the name; the file is just as absent
  // then.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool nameIsTaken(const std::string& path) {
  const std::wstring wide = widePath(path);
  // The attributes are those of the name itself, so a link to nothing also counts as taken.
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool mayWrite(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // For a file the read-only attribute alone decides; for a folder the code below tries to make a
  // file in it.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  }
  // A folder's rights are in its access list, which only a try reads as the system does: the
  // program's own folder under Program Files is the user's to read, not to write.
  const std::wstring probe = wide + L"\\.tilivakka-probe-" + std::to_wstring(GetCurrentProcessId());
  // CREATE_NEW keeps the probe from touching an existing file, and FILE_FLAG_DELETE_ON_CLOSE makes
  // the CloseHandle below remove it again.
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

bool renameFile(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = widePath(from);
  const std::wstring wideTo = widePath(to);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken, and without
  // MOVEFILE_COPY_ALLOWED it fails between volumes.
  return !wideFrom.empty() && !wideTo.empty() &&
         MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH);
}

bool makeFolder(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  // The folders under %APPDATA% and %LOCALAPPDATA% inherit the user's own access list.
  (void)CreateDirectoryW(wide.c_str(), nullptr);
  // CreateDirectoryW also fails when the folder exists, so its result is dropped and what stands
  // at the path decides.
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
  // Microsoft's localtime_s takes the destination first, the reverse of the C standard's order.
  localtime_s(&local, &moment);
  return local;
}

bool pathNamesOpenFile(const std::string& path, int fd) {
  const std::wstring wide = widePath(path);
  // The handle is only borrowed from fd, which still owns it; named is the one to close here.
  const auto open = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (wide.empty() || open == INVALID_HANDLE_VALUE) return false;
  const HANDLE named = openToAsk(wide);
  if (named == INVALID_HANDLE_VALUE) return false;
  const bool same = sameIdentity(named, open);
  CloseHandle(named);
  return same;
}

void useStandardStreamsAsBytes() {
  // The window's program, started without a console or redirection, has no standard streams,
  // and the C library would take a mode change on them as a programming error.
  const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  // The descriptor doubles as the index into streams, so the array must keep the order input,
  // output, error.
  for (int fd = 0; fd < 3; ++fd) {
    const HANDLE stream = GetStdHandle(streams[fd]);
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE) _setmode(fd, _O_BINARY);
  }
}

namespace {

// A folder the environment names, with the forward slashes that the program's paths use.
std::string folderFromEnvironment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr || *value == 0) return {};
  std::string folder = utf8Path(value);
  // "C:\Users\a\" becomes "C:/Users/a". The trimming below stops at three characters so that "C:/"
  // keeps its slash, as "C:" alone means the current folder of that drive.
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
