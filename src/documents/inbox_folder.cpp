/*
 * Lists the files waiting in a folder, tells which can be attached, and removes one after it has
 * been stored. listInbox and inboxFileState both judge a file through stateOf, so a listed state
 * and a later look follow the same rules. removeFromInbox starts from that look too, then compares
 * the digest before it deletes. Nothing is remembered between calls; each reads the disk anew.
 */
#include "documents/inbox_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "documents/document_folder.h"
#include "file/atomic_file.h"
#include "file/file_system.h"
#include "file/regular_file.h"
#include "file/sha256.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// entry describes the name itself, before any link is followed.
InboxFileState stateOf(const std::string& path, const EntryStatus& entry) {
  if (entry.kind == PathKind::Missing) return InboxFileState::Unreadable;
  if (entry.kind == PathKind::Folder) return InboxFileState::NotAFile;
  // What the name reaches, followed, is another thing than the name itself only for a link.
  if (entry.kind == PathKind::Other) {
    // A FIFO is Other both ways and gives NotAFile. A link to a file, to a folder or to nothing
    // changes kind when followed and gives Link; a link to a FIFO stays Other and gives NotAFile.
    return statusOfPath(path).kind == PathKind::Other ? InboxFileState::NotAFile
                                                      : InboxFileState::Link;
  }
  switch (checkRegularFile(path, kLargestDocumentBytes)) {
    case FileCheck::Regular:
      return InboxFileState::Attachable;
    case FileCheck::TooLarge:
      return InboxFileState::TooLarge;
    case FileCheck::NotRegular:
      return InboxFileState::NotAFile;
    // The file may have gone since its entry was read, so Missing can still occur here.
    case FileCheck::Missing:
    case FileCheck::Unreadable:
      break;
  }
  return InboxFileState::Unreadable;
}

std::string pathIn(const std::string& folder, const std::string& name) {
  // "/" and "a.pdf" give "/a.pdf", not "//a.pdf"; an empty folder leaves the bare name.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

InboxListing listInbox(const std::string& folder, std::size_t most) {
  InboxListing listing;
  if (folder.empty() || kindOfPath(folder) != PathKind::Folder) {
    listing.unreadable = true;
    return listing;
  }
  // One beyond the limit tells whether there are more.
  for (const FolderEntry& entry : entriesOfFolder(folder, most + 1)) {
    if (entry.name.starts_with('.')) continue;
    // Tested before adding: with most 2 and the files a, b and c, the first two are listed and c
    // only sets more.
    if (listing.files.size() == most) {
      listing.more = true;
      break;
    }
    const std::string path = pathIn(folder, entry.name);
    InboxFile file{entry.name, path, stateOf(path, entry.status), entry.status.modified, 0};
    // If the size cannot be read it stays 0 and the file is listed all the same.
    if (file.state == InboxFileState::Attachable) {
      std::error_code error;
      const auto size = std::filesystem::file_size(pathOfUtf8(path), error);
      if (!error) file.size = static_cast<std::int64_t>(size);
    }
    listing.files.push_back(std::move(file));
  }
  // Sorted after the cut, so the order applies to the files taken, not to the whole folder. Names
  // compare byte by byte: "B" comes before "a".
  std::sort(listing.files.begin(), listing.files.end(),
            [](const InboxFile& a, const InboxFile& b) { return a.name < b.name; });
  return listing;
}

InboxFileState inboxFileState(const std::string& path) {
  return stateOf(path, statusOfEntry(path));
}

std::string_view inboxStateText(InboxFileState state) {
  switch (state) {
    case InboxFileState::Attachable:
      return "";
    case InboxFileState::Link:
      return "linkki, ei liitetä"_w;
    case InboxFileState::NotAFile:
      return "ei tavallinen tiedosto";
    case InboxFileState::TooLarge:
      return "liian suuri, yli 100 Mt";
    case InboxFileState::Unreadable:
      break;
  }
  return "ei voi lukea";
}

InboxRemoval removeFromInbox(const std::string& path, std::string_view sha256) {
  // The state comes first, so a link, a folder or an oversized file is turned away before its
  // bytes are read. A file that is gone or unreadable also gives ChangedSince, as its bytes cannot
  // be confirmed; Failed is kept for a removal that was tried.
  if (inboxFileState(path) != InboxFileState::Attachable) return InboxRemoval::ChangedSince;
  FileBytes bytes;
  if (!readWholeFile(path, bytes, kLargestDocumentBytes)) return InboxRemoval::ChangedSince;
  if (sha256Hex(bytes.view()) != sha256) return InboxRemoval::ChangedSince;
  return removeFile(path) ? InboxRemoval::Removed : InboxRemoval::Failed;
}

}  // namespace tilivakka
