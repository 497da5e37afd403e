#pragma once

// "Saapuneet tositteet": a folder where a phone or a scanner drops its files, listed so that
// each can be attached to a receipt. Whatever stands in it is looked at without being trusted:
// a FIFO is never opened, a link is never followed and the listing has an end.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tilivakka {

/// The most files the listing holds; a folder of more is listed that far and says so.
inline constexpr std::size_t kLargestInboxListing = 1000;

enum class InboxFileState {
  Attachable,
  Link,        // a symbolic link: it may point anywhere, so it is not taken
  NotAFile,    // a folder, FIFO, device or socket
  TooLarge,    // over the documents' size limit
  Unreadable,  // gone, or the user may not read it
};

struct InboxFile {
  std::string name;  // as in the folder
  std::string path;
  InboxFileState state = InboxFileState::Attachable;
  std::time_t modified = 0;
  std::int64_t size = 0;  // of an attachable file; 0 for the others
};

struct InboxListing {
  std::vector<InboxFile> files;  // by name
  bool more = false;             // the folder holds more than were listed
  bool unreadable = false;       // the folder is missing or cannot be read
};

/// The files of folder by name, at most most of them. Names beginning with a dot are left out:
/// they are what a sync program keeps while a file is still on its way.
InboxListing listInbox(const std::string& folder, std::size_t most = kLargestInboxListing);

/// The state of the file at path as it is now, looked at again just before it is attached.
InboxFileState inboxFileState(const std::string& path);

/// Why a file cannot be attached, as the list shows it (Windows-1252); "" when it can.
std::string_view inboxStateText(InboxFileState state);

enum class InboxRemoval {
  Removed,
  ChangedSince,  // its bytes are no longer those stored, so it is kept
  Failed,        // it could not be removed
};

/// Takes a file out of the inbox once it is stored with this SHA-256 and recorded: removed only
/// while it still holds those bytes, so that nothing written into it since is lost.
InboxRemoval removeFromInbox(const std::string& path, std::string_view sha256);

}  // namespace tilivakka
