#include "app/shared/inbox_documents.h"

#include <array>

#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr std::string_view kFolderKey = "Kansio";
constexpr std::string_view kTakingKey = "Liitetty";
constexpr std::string_view kMoved = "siirretaan";
constexpr std::string_view kCopied = "kopioidaan";

}  // namespace

std::string inboxFolderOf(const SettingsFile& settings) {
  return settings.readText(kInboxSettingsSection, kFolderKey, "");
}

bool rememberInboxFolder(const SettingsFile& settings, const std::string& folder) {
  if (folder.find_first_of("\r\n") != std::string::npos) return false;
  return settings.write(kInboxSettingsSection, kFolderKey, folder);
}

std::optional<InboxTaking> inboxTakingOf(const SettingsFile& settings) {
  const std::string value = settings.readText(kInboxSettingsSection, kTakingKey, "");
  if (value == kMoved) return InboxTaking::Move;
  if (value == kCopied) return InboxTaking::Copy;
  return std::nullopt;
}

bool rememberInboxTaking(const SettingsFile& settings, InboxTaking taking) {
  return settings.write(kInboxSettingsSection, kTakingKey,
                        taking == InboxTaking::Move ? kMoved : kCopied);
}

Result<InboxAttach> attachFromInbox(CompanionSession& session, const Book& book, int slot,
                                    const std::string& path,
                                    const std::function<InboxTaking()>& taking) {
  if (const InboxFileState state = inboxFileState(path); state != InboxFileState::Attachable) {
    return Refusal{
        std::string("Tiedostoa ei voi liittää: "_w) + std::string(inboxStateText(state)) + ".",
        utf8ToWindows1252Lossy(path), MessageIcon::Stop};
  }
  const std::array<std::string, 1> files{path};
  Result<AttachOutcome> attached = attachInWindow(session, book, slot, files);
  if (!attached) return attached.refusal();
  InboxAttach done{std::move(attached.value()), std::nullopt};
  if (taking() == InboxTaking::Move) {
    const std::vector<DocumentRecord>& records =
        done.outcome.attached.empty() ? done.outcome.alreadyThere : done.outcome.attached;
    done.removal = records.empty() ? InboxRemoval::ChangedSince
                                   : removeFromInbox(path, records.front().sha256);
  }
  return done;
}

std::string inboxRemovalText(InboxRemoval removal) {
  switch (removal) {
    case InboxRemoval::Removed:
      return "";
    case InboxRemoval::ChangedSince:
      return std::string(
          "Tosite on liitetty, mutta tiedosto on muuttunut liittämisen aikana, joten se jäi "_w
          "saapuneisiin."_w);
    case InboxRemoval::Failed:
      break;
  }
  return std::string("Tosite on liitetty, mutta tiedostoa ei voitu poistaa saapuneista."_w);
}

}  // namespace tilivakka
