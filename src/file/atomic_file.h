#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tilivakka {

/// What a write does with a target that exists and is not a regular file (a device, a FIFO,
/// a terminal).
enum class SpecialTarget {
  Refuse,         // a book is only ever a regular file
  WriteDirectly,  // an output the user named: /dev/stdout, a pipe
};

/// Whether the new content must reach the disk before the write counts as done.
enum class Durability {
  Synced,     // survives a power cut: the user's own files
  CacheOnly,  // survives the program's crash only; cheap enough to do after every change
};

/// Replaces the content of the file at path with bytes, or leaves it as it was.
/// - A symbolic link is written through: the file it names gets the content, the link stays.
/// - A file the user may not write (mode 0444) is refused; nothing changes.
/// - Normally the bytes go to a temporary file in the target's folder and take the target's
///   name only once they are written, so a failure or a crash leaves the whole old file. The
///   temporary name (".NAME.tilivakka-XXXXXX") is the program's own, and leftovers of an
///   earlier, killed run for the same target are removed on the way.
/// - A file with more than one name (hard links), one the user may write but does not own, or
///   one in a folder where no file can be made, is written in place instead, so that it keeps
///   its names and its owner; the content is whole in memory before the first byte goes out.
/// A new file gets newFileMode less what the user's umask takes away; a replaced one keeps its
/// own.
bool replaceFileAtomically(const std::string& path, std::string_view bytes,
                           SpecialTarget special = SpecialTarget::Refuse,
                           Durability durability = Durability::Synced, mode_t newFileMode = 0666);

/// Takes the next bytes of a content that is written as it is made; false when they could not be
/// written, and the content should then give up.
using WriteBytes = std::function<bool(std::string_view bytes)>;

/// Makes a content, handing its bytes in order to write; false when it could not be made whole
/// (a refusal, or write said false). What it wrote is then thrown away.
using StreamedContent = std::function<bool(const WriteBytes& write)>;

/// replaceFileAtomically for a content too large to hold whole in memory: the same targets, the
/// same refusals (decided before the content is made, which a refused target never is) and the
/// same permissions and durability. The content goes straight into the temporary file that the
/// target's name is given at the end. Where there is no name to give it (a file written in place,
/// a device, a pipe, an open file without a name) it goes into an unnamed temporary file (in the
/// target's folder, else $TMPDIR, else /tmp), copied to the target once whole. A content that
/// fails leaves the target as it was, a new file not even partly there.
bool replaceFileFromStream(const std::string& path, const StreamedContent& content,
                           SpecialTarget special = SpecialTarget::Refuse,
                           Durability durability = Durability::Synced);

/// Writes a streamed content to the open descriptor at its place only once it is whole: it goes
/// into an unnamed temporary file (in folder, else $TMPDIR, else /tmp) first, so that a content
/// that fails writes nothing. False when the content or a write failed.
bool writeWholeTo(int fd, const StreamedContent& content, const std::string& folder = {});

/// Writes all of bytes to the open descriptor at its place, again after an interrupted or short
/// write; false on the first error.
bool writeAllTo(int fd, std::string_view bytes);

/// The file that a write of path reaches: path itself, or the file at the end of its chain
/// of symbolic links, which need not exist yet (a dangling link). Empty when the chain is a
/// loop or too long.
std::string writeTargetOf(const std::string& path);

/// True when both paths name one existing file (the same device and inode), through links or
/// another name.
bool sameFile(const std::string& a, const std::string& b);

/// The umask the program started with. Read once, before any thread runs, since reading it
/// means setting it for a moment; main calls rememberFileCreationMask() first thing.
void rememberFileCreationMask();
mode_t fileCreationMask();

/// When the program started: temporary files of a write older than this are leftovers.
std::time_t programStartTime();

/// Removes from folder the temporary files that writes killed part-way left behind (this user's,
/// older than this run) for every target whose name ours accepts.
void removeStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view targetName)>& ours);

/// How a whole file is read. Mapped from the page cache, reading a book is a pass over its bytes,
/// where copying megabytes into fresh pages first cost a third of it; but a file that another
/// program cuts shorter while it is mapped ends the process with SIGBUS. So only the batch
/// commands, whose process holds nothing of the user's, map; the window copies.
enum class FileReading { Copied, Mapped };

/// The whole content of a file, copied or mapped.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::string_view view() const { return {data_, size_}; }

 private:
  friend bool readWholeFile(const std::string& path, FileBytes& bytes, std::size_t largest,
                            FileReading how);
  void release();
  std::string copy_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

/// Reads the whole regular file at path, as large as it was when opened (a copy holds what could
/// be read of that); false when it cannot be read, is not a regular file (a FIFO is refused
/// without waiting for a writer, a device by its type) or holds more than largest bytes (refused
/// before anything is read). A mapped file cut shorter by another program while its bytes are
/// still being read ends the process with SIGBUS, as any mapped file does; a copy never.
bool readWholeFile(const std::string& path, FileBytes& bytes, std::size_t largest,
                   FileReading how = FileReading::Copied);

/// Why readWholeFile could not read a file.
enum class FileReadFailure {
  Missing,       // no file of that name (or a link to none)
  NoPermission,  // the user may not read it, or not enter its folder
  Folder,
  Fifo,
  Device,
  NotARegularFile,  // a socket or anything else that is not a file
  TooLarge,         // more than largest bytes
  Unreadable,       // the system refused to read it for another reason
};

/// Why readWholeFile of path with largest failed, looked up after the fact, for telling the
/// user: Unreadable when nothing else is seen.
FileReadFailure whyFileCannotBeRead(const std::string& path, std::size_t largest);

}  // namespace tilivakka
