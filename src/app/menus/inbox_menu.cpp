/*
 * Lists the files waiting in the inbox folder and attaches them to receipts. The list is built
 * afresh from the folder, the book and the companion session. A file for an existing receipt goes
 * through attachFromInbox, while one for a new receipt is read first, held in memory during the
 * dialog and then left pending in the companion. Both ways share one remembered choice between
 * moving and copying, asked when none is stored.
 */
#include "app/menus/inbox_menu.h"

#include <algorithm>

#include "app/menus/file_commands.h"
#include "app/shared/inbox_documents.h"
#include "documents/document_folder.h"
#include "model/windows1252.h"
#include "receipts/receipt_dialog.h"

namespace tilivakka {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

constexpr std::string_view kCaption = "Saapuneet tositteet";

std::string countText(std::size_t count) {
  return count == 1 ? "1 tiedosto" : std::to_string(count) + " tiedostoa";
}

InboxTaking askTaking(Shell& shell, const SettingsFile& settings) {
  const MessageAnswer answer = shell.mainWindow.messageBox(
      "Siirretäänkö liitetyt tiedostot pois saapuneiden kansiosta?\n\nKyllä: tiedosto poistetaan "_w
      "saapuneista, kun tosite on tallessa.\nEi: tiedosto jää myös saapuneisiin.\n\nValinta "_w
      "muistetaan. Sen voi muuttaa ikkunassa Saapuneet tositteet."_w,
      std::string(kCaption), MessageIcon::Question, MessageButtons::YesNo);
  // Anything but Yes counts as Copy, the choice that leaves the file in the inbox. The answer
  // holds for this file even if it could not be stored.
  const InboxTaking taking = answer == MessageAnswer::Yes ? InboxTaking::Move : InboxTaking::Copy;
  (void)rememberInboxTaking(settings, taking);
  return taking;
}

// "liitetty kuittiin 12", "liitetty kuitteihin 12, 14".
std::string attachedText(const std::vector<int>& receipts) {
  if (receipts.empty()) return {};
  std::string text = receipts.size() == 1 ? "liitetty kuittiin " : "liitetty kuitteihin ";
  for (std::size_t i = 0; i < receipts.size(); ++i) {
    if (i != 0) text += ", ";
    text += std::to_string(receipts[i]);
  }
  return text;
}

// "liitetään kuittiin 15 talletettaessa": a new receipt gets the file with the next save.
std::string waitingText(const CompanionSession& session, const std::string& path) {
  // One file may be pending for several receipts, in any order, hence the sorting: pending for 14
  // and then 12, it reads "liitetään kuitteihin 12, 14 talletettaessa".
  std::vector<int> receipts;
  for (const PendingInboxDocument& pending : session.inboxDocuments) {
    if (pending.inboxPath == path) receipts.push_back(pending.receipt.receiptNumber);
  }
  if (receipts.empty()) return {};
  std::sort(receipts.begin(), receipts.end());
  std::string text =
      std::string(receipts.size() == 1 ? "liitetään kuittiin "_w : "liitetään kuitteihin "_w);
  for (std::size_t i = 0; i < receipts.size(); ++i) {
    if (i != 0) text += ", ";
    text += std::to_string(receipts[i]);
  }
  return text + " talletettaessa";
}

}  // namespace

// With no folder chosen, or one that cannot be read, the list stays empty and the foot line tells
// why.
ShownInbox shownInbox(const ProgramState& state, const SettingsFile& settings) {
  ShownInbox shown;
  shown.folder = inboxFolderOf(settings);
  if (shown.folder.empty()) {
    shown.foot = "Valitse kansio, johon puhelin tai skanneri tallentaa tiedostonsa.";
    return shown;
  }
  const InboxListing listing = listInbox(shown.folder);
  if (listing.unreadable) {
    shown.foot = std::string("Kansiota ei voi lukea."_w);
    return shown;
  }
  // Runs parallel to listing.files: holding[i] has the receipts of files[i], so neither may be
  // reordered alone.
  const std::vector<std::vector<int>> holding =
      receiptsHoldingInboxFiles(state.companion, state.book, listing.files);
  for (std::size_t i = 0; i < listing.files.size(); ++i) {
    const InboxFile& file = listing.files[i];
    std::string attached = attachedText(holding[i]);
    // A file can be both attached and waiting; the texts are then joined, as in "liitetty kuittiin
    // 12; liitetään kuittiin 15 talletettaessa".
    if (const std::string waiting = waitingText(state.companion, file.path); !waiting.empty()) {
      attached = attached.empty() ? waiting : attached + "; " + waiting;
    }
    shown.files.push_back({file.name, file.path, std::string(inboxStateText(file.state)),
                           static_cast<std::int64_t>(file.modified), std::move(attached)});
  }
  // When the listing was cut short, the number is that of the files shown, not of all in the
  // folder.
  shown.foot = listing.more
                   ? std::string("Kansiossa on enemmän tiedostoja; näytetään "_w) +
                         std::to_string(listing.files.size()) + std::string(" ensimmäistä."_w)
                   : countText(listing.files.size());
  return shown;
}

void chooseInboxFolder(Shell& shell, const SettingsFile& settings) {
  platform::FileDialogSettings dialog;
  dialog.initialFolder = inboxFolderOf(settings);
  if (dialog.initialFolder.empty()) dialog.initialFolder = fileDialogFolder(shell.state);
  const auto chosen = shell.platform.fileDialogs().chooseFolder(shell.mainWindow, dialog);
  if (!chosen) return;
  // shownInbox takes the folder from the settings, so a choice that could not be stored has no
  // effect there and the user must be told.
  if (!rememberInboxFolder(settings, chosen->path)) {
    shell.mainWindow.messageBox("Kansiota ei voi muistaa asetuksissa."_w,
                                utf8ToWindows1252Lossy(chosen->path), MessageIcon::Stop,
                                MessageButtons::Ok);
  }
}

void attachInboxFile(Shell& shell, const SettingsFile& settings, int slot,
                     const std::string& path) {
  // The choice is passed as a function, so the question appears only if attachFromInbox calls for
  // it.
  const Result<InboxAttach> attached =
      attachFromInbox(shell.state.companion, shell.book(), slot, path, [&] {
        const std::optional<InboxTaking> taking = inboxTakingOf(settings);
        return taking ? *taking : askTaking(shell, settings);
      });
  if (!attached) {
    platform::showRefusal(shell.mainWindow, attached.refusal());
    return;
  }
  // Being attached and being removed from the inbox are separate results: by now the attaching has
  // succeeded, and an empty text means there is nothing to tell about the removal.
  if (const auto& removal = attached.value().removal) {
    const std::string told = inboxRemovalText(*removal);
    if (!told.empty()) {
      shell.mainWindow.messageBox(told, utf8ToWindows1252Lossy(path), MessageIcon::Information,
                                  MessageButtons::Ok);
    }
  }
}

void newReceiptFromInboxFile(Shell& shell, const SettingsFile& settings, const std::string& path) {
  // Checked before the dialog opens, so that nobody types a receipt for a file that cannot be
  // attached.
  if (const InboxFileState state = inboxFileState(path); state != InboxFileState::Attachable) {
    shell.mainWindow.messageBox(
        std::string("Tiedostoa ei voi liittää: "_w) + std::string(inboxStateText(state)) + ".",
        utf8ToWindows1252Lossy(path), MessageIcon::Stop, MessageButtons::Ok);
    return;
  }
  // Read as chosen: a phone's sync may change or take the file before the save, and the receipt
  // gets what the user saw while typing it.
  Result<std::string> bytes = readDocumentFile(path);
  if (!bytes) {
    platform::showRefusal(shell.mainWindow, bytes.refusal());
    return;
  }
  // Whether a receipt was stored is seen from the count alone. With 12 before and two stored in
  // the dialog it is 14, and the file goes to the first of them, slot 13.
  const int before = shell.book().receiptCount();
  openReceiptDialog(shell, EditorMode::Enter, 0);
  // The first receipt stored in the dialog; a cancelled dialog leaves the file in the inbox.
  if (shell.book().receiptCount() <= before) return;
  // Asked only once a receipt exists, so a cancelled dialog raises no question about moving the
  // file.
  const std::optional<InboxTaking> chosen = inboxTakingOf(settings);
  const InboxTaking taking = chosen ? *chosen : askTaking(shell, settings);
  // The bytes read before the dialog are handed over, not read again; the path goes along, and
  // waitingText finds the pending file by it.
  pendInboxDocument(shell.state.companion, shell.book().receipts[before + 1], path,
                    std::move(bytes.value()), taking);
}

}  // namespace tilivakka
