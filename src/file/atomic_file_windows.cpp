// The writer and the reader on Windows: the same promises through the system's wide calls. A
// new content takes the target's name by ReplaceFileW, which keeps the old file's attributes
// and access list, or by MoveFileExW for a new name; mapping is never used, since a copy is as
// quick here and never fails on a file another program changes.

#include <io.h>

#include <atomic>
#include <vector>

#include "file/atomic_file.h"
#include "file/buffered_stream.h"
#include "file/file_system.h"
#include "file/path_names.h"
#include "file/windows_path.h"

namespace tilivakka {

namespace {

// Replaces, spools and reads whole files through Win32 handles. A replace first asks destinationOf
// what stands at the path and fixes one way to write it; writeTo then hands that way a fill
// callback, which puts the bytes into whichever handle was opened. Content made piece by piece
// goes straight into the temporary file when the target can take its name, else through a
// self-deleting spool that is copied out once whole. The start time kept here is the shared line
// between leftovers, which may be deleted, and files this run or a later one may still be writing.
const std::time_t kProgramStart = std::time(nullptr);
constexpr std::wstring_view kTemporaryMark = L".tilivakka-";
// Every maker and matcher of temporary names counts on this length: randomPart yields exactly so
// many characters, and the two name checks measure back from the end by it.
constexpr std::size_t kTemporaryRandom = 6;
// Room for the temporary name's suffix within the longest name NTFS allows.
constexpr std::size_t kLongestNamePart = 255 - 24;

// Owns one handle and closes it once. CreateFileW reports failure as INVALID_HANDLE_VALUE while
// other calls use null, so valid() rejects both. Copying is deleted because two owners would close
// the same handle twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes early so that the caller learns whether the close succeeded and the file is free for a
  // rename. Resetting the handle keeps the destructor from closing it again.
  bool close() {
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

bool writeAllToHandle(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a plain cast of 4 GiB would give 0. Pieces of at most 1 GiB
    // avoid that: 2.5 GiB goes out as 1, 1 and 0.5.
    const DWORD piece = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    // A successful call that wrote nothing counts as a failure too, or the loop would never end.
    if (!WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

using FillHandle = std::function<bool(HANDLE handle)>;

// A killed run leaves its temporary file; only those older than this run are taken.
void removeTemporariesWhere(const std::string& folder,
                            const std::function<bool(std::string_view name)>& isOurs) {
  for (const FolderEntry& entry : entriesOfFolder(folder)) {
    // A file modified in the very second this run began is kept, since only a strictly older one
    // counts as a leftover. What removeFile answers is not looked at: a leftover that stays does
    // not stop the write.
    if (isOurs(entry.name) && entry.status.kind == PathKind::RegularFile &&
        entry.status.modified < kProgramStart) {
      removeFile(folder + "/" + entry.name);
    }
  }
}

// The target's name inside a temporary file's name ".NAME.tilivakka-XXXXXX"; empty for any other.
std::string_view targetOfTemporary(std::string_view name) {
  constexpr std::string_view kMark = ".tilivakka-";
  // The tail is 11 + 6 = 17 characters. In ".kassa.tvk.tilivakka-abc123", 27 long, the mark is
  // looked for at 27 - 17 = 10 and the target is the 9 characters from place 1, "kassa.tvk".
  const std::size_t tail = kMark.size() + kTemporaryRandom;
  // The size test comes first because the subtraction below would wrap on a short name. It also
  // turns away a spool's ".tilivakka-abc123", which has no target in it. For a very long target
  // the name found is the shortened one.
  if (name.size() <= tail + 1 || name.front() != '.' ||
      name.substr(name.size() - tail, kMark.size()) != kMark) {
    return {};
  }
  return name.substr(1, name.size() - tail - 1);
}

// Six letters or digits for a temporary name. The counter makes calls within one process differ,
// even from several threads in the same clock tick, and the process id separates runs. The names
// need not be unguessable or surely unique: CREATE_NEW at the callers settles a clash.
std::wstring randomPart() {
  static std::atomic<unsigned> counter{0};
  unsigned long long seed = GetTickCount64() ^
                            (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^
                            (static_cast<unsigned long long>(++counter) << 40);
  std::wstring part;
  constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyz0123456789";
  for (std::size_t i = 0; i < kTemporaryRandom; ++i) {
    // A linear congruential step, wrapping at 64 bits. The low bits of such a generator repeat
    // quickly, so the letter is chosen from the bits above the 33rd.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    part.push_back(kLetters[(seed >> 33) % kLetters.size()]);
  }
  return part;
}

bool writeByReplace(const std::string& target, bool exists, const FillHandle& fill,
                    Durability durability) {
  const std::wstring wideTarget = widePath(target);
  const std::wstring folder = widePath(folderOf(target));
  const std::wstring name = widePath(fileNameOf(target));
  if (wideTarget.empty() || folder.empty() || name.empty()) return false;
  // At the longest this gives 1 + 231 + 11 characters, and 249 with the random part, within the
  // 255 allowed.
  const std::wstring prefix =
      L"." + name.substr(0, kLongestNamePart) + std::wstring(kTemporaryMark);
  // Folder entries are compared as UTF-8, so the prefix is turned back from its wide form after
  // the cut. The random part is ASCII, one byte a character, which lets the size test below add it
  // directly.
  const std::string utf8Prefix = utf8Path(prefix);
  removeTemporariesWhere(folderOf(target), [&utf8Prefix](std::string_view entry) {
    return entry.size() == utf8Prefix.size() + kTemporaryRandom && entry.starts_with(utf8Prefix);
  });
  std::wstring temporary;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = folder + L"\\" + prefix + randomPart();
    // CREATE_NEW never opens a file that is already there, and share mode 0 keeps other programs
    // out while it is filled. Only a name clash is tried again; any other error, such as a folder
    // that takes no files, would just repeat.
    created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  Handle file(created);
  if (!file.valid()) return false;
  bool ok = fill(file.get());
  // The bytes are flushed before the rename, so that after a power cut the target's name cannot
  // stand on content that never reached the disk.
  if (ok && durability == Durability::Synced) ok = FlushFileBuffers(file.get()) != 0;
  // The close stands first so that it runs even after a failed fill. The file was opened unshared,
  // so it could not be renamed while this handle was open.
  ok = file.close() && ok;
  if (ok && exists) {
    ok = ReplaceFileW(wideTarget.c_str(), temporary.c_str(), nullptr,
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    // A file system without ReplaceFileW's support still renames over a file.
    if (!ok) {
      ok = MoveFileExW(temporary.c_str(), wideTarget.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
  } else if (ok) {
    // Without MOVEFILE_REPLACE_EXISTING a file that appeared under this name since destinationOf
    // looked makes the move fail instead of being overwritten.
    ok = MoveFileExW(temporary.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

// Starts as Refused, so each early return of destinationOf refuses the write unless a way was set.
// The exists flag picks between replacing a file and giving a new name.
struct Destination {
  enum class Way { Refused, Directly, ByReplace };
  Way way = Way::Refused;
  bool exists = false;
};

// Decides the way without changing anything, so that a refusal can come before a streamed content
// is made.
Destination destinationOf(const std::string& path, SpecialTarget special) {
  using Way = Destination::Way;
  Destination to;
  const std::wstring wide = widePath(path);
  if (wide.empty()) return to;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Only a missing file in an existing folder is a new file. A missing folder gives
    // ERROR_PATH_NOT_FOUND instead and is not created.
    if (error == ERROR_FILE_NOT_FOUND) {
      to.way = Way::ByReplace;
      return to;
    }
    // A device such as NUL or CON, or a pipe, answers no attributes but opens.
    if (special != SpecialTarget::WriteDirectly) return to;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return to;
  }
  const Handle opened(openToAsk(wide));
  // The handle tells what the path really opens, since attributes alone do not settle it. Anything
  // that is not a plain disk file is written directly if the caller allows that, and refused
  // otherwise.
  const bool onDisk = opened.valid() && GetFileType(opened.get()) == FILE_TYPE_DISK &&
                      attributes != INVALID_FILE_ATTRIBUTES &&
                      (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
  if (!onDisk) {
    if (special == SpecialTarget::WriteDirectly) to.way = Way::Directly;
    return to;
  }
  // A replace works on the folder entry, so the read-only mark is checked here and the write
  // refused before a temporary file is made.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return to;
  to.way = Way::ByReplace;
  to.exists = true;
  return to;
}

bool writeDirectly(const std::string& path, const FillHandle& fill) {
  const std::wstring wide = widePath(path);
  // OPEN_EXISTING never creates a file, and sharing lets a device or pipe that others hold open be
  // written.
  Handle file(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  const bool written = fill(file.get());
  return file.close() && written;
}

bool writeTo(const std::string& path, const Destination& to, const FillHandle& fill,
             Durability durability) {
  switch (to.way) {
    case Destination::Way::Refused:
      return false;
    case Destination::Way::Directly:
      return writeDirectly(path, fill);
    case Destination::Way::ByReplace:
      return writeByReplace(path, to.exists, fill, durability);
  }
  return false;
}

bool streamInto(HANDLE handle, const StreamedContent& content) {
  return streamInPieces(
      content, [handle](std::string_view bytes) { return writeAllToHandle(handle, bytes); });
}

// A file gone with its handle, in the folder given, else the user's temporary folder.
HANDLE unnamedTemporaryFile(const std::string& folder) {
  std::vector<std::wstring> folders;
  if (!folder.empty()) folders.push_back(widePath(folder));
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  // GetTempPathW returns 0 on failure and the size it needs when the buffer is too small, so only
  // a length within the buffer is a path.
  if (length > 0 && length <= MAX_PATH) folders.emplace_back(temporary, length);
  for (const std::wstring& candidate : folders) {
    if (candidate.empty()) continue;
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::wstring name = candidate + L"\\.tilivakka-" + randomPart();
      const HANDLE file = CreateFileW(
          name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
          FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (file != INVALID_HANDLE_VALUE) return file;
      // A clash gets a new random name, up to ten times; any other error moves on to the next
      // folder.
      if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  return INVALID_HANDLE_VALUE;
}

using Sink = std::function<bool(std::string_view bytes)>;

// Takes a sink rather than a handle because the copy goes to a Windows handle in one caller and to
// a C descriptor in the other.
bool copyAll(HANDLE from, const Sink& sink) {
  LARGE_INTEGER start{};
  // Filling the spool left its file pointer at the end, so without this the first read would find
  // nothing.
  if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN)) return false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      return false;
    }
    if (got == 0) return true;
    if (!sink(std::string_view(buffer.data(), got))) return false;
  }
}

bool spooled(const StreamedContent& content, const std::string& folder,
             const std::function<bool(HANDLE spool)>& write) {
  const Handle spool(unnamedTemporaryFile(folder));
  // The order matters: write runs only once the content is whole, so a content that fails sends
  // nothing to the target. The spool closes, and thereby vanishes, on return.
  return spool.valid() && streamInto(spool.get(), content) && write(spool.get());
}

}  // namespace

void rememberFileCreationMask() {}

// Windows has access lists in place of a mask: a new file takes its folder's.
mode_t fileCreationMask() {
  // A caller that takes this from 0666 gets 0644.
  return 022;
}

std::time_t programStartTime() {
  return kProgramStart;
}

bool writeAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // _write returns an int, so a piece must stay below 2 GiB for its count to come back positive.
    const unsigned piece =
        bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
    const int written = _write(fd, bytes.data(), piece);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Windows' links are rare in a user's folders and followed by the system's own calls, so the
// name written is the name given.
std::string writeTargetOf(const std::string& path) {
  return path;
}

bool sameFile(const std::string& a, const std::string& b) {
  // Both files stay open while they are compared. A path that cannot be opened makes the answer
  // false, even when both are the same text.
  const Handle first(openToAsk(widePath(a)));
  const Handle second(openToAsk(widePath(b)));
  return first.valid() && second.valid() && sameIdentity(first.get(), second.get());
}

// A new file takes its folder's access list whatever the mode asks: Windows has no other.
bool replaceFileAtomically(const std::string& path, std::string_view bytes, SpecialTarget special,
                           Durability durability, mode_t) {
  return writeTo(
      path, destinationOf(path, special),
      [bytes](HANDLE handle) { return writeAllToHandle(handle, bytes); }, durability);
}

void removeStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view targetName)>& ours) {
  removeTemporariesWhere(folder, [&ours](std::string_view name) {
    const std::string_view target = targetOfTemporary(name);
    return !target.empty() && ours(target);
  });
}

bool replaceFileFromStream(const std::string& path, const StreamedContent& content,
                           SpecialTarget special, Durability durability) {
  const Destination to = destinationOf(path, special);
  if (to.way == Destination::Way::Refused) return false;
  // A temporary file can take the content as it is made, because writeByReplace deletes it if the
  // content fails. A device or pipe cannot take back bytes already sent, so that way goes through
  // the spool.
  if (to.way == Destination::Way::ByReplace) {
    return writeTo(
        path, to, [&content](HANDLE handle) { return streamInto(handle, content); }, durability);
  }
  return spooled(content, {}, [&](HANDLE spool) {
    return writeTo(
        path, to,
        [spool](HANDLE handle) {
          return copyAll(
              spool, [handle](std::string_view bytes) { return writeAllToHandle(handle, bytes); });
        },
        durability);
  });
}

bool writeWholeTo(int fd, const StreamedContent& content, const std::string& folder) {
  return spooled(content, folder, [fd](HANDLE spool) {
    return copyAll(spool, [fd](std::string_view bytes) { return writeAllTo(fd, bytes); });
  });
}

// Asks again from the path, so the answer describes the file as it is now. The checks that need no
// open come first; the open then shares as readWholeFile does, so that it meets the same refusals.
FileReadFailure whyFileCannotBeRead(const std::string& path, std::size_t largest) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return FileReadFailure::Missing;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileReadFailure::Missing
           : error == ERROR_ACCESS_DENIED ? FileReadFailure::NoPermission
                                          : FileReadFailure::Unreadable;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileReadFailure::Folder;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return FileReadFailure::Device;
  // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
  const unsigned long long size =
      (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (size > largest) return FileReadFailure::TooLarge;
  const Handle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    return GetLastError() == ERROR_ACCESS_DENIED ? FileReadFailure::NoPermission
                                                 : FileReadFailure::Unreadable;
  }
  if (GetFileType(file.get()) == FILE_TYPE_PIPE) return FileReadFailure::Fifo;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return FileReadFailure::NotARegularFile;
  return FileReadFailure::Unreadable;
}

FileBytes::~FileBytes() {
  release();
}

// Nothing is mapped here, so dropping the copy frees everything. Views handed out earlier are
// invalid afterwards.
void FileBytes::release() {
  copy_ = std::string();
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

// The reading mode is ignored, as both give a copy. On failure bytes keeps what it held, since it
// is released only after the new copy is complete.
bool readWholeFile(const std::string& path, FileBytes& bytes, std::size_t largest, FileReading) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  // Shared for writing and deleting too: the reader must not stop the user's other programs.
  const Handle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  LARGE_INTEGER size{};
  // The negative test stands before the cast, which would turn such a size into a huge one.
  // Passing the limit also proves that the size fits std::size_t.
  if (!GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > largest) {
    return false;
  }
  std::string copy(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t got = 0;
  while (got < copy.size()) {
    const std::size_t left = copy.size() - got;
    DWORD n = 0;
    if (!ReadFile(file.get(), copy.data() + got,
                  left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left), &n, nullptr)) {
      return false;
    }
    if (n == 0) break;  // cut shorter since it was opened: what is there is the file
    got += n;
  }
  copy.resize(got);
  bytes.release();
  bytes.copy_ = std::move(copy);
  // Set only after the move: a short string lives inside the string object itself, so a pointer
  // taken from copy before it would not point into copy_.
  bytes.data_ = bytes.copy_.data();
  bytes.size_ = bytes.copy_.size();
  return true;
}

}  // namespace tilivakka
