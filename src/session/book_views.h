#pragma once

// The windows beside the main window that show the book as it is: they read it and never change
// it; a record is changed only in its own dialog, which they ask the program to open.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_contents.h"

namespace tilivakka {

enum class BookView { Balances, ReceiptList, AccountPostings, ChangeHistory };

class BookViews {
 public:
  virtual ~BookViews() = default;
  /// Opens the view, or brings it forward when it is open. The postings show the account they
  /// showed last, or the first account.
  virtual void show(BookView view) = 0;
  /// Opens the postings of the account in this slot (1 to accountCount).
  virtual void showAccountPostings(int accountSlot) = 0;
  /// The book changed: a record stored or deleted, another book opened. The open views show it
  /// as it now is.
  virtual void bookChanged() = 0;
};

/// What a view asks of the program: a record opened in its dialog in change mode, as the picker
/// opens it, once the running command has ended.
/// A document of a receipt as the views show it. Id 0 with a SHA-256 is one that waits for the
/// next save: it can be looked at, but not opened, copied or removed yet.
struct ShownDocument {
  std::int64_t id = 0;
  std::string name;   // its original name, UTF-8
  std::string type;   // "image/jpeg", "application/pdf", ...
  std::string state;  // "", "Tiedosto puuttuu" or "Tiedosto on muuttunut" (Windows-1252)
  std::string path;   // its file in the folder beside the book
  std::string sha256;
  friend bool operator==(const ShownDocument&, const ShownDocument&) = default;
};

/// A file of "Saapuneet tositteet" as the window shows it.
struct ShownInboxFile {
  std::string name;  // UTF-8
  std::string path;
  std::string note;           // why it cannot be attached (Windows-1252); "" when it can
  std::int64_t modified = 0;  // seconds since 1970
  /// The receipts that have a document of its name and size already ("liitetty kuittiin 12",
  /// Windows-1252), and the new ones that get it with the next save ("liitetään kuittiin 15
  /// talletettaessa"); "" for none. It may be attached all the same.
  std::string attached;
  friend bool operator==(const ShownInboxFile&, const ShownInboxFile&) = default;
};

struct ShownInbox {
  std::string folder;  // the folder chosen, UTF-8; empty while none is
  std::vector<ShownInboxFile> files;
  std::string foot;  // how many, or why none (Windows-1252)
};

class BookViewRequests {
 public:
  virtual ~BookViewRequests() = default;
  virtual void editAccount(int accountSlot) = 0;
  virtual void editReceipt(int receiptSlot) = 0;
  /// The receipt that a line of the change log is of, as it is now; nothing when it is gone.
  virtual void editReceiptOfIdentity(std::int64_t) {}
  /// The book's change log, oldest first: what the companion holds and what the run added.
  virtual std::vector<ChangeLogEntry> changeLog() const { return {}; }
  /// How many documents each receipt has, by slot (index 0 is slot 1); empty for none.
  virtual std::vector<int> documentCountsBySlot() const { return {}; }
  /// "Liitä tosite...": the files attached to the receipt, or the user asked to choose one when
  /// none are given; the views are told when the counts changed.
  virtual void attachDocuments(int /*receiptSlot*/, std::vector<std::string> /*files*/) {}
  /// The documents of the receipt, each with the state of its file.
  virtual std::vector<ShownDocument> documentsOf(int /*receiptSlot*/) const { return {}; }
  /// The bytes of a document's file, read as every outside file is; empty when it cannot be.
  virtual std::string documentBytes(const ShownDocument& /*document*/) const { return {}; }
  /// "Tallenna kopio...": the document's file copied to a name the user chooses.
  virtual void saveDocumentCopy(const ShownDocument& /*document*/) {}
  /// "Irralliset tositteet": the documents no receipt of the book links to.
  virtual std::vector<ShownDocument> looseDocumentsOfBook() const { return {}; }
  /// A loose document linked to the receipt at slot; the views are told.
  virtual void linkLooseDocument(int /*receiptSlot*/, std::int64_t /*document*/) {}
  /// A loose document deleted, its file too, once the user has said yes; the views are told.
  virtual void removeLooseDocument(const ShownDocument& /*document*/) {}
  /// "Poista liitos": the link removed, the file kept; the views are told.
  virtual void detachDocument(int /*receiptSlot*/, std::int64_t /*document*/) {}
  /// "Saapuneet tositteet": the files of the folder the user chose.
  virtual ShownInbox inbox() const { return {}; }
  /// "Valitse kansio...": the folder chosen and remembered; the views are told.
  virtual void chooseInboxFolder() {}
  /// The inbox file attached to the receipt at slot, then moved or copied out of the inbox as
  /// the user chose; the views are told.
  virtual void attachInboxFile(int /*receiptSlot*/, const std::string& /*path*/) {}
  /// "Uusi kuitti...": the receipt dialog for a new receipt, which gets the inbox file after
  /// "OK", once the running command has ended.
  virtual void newReceiptFromInboxFile(const std::string& /*path*/) {}
  /// Whether attached files leave the inbox; none until the user has chosen.
  virtual std::optional<bool> inboxMoves() const { return std::nullopt; }
  virtual void setInboxMoves(bool /*moves*/) {}
};

}  // namespace tilivakka
