/*
 * Remembers the inbox folder and the move-or-copy choice in the settings, and brings inbox files
 * to receipts of the open book. attachFromInbox links a file at once and touches the inbox only
 * after the attaching has succeeded; pendInboxDocument instead queues the file in
 * session.inboxDocuments for a receipt the companion cannot link to yet. receiptsHoldingInboxFiles
 * goes the other way, from inbox files back to receipt numbers, and opens the companion read-only.
 */
#include "app/shared/inbox_documents.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/shared/book_companion.h"
#include "companion/document_store.h"
#include "documents/receipt_documents.h"
#include "file/sha256.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr std::string_view kFolderKey = "Kansio";
constexpr std::string_view kTakingKey = "Liitetty";
// These two words are the stored form of the choice: inboxTakingOf compares them exactly, so a
// changed spelling would make a choice already in a settings file read as none.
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
  // The state is looked up anew, since the file may have changed or gone after it was listed.
  // Returning here leaves both companion and inbox untouched.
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
    // A file the receipt already had comes back in alreadyThere instead of attached, and Move
    // applies to it as well. Only one path was given, so front() is its record, and the hash
    // passed on is the stored document's. With both lists empty there is no hash to go by, and the
    // file stays.
    const std::vector<DocumentRecord>& records =
        done.outcome.attached.empty() ? done.outcome.alreadyThere : done.outcome.attached;
    done.removal = records.empty() ? InboxRemoval::ChangedSince
                                   : removeFromInbox(path, records.front().sha256);
  }
  return done;
}

void pendInboxDocument(CompanionSession& session, const Kirjaus& receipt, const std::string& path,
                       std::string bytes, InboxTaking taking) {
  // The hash has to be taken before bytes is moved into the shared string below; afterwards its
  // content is unspecified.
  std::string sha256 = sha256Hex(bytes);
  session.inboxDocuments.push_back(PendingInboxDocument{
      PendingDocument{
          originalNameOf(path), std::make_shared<const std::string>(std::move(bytes)), {0}},
      receipt, path, std::move(sha256), taking == InboxTaking::Move});
}

// The result has one list per file, in the order of files. Each early return hands back lists that
// are all empty, so an unreadable companion looks the same as no matches.
std::vector<std::vector<int>> receiptsHoldingInboxFiles(const CompanionSession& session,
                                                        const Book& book,
                                                        const std::vector<InboxFile>& files) {
  std::vector<std::vector<int>> holding(files.size());
  std::error_code error;
  // The error_code overload makes a failed check count as "does not exist" instead of throwing.
  if (session.path.empty() || !std::filesystem::exists(pathOfUtf8(session.path), error))
    return holding;
  CompanionOpening opening = openCompanion(session.path, CompanionAccess::ReadOnly, 0,
                                           companionSchema(), CompanionCheck::HeaderOnly);
  if (!opening.store) return holding;
  const Result<DocumentRecords> records = readDocumentRecords(*opening.store);
  if (!records) return holding;
  // Only the files of the inbox are looked up, so a book of many documents costs one pass.
  std::map<std::pair<std::string, std::int64_t>, std::vector<std::size_t>> byNameAndSize;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].state == InboxFileState::Attachable) {
      byNameAndSize[{files[i].name, files[i].size}].push_back(i);
    }
  }
  if (byNameAndSize.empty()) return holding;
  // Maps a document's id to indexes in files. If files[2] has the name and size of document 7,
  // byDocument[7] is {2}; a link from document 7 to the receipt at slot 4, numbered 12, then adds
  // 12 to holding[2].
  std::map<std::int64_t, std::vector<std::size_t>> byDocument;
  for (const DocumentRecord& document : records.value().documents) {
    const auto found = byNameAndSize.find({document.name, document.size});
    if (found != byNameAndSize.end()) byDocument[document.id] = found->second;
  }
  for (const DocumentLink& link : records.value().links) {
    const auto found = byDocument.find(link.document);
    if (found == byDocument.end()) continue;
    const int slot = receiptSlotOfIdentity(session, book, link.receipt);
    // Slot 0 stands for a receipt that book does not have now; its link is passed over, so
    // receipts[0] is not read as a receipt.
    if (slot == 0) continue;
    for (const std::size_t i : found->second)
      holding[i].push_back(book.receipts[slot].receiptNumber);
  }
  // A number can come twice, for instance when two documents of the same name and size are linked
  // to one receipt. std::unique drops only neighbouring equals, hence the sort first: {12, 5, 12}
  // becomes {5, 12}.
  for (std::vector<int>& numbers : holding) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  }
  return holding;
}

std::string inboxRemovalText(InboxRemoval removal) {
  switch (removal) {
    case InboxRemoval::Removed:
      return "";
    case InboxRemoval::ChangedSince:
      return std::string(
          "Tosite on liitetty, mutta tiedosto on muuttunut liittämisen aikana, joten se jäi "_w
          "saapuneisiin."_w);
    // Failed shares the text after the switch, which also gives a value outside the enumerators
    // something to return.
    case InboxRemoval::Failed:
      break;
  }
  return std::string("Tosite on liitetty, mutta tiedostoa ei voitu poistaa saapuneista."_w);
}

}  // namespace tilivakka
