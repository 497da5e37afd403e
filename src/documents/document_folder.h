#pragma once

// The folder beside the book that keeps the receipts' documents: NAME.tositteet beside
// NAME.tvk, each file once under its SHA-256. A stored file is never written again, so the
// folder needs no backup of its own and a copy of it is as good as a hard link.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file/atomic_file.h"
#include "model/refusal.h"

namespace tilivakka {

/// The largest document the program takes: a scanned statement of many pages at a high
/// resolution is well within it; a file beyond it is refused before a byte is read.
inline constexpr std::size_t kLargestDocumentBytes = std::size_t{100} * 1024 * 1024;

/// The folder of the book at bookPath: "kassa.tvk" and "KASSA.TVK" give "kassa.tositteet" and
/// "KASSA.tositteet"; a book of another extension keeps it ("kirja.dat.tositteet").
std::string documentFolderOf(const std::string& bookPath);

/// The path of the file of this SHA-256 in folder.
std::string documentFilePath(const std::string& folder, std::string_view sha256);

/// The type of a document by its first bytes: "application/pdf", "image/jpeg", "image/png",
/// "image/webp", "image/heic"; "application/octet-stream" for any other file, which is kept all
/// the same and opened with the desktop's own program.
std::string documentTypeOf(std::string_view bytes);

/// The folder of the book whose companion is at companionPath ("kassa.tilivakka" gives
/// "kassa.tositteet").
std::string documentFolderOfCompanion(const std::string& companionPath);

/// Gives the folder to a book's new name: each stored file of from hard-linked into to (made
/// when missing), or copied where a link cannot be made (another file system); a file to holds
/// already is left as it is. Stored files never change, so the two folders may share them.
/// Refused, naming the folder, when a file could not be carried; from is never changed.
Result<> carryDocumentFolder(const std::string& from, const std::string& to);

/// A file taken into the folder.
struct StoredFile {
  std::string sha256;
  std::int64_t size = 0;
  std::string type;      // as documentTypeOf gives it
  bool created = false;  // false when the folder held it already
};

/// Reads the file at source as every document is read: a regular file (a symbolic link is
/// followed), no larger than kLargestDocumentBytes, never a FIFO or a device. Refused, naming
/// the file, when it cannot be read.
Result<std::string> readDocumentFile(const std::string& source,
                                     FileReading how = FileReading::Copied);

/// Puts bytes read by readDocumentFile into folder (made when missing) under their SHA-256,
/// unless the folder holds that name already. Refused, naming the folder, when it cannot be
/// written; the folder is then as it was.
Result<StoredFile> storeDocumentBytes(const std::string& folder, std::string_view bytes);

/// Copies the file at source into folder (made when missing) under its SHA-256, unless the
/// folder holds that name already. The source is read as every outside file is: a regular
/// file (a symbolic link is followed and its file copied, never linked), no larger than
/// kLargestDocumentBytes, never a FIFO or a device. Refused, naming the file or the folder, when
/// it cannot be read or the folder cannot be written; the folder is then as it was.
Result<StoredFile> storeDocumentFile(const std::string& folder, const std::string& source,
                                     FileReading how = FileReading::Copied);

/// Removes a file that storeDocumentFile made, when what was to record it failed.
void forgetStoredFile(const std::string& folder, const StoredFile& stored);

/// Removes the file of this SHA-256 from folder; true when it is gone (or was not there).
bool removeDocumentFile(const std::string& folder, std::string_view sha256);

/// "Tallenna kopio...": the stored file of this SHA-256 written whole to target, a file the user
/// named. Refused, naming the file, when the stored file is missing or no longer has the bytes it
/// was attached with (a copy would pass off other bytes as the document), when target is in the
/// folder itself (or reaches it through a link), or when target cannot be written; target is
/// then as it was.
Result<> copyDocumentFile(const std::string& folder, std::string_view sha256,
                          const std::string& target);

/// What the folder holds for a document.
enum class DocumentFileState {
  Ok,       // its file is there with the bytes it was attached with
  Missing,  // no file of its name
  Changed,  // a file of its name whose SHA-256 is another (or not a regular file)
};

/// Reads the document's file (as storeDocumentFile reads) and sums it.
DocumentFileState documentFileState(const std::string& folder, std::string_view sha256);

/// The state as the list shows it: "" for Ok, "Tiedosto puuttuu", "Tiedosto on muuttunut".
std::string_view documentStateText(DocumentFileState state);
/// The state as --attachments prints it: "ok", "missing", "changed".
std::string_view documentStateWord(DocumentFileState state);

}  // namespace tilivakka
