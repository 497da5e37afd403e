#pragma once

// The import list: a statement's rows as the user sees them before "Tuo", which of them go into
// the book and to which account. The window draws it and forwards what the user does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/import_rules.h"
#include "bankimport/statement.h"
#include "bankimport/statement_import.h"
#include "model/account_slots.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

enum class ImportColumn {
  Include,  // whether the row is imported: a check box
  Date,     // the receipt's date
  In,       // money in
  Out,      // money out
  Counterparty,
  Message,  // the message, or the reference when there is no message
  Account,  // the counter-account's number, typed or picked
  AccountName,
  Document,  // the documents chosen for the row
  Note,      // where the account came from, or why the row is left out
};
inline constexpr int kImportColumnCount = 10;

/// The column's title (Windows-1252).
std::string_view importColumnTitle(ImportColumn column);

/// What the list would import, for the line under it.
struct ImportCounts {
  int chosen = 0;          // rows to import
  int withoutAccount = 0;  // of those, rows that still need an account
  int suggested = 0;       // of those, rows whose account a rule suggested
  int duplicates = 0;      // rows the book has already, left out unless chosen
  int possible = 0;        // rows the book may have already (a near receipt), left out unless
                           // chosen
  int outsidePeriod = 0;   // rows dated outside the book's period, never imported
  int unusable = 0;        // rows that cannot be imported, and transactions the statement refused
};

/// A document chosen for a row before "Tuo", as it was read then: the receipt made from the row
/// gets it with the book's next save.
struct RowDocument {
  std::string name;  // the file's original name, UTF-8
  std::string sha256;
  std::shared_ptr<const std::string> bytes;
};

class ImportList {
 public:
  /// The rows of statement into bankAccount, as importRows gives them: each row chosen unless
  /// the book has it already or it cannot be imported. The book and the rules must outlive the list
  /// and not change while it is shown.
  ImportList(const Book& book, Statement statement, const ImportRules& rules,
             std::int16_t bankAccount, std::int16_t defaultAccount = 0,
             std::vector<KnownPayment> known = {});

  const Book& book() const { return book_; }
  const Statement& statement() const { return statement_; }

  /// The accounts the statement may go to (bankAccountChoices), and the one it goes to.
  const std::vector<std::int16_t>& bankAccountChoices() const { return bankAccounts_; }
  std::int16_t bankAccount() const { return bankAccount_; }
  /// The statement goes to another bank account: the duplicates are found again against it; an
  /// account the user gave a row stays, and so does the choice of a row whose mark is the same.
  void setBankAccount(std::int16_t account);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const ImportRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  bool included(int index) const { return included_[static_cast<std::size_t>(index)]; }
  /// A row with a problem or outside the book's period is never imported.
  bool canInclude(int index) const {
    return row(index).problem.empty() && !row(index).outsidePeriod;
  }
  void setIncluded(int index, bool included);

  /// The account typed for the row (Windows-1252): its number, or nothing to clear it. Refused,
  /// with the row as it was, for what is no account of the chart or is the bank account itself.
  Result<void> setAccountText(int index, std::string_view typed);
  /// The account picked for the row; 0 clears it. Refused as setAccountText. A row whose
  /// payment was only offered becomes that payment once it gets the offered account.
  Result<void> setAccount(int index, std::int16_t account);

  /// The documents chosen for the row, in the order chosen.
  const std::vector<RowDocument>& documents(int index) const {
    return documents_[static_cast<std::size_t>(index)];
  }
  /// Adds a document to the row; false for a row that is never imported, and for one that has
  /// the same bytes already.
  bool addDocument(int index, RowDocument document);
  void removeDocuments(int index);

  /// The cell's text (Windows-1252); the Include column has none.
  std::string cell(int index, ImportColumn column) const;
  /// The account's name for the Account column's tooltips and the picker: "3000 Jäsenmaksut".
  std::string accountLabel(std::int16_t account) const;

  ImportCounts counts() const;
  /// The line under the list: "Tuodaan 12 kuittia, joista 10 tilillä ehdotuksesta. Tili puuttuu
  /// 2 riviltä. 1 rivi on jo kirjanpidossa.", and why the period is not compared when the book's
  /// period texts are no dates.
  std::string summary() const;

  /// The statement's balances and its opening balance against the book's bank account:
  /// "Tiliotteen alkusaldo 3411,32, loppusaldo 2838,82. Pankkitilin alkusaldo 1.1.2026 on
  /// kirjanpidossa 3411,32: täsmää tiliotteeseen."; empty for a statement without balances.
  std::string balancesText() const;

  /// Before "Tuo" closes the list: refused when no row is chosen, or a chosen row has no account
  /// (naming the first).
  Result<void> checkChosen() const;
  /// The rows "Tuo" imports, in the statement's order.
  std::vector<ImportRow> chosenRows() const;
  /// The documents of those rows, one list a row.
  std::vector<std::vector<RowDocument>> chosenDocuments() const;

 private:
  const Tili* account(std::int16_t number) const;
  std::string statusNote(int index) const;

  const Book& book_;
  const ImportRules& rules_;
  AccountSlots slots_;  // the book's accounts by number: a wide chart is not walked per cell
  Statement statement_;
  std::int16_t defaultAccount_ = 0;
  std::vector<KnownPayment> known_;  // by statement row; empty when nothing is known
  std::vector<std::int16_t> bankAccounts_;
  std::int16_t bankAccount_ = 0;
  std::vector<ImportRow> rows_;
  std::vector<bool> included_;
  std::vector<std::vector<RowDocument>> documents_;
};

/// "Tuo": adds the list's chosen rows to book as receipts (addReceipts) and teaches rules their
/// accounts. Nothing is added or learnt on a refusal. Gives the number of receipts added.
Result<int> importChosenRows(Book& book, const ImportList& list, ImportRules& rules);

/// What "Tuo" says came in: "Tuotiin 12 kuittia (kuitit 45-56)." or "Tuotiin 1 kuitti (kuitti
/// 45)." for count receipts numbered from first.
std::string importedReceiptsLine(int first, int count);

/// The bank account proposed for a statement: the remembered one when the book still has it
/// among bankAccountChoices, else the first of them named as a bank account ("pankki"), else
/// the first; 0 when the book has no asset account.
std::int16_t proposedBankAccount(const Book& book, std::int16_t remembered);

}  // namespace tilivakka
