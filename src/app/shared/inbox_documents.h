#pragma once

// "Saapuneet tositteet" as the window reaches it: the folder remembered in the settings, and a
// file of it attached to a receipt and then moved or copied out of it as the user chose.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared/document_companion.h"
#include "app/shared/settings_file.h"
#include "documents/inbox_folder.h"

namespace tilivakka {

inline constexpr std::string_view kInboxSettingsSection = "Saapuneet tositteet";

/// Whether an attached file leaves the inbox (Move) or stays in it too (Copy).
enum class InboxTaking { Move, Copy };

/// The inbox folder the user chose; empty while none is chosen.
std::string inboxFolderOf(const SettingsFile& settings);
/// False when it cannot be remembered: a line end in the name would end the settings line.
bool rememberInboxFolder(const SettingsFile& settings, const std::string& folder);

/// The user's choice between moving and copying; none until the user has made it.
std::optional<InboxTaking> inboxTakingOf(const SettingsFile& settings);
bool rememberInboxTaking(const SettingsFile& settings, InboxTaking taking);

struct InboxAttach {
  AttachOutcome outcome;
  /// For Move, what became of the file in the inbox; none for Copy.
  std::optional<InboxRemoval> removal;
};

/// Attaches the inbox file at path to the receipt at slot as attachInWindow does, refused as it
/// is and for a file that is no longer attachable. Once its document is stored and the companion
/// committed, taking (asked only then) says whether the file is taken out of the inbox; a
/// refusal leaves the inbox as it was.
Result<InboxAttach> attachFromInbox(CompanionSession& session, const Book& book, int slot,
                                    const std::string& path,
                                    const std::function<InboxTaking()>& taking);

/// After the receipt dialog stored receipt, a receipt added since the last save: the inbox file
/// at path (bytes as read when it was chosen) waits for the next save, which attaches it to that
/// receipt as it is then and, if taking says so, takes the file out of the inbox once the link
/// is committed. Until then the inbox is left as it is.
void pendInboxDocument(CompanionSession& session, const Kirjaus& receipt, const std::string& path,
                       std::string bytes, InboxTaking taking);

/// For each of files, the numbers of the receipts of book that already have a document of the
/// same name and size, as the companion keeps them: a file copied out of the inbox stays in it,
/// and is known again without reading every file of the inbox for its SHA-256.
std::vector<std::vector<int>> receiptsHoldingInboxFiles(const CompanionSession& session,
                                                        const Book& book,
                                                        const std::vector<InboxFile>& files);

/// What the user is told when a moved file stayed in the inbox (Windows-1252); "" when it left.
std::string inboxRemovalText(InboxRemoval removal);

}  // namespace tilivakka
