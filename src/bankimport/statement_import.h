#pragma once

// From a statement's rows to the book's receipts: what the import list shows for each row
// (its receipt text and date, the suggested account, whether the book has it already), and
// the receipts added as the receipt dialog stores them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bankimport/import_rules.h"
#include "bankimport/statement.h"
#include "model/account_slots.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// Where a row's account came from.
enum class AccountSource {
  None,     // no account yet: the row cannot be imported until it has one
  Rule,     // a rule suggested it
  Default,  // the default account stands in
  Chosen,   // the user gave it
  Known,    // a payment the program knows by its reference (a member's fee): ahead of the rules
};

/// What the program knows of a statement's row before any rule: whose payment it is and the
/// account it goes to. An offered one (no reference, but the payer's name and amount) is only
/// shown; it counts once the user gives the row that account.
struct KnownPayment {
  std::int16_t account = 0;  // 0: nothing known
  std::int64_t payer = 0;    // whose payment, by the caller's own number for it
  std::string note;          // for the list's "Huomautus" (Windows-1252)
  bool offered = false;
};

/// One row of the import list.
struct ImportRow {
  BankTransaction row;
  std::string text;     // the receipt's text as the import writes it (Windows-1252, 49 at most)
  PackedDate date = 0;  // the receipt's date; 0 when the book cannot take it (see problem)
  std::int16_t account = 0;  // the counter-account; 0 for none
  AccountSource source = AccountSource::None;
  Suggestion suggestion;       // what the earlier choices gave, and why; also when not taken
  bool duplicate = false;      // a receipt of the book on the bank account matches the row (see
                               // importRows): left out by default
  std::string possibleMatch;   // for a match by amount and a near date only, the receipt:
                               // "kuitti 12 (3.2.2026 Vuokra)"; empty for the same receipt
  bool outsidePeriod = false;  // dated outside the book's period: never imported
  std::string note;            // what the reader or the rules decided for the row (Windows-1252)
  std::string problem;         // why the row cannot be imported, naming it; empty when it can
  /// The known payment the row is (KnownPayment::payer), 0 for none; its note, also of an
  /// offer that is not taken yet.
  std::int64_t payer = 0;
  std::string knownNote;

  friend bool operator==(const ImportRow&, const ImportRow&) = default;
};

/// The receipt text of a row: the counterparty and the message (the reference when there is
/// no message), a blank between, cut to the 49 characters the format keeps.
std::string receiptTextOf(const BankTransaction& row);

/// The accounts a statement can go to: the book's asset accounts, in the chart's order.
std::vector<std::int16_t> bankAccountChoices(const Book& book);

/// The bank account the statement goes to: an asset account of the book. Refused ("Tiliä 1910
/// ei ole tilikartassa." or "... ei ole omaisuustili.") otherwise.
Result<void> checkBankAccount(const Book& book, std::int16_t bankAccount);

/// Whether account may take the other side of a row into bankAccount: refused, naming it, when
/// the chart lacks it, it is a sum or result account, or it is the bank account itself.
Result<void> checkCounterAccount(const Book& book, const AccountSlots& slots, std::int16_t account,
                                 std::int16_t bankAccount);

/// How many days a receipt typed by hand may stand from the bank's date and still match.
inline constexpr int kMatchDays = 5;

/// The book's period as the receipt dialog reads its texts; none when either is no date.
struct BookPeriod {
  PackedDate start = 0;
  PackedDate end = 0;
};
std::optional<BookPeriod> bookPeriodOf(const Book& book);

/// The import list of a statement into the book's bank account: a row for each of the
/// statement's rows, in order, with the rules' suggestion (else defaultAccount, 0 for none),
/// a problem for a row whose date the receipt dialog would refuse (years 1980 to 2030), whose
/// amount is zero or whose text would be empty, and outsidePeriod for a row dated outside the
/// book's period. A suggested account that checkCounterAccount refuses is no suggestion, and
/// the row's note names it.
///
/// A row matches a receipt of the book that has the same net amount on the bank account and a
/// date at most kMatchDays away: first the receipts of the same date and text, then the nearest
/// of the others. A receipt matches one row at most, so two equal fees of a day against one
/// receipt leave one row to import. The receipts are looked up by amount, not walked per row.
/// known, when given, holds a KnownPayment per statement row in order: a row known by its
/// reference takes its account ahead of every rule, one offered only shows its note.
std::vector<ImportRow> importRows(const Book& book, const Statement& statement,
                                  std::int16_t bankAccount, const ImportRules& rules,
                                  std::int16_t defaultAccount = 0,
                                  const std::vector<KnownPayment>& known = {});

/// Adds a receipt for each row, in order, numbered after the last receipt, as "Uusi kuitti"
/// stores them: the text, the date, the bank account and the row's account on opposite sides
/// (money in is a debit on the bank account), modified set and balancesCalculated cleared.
/// Either all rows are added or none: refused, naming the row, when a row has a problem, no
/// account or one the chart lacks, or the book would hold more receipts than the format can.
/// Gives the number of receipts added.
Result<int> addReceipts(Book& book, std::int16_t bankAccount, const std::vector<ImportRow>& rows);

/// Teaches the rules every row's account.
void learnFrom(ImportRules& rules, const std::vector<ImportRow>& rows);

}  // namespace tilivakka
