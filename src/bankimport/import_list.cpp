/*
 * Holds a bank statement's rows while the user settles which become receipts and on which
 * counter-accounts, then adds the chosen ones to the book. The constructor has importRows judge
 * the rows against the book; rows_, included_ and documents_ then run in parallel under one row
 * index. Edits change those vectors, while the cell texts, counts and summary are worked out
 * afresh from them on each call. Moving the statement to another bank account makes the rows again
 * and carries the user's decisions over. importChosenRows checks the choice first, then books it,
 * and teaches the rules once the receipts are in.
 */
#include "bankimport/import_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "bankimport/statement_balances.h"
#include "model/blanks.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// The singular goes with exactly 1; 0 takes the plural, so an empty choice reads "Tuodaan 0
// kuittia".
std::string countText(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

// The tick a row starts with. A duplicate starts unticked but the user may still tick it; the
// other two conditions also fail canInclude, so such a row cannot be ticked.
bool chosenFirst(const ImportRow& row) {
  return row.problem.empty() && !row.duplicate && !row.outsidePeriod;
}

}  // namespace

// The titles with ä need _w to become Windows-1252; plain ASCII has the same bytes in both
// character sets.
std::string_view importColumnTitle(ImportColumn column) {
  switch (column) {
    case ImportColumn::Include:
      return "Tuodaan";
    case ImportColumn::Date:
      return "Päiväys"_w;
    case ImportColumn::In:
      return "Sisään"_w;
    case ImportColumn::Out:
      return "Ulos";
    case ImportColumn::Counterparty:
      return "Maksaja tai saaja";
    case ImportColumn::Message:
      return "Viesti tai viite";
    case ImportColumn::Account:
      return "Tili";
    case ImportColumn::AccountName:
      return "Tilin nimi";
    case ImportColumn::Document:
      return "Tosite";
    case ImportColumn::Note:
      return "Huomautus";
  }
  return {};
}

// Members are initialised in the order the class declares them, so rows_ must stay declared after
// statement_ and known_: importRows reads the members, because the parameters have been moved from
// by then.
ImportList::ImportList(const Book& book, Statement statement, const ImportRules& rules,
                       std::int16_t bankAccount, std::int16_t defaultAccount,
                       std::vector<KnownPayment> known)
    : book_(book),
      rules_(rules),
      slots_(book),
      statement_(std::move(statement)),
      defaultAccount_(defaultAccount),
      known_(std::move(known)),
      bankAccounts_(tilivakka::bankAccountChoices(book)),
      bankAccount_(bankAccount),
      rows_(importRows(book, statement_, bankAccount, rules, defaultAccount, known_)) {
  included_.reserve(rows_.size());
  for (const ImportRow& row : rows_) included_.push_back(chosenFirst(row));
  documents_.resize(rows_.size());
}

// Old and new rows are paired by index, which relies on importRows giving the rows of one
// statement in the same order whatever the bank account is.
void ImportList::setBankAccount(std::int16_t account) {
  if (account == bankAccount_) return;
  std::vector<ImportRow> rows =
      importRows(book_, statement_, account, rules_, defaultAccount_, known_);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ImportRow& before = rows_[i];
    ImportRow& now = rows[i];
    // Suggested and default accounts are taken from the new rows. A row the user cleared has
    // source None, so it too gets whatever importRows now gives it.
    if (before.source == AccountSource::Chosen) {
      now.account = before.account;
      now.source = AccountSource::Chosen;
      now.payer = before.payer;
    }
    // The statement's own account can no longer be a row's counter-account.
    if (now.account == account) {
      // Comes after the carry-over so that a chosen account is caught too: a row given 1910 loses
      // it when the statement itself moves to 1910.
      now.account = 0;
      now.source = AccountSource::None;
      now.payer = 0;
    }
    // A tick answers the mark the user saw. With the mark unchanged it stays, so a row unticked by
    // hand remains so; with a new mark it starts over.
    if (now.duplicate != before.duplicate || now.possibleMatch != before.possibleMatch) {
      included_[i] = chosenFirst(now);
    }
  }
  // Replaced last, since the loop still reads the old rows through before.
  rows_ = std::move(rows);
  bankAccount_ = account;
}

void ImportList::setIncluded(int index, bool included) {
  // chosenRows and checkChosen look at included_ alone, so a row that cannot be imported has to be
  // stopped here.
  if (canInclude(index)) included_[static_cast<std::size_t>(index)] = included;
}

bool ImportList::addDocument(int index, RowDocument document) {
  if (!canInclude(index)) return false;
  std::vector<RowDocument>& documents = documents_[static_cast<std::size_t>(index)];
  // Told apart by content, not name: the same file under another name is refused. Other rows are
  // not searched, so one document may go to several rows.
  for (const RowDocument& there : documents) {
    if (there.sha256 == document.sha256) return false;
  }
  documents.push_back(std::move(document));
  return true;
}

void ImportList::removeDocuments(int index) {
  // Empties the row's list but keeps its place, so documents_ stays in step with rows_.
  documents_[static_cast<std::size_t>(index)].clear();
}

Result<void> ImportList::setAccountText(int index, std::string_view typed) {
  const std::string_view text = withoutBlanksAround(typed);
  if (text.empty()) return setAccount(index, 0);
  int number = 0;
  // The whole text must be the number: "3000 Jäsenmaksut" stops at the blank and is refused. The
  // range is tested while the value is still an int, so the cast to 16 bits below cannot change
  // it.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size() || number < 1000 || number > 9999) {
    return statementRefusal(std::string("Tilinumero on väärin: "_w) + std::string(text) + ".");
  }
  return setAccount(index, static_cast<std::int16_t>(number));
}

Result<void> ImportList::setAccount(int index, std::int16_t account) {
  ImportRow& row = rows_[static_cast<std::size_t>(index)];
  // Handled before the check, as 0 stands for no account and would not be found in the chart.
  if (account == 0) {
    row.account = 0;
    row.source = AccountSource::None;
    row.payer = 0;
    return {};
  }
  if (const Result<void> checked = checkCounterAccount(book_, slots_, account, bankAccount_);
      !checked) {
    return checked;
  }
  row.account = account;
  row.source = AccountSource::Chosen;
  // The user's word on a known payment: its own account keeps it, another one leaves it.
  const std::size_t statementIndex = static_cast<std::size_t>(index);
  // known_ may be empty or shorter than the rows, hence the size test before indexing.
  const KnownPayment* payment = statementIndex < known_.size() ? &known_[statementIndex] : nullptr;
  // With a known payment of account 3000 and payer 7, choosing 3000 gives the row payer 7 and
  // choosing 3010 gives it 0.
  row.payer = payment != nullptr && payment->account == account ? payment->payer : 0;
  return {};
}

const Tili* ImportList::account(std::int16_t number) const {
  // Slot 0 means that the number was not found, so it is not used as an index.
  const int slot = slots_.find(number);
  return slot != 0 ? &book_.accounts[slot] : nullptr;
}

std::string ImportList::accountLabel(std::int16_t account) const {
  const Tili* found = this->account(account);
  if (found == nullptr) return {};
  return std::to_string(account) + ' ' + std::string(found->name.view());
}

std::string ImportList::cell(int index, ImportColumn column) const {
  const ImportRow& row = this->row(index);
  switch (column) {
    case ImportColumn::Include:
      return {};
    case ImportColumn::Date:
      // A row without a receipt date still shows the statement's booking date, so the user can
      // recognise it.
      return row.date != 0 ? formatDate(row.date) : formatCalendarDate(row.row.bookingDate);
    case ImportColumn::In:
      // The amount is signed and its sign picks the column; an amount of 0 leaves both In and Out
      // empty.
      return row.row.amount > 0 ? formatMoney(row.row.amount) : std::string();
    case ImportColumn::Out:
      return row.row.amount < 0 ? formatMoney(-row.row.amount) : std::string();
    case ImportColumn::Counterparty:
      return row.row.counterparty;
    case ImportColumn::Message:
      return row.row.message.empty() ? row.row.reference : row.row.message;
    case ImportColumn::Account:
      return row.account != 0 ? std::to_string(row.account) : std::string();
    case ImportColumn::AccountName: {
      const Tili* account = this->account(row.account);
      return account != nullptr ? std::string(account->name.view()) : std::string();
    }
    case ImportColumn::Document: {
      std::string names;
      for (const RowDocument& document : documents(index)) {
        // Names are UTF-8 but cells are Windows-1252. The loss is in the shown text alone; the
        // RowDocument keeps its name.
        names += (names.empty() ? "" : ", ") + utf8ToWindows1252Lossy(document.name);
      }
      return names;
    }
    case ImportColumn::Note: {
      if (!row.problem.empty()) return row.problem;
      std::string note = statusNote(index);
      if (!row.note.empty()) note += (note.empty() ? "" : ". ") + row.note;
      return note;
    }
  }
  return {};
}

// The first condition that holds decides the text, so the order is a ranking: period, duplicate,
// known payment, missing account, then the account's source. An account chosen by hand reaches the
// end and gets no note.
std::string ImportList::statusNote(int index) const {
  const ImportRow& row = this->row(index);
  if (row.outsidePeriod) return "Tilikauden ulkopuolella";
  const std::string match = row.possibleMatch.empty()
                                ? std::string("Jo kirjanpidossa")
                                : "Mahdollisesti kirjattu: " + row.possibleMatch;
  if (row.duplicate && !included(index)) return match;
  if (row.duplicate) return match + "; tuodaan silti";
  // The known payment's note shows when the row has its payer, and also while the account is
  // empty, so that an offer stays visible until an account is given.
  if (row.payer != 0 || (row.account == 0 && !row.knownNote.empty())) return row.knownNote;
  if (included(index) && row.account == 0) return "Tili puuttuu";
  if (row.source == AccountSource::Rule) return suggestionNote(row.suggestion);
  if (row.source == AccountSource::Default) return "Oletustili";
  return {};
}

ImportCounts ImportList::counts() const {
  ImportCounts counts;
  // These transactions are in the statement's problem list; the loop adds the rows that have a
  // problem of their own.
  counts.unusable = static_cast<int>(statement_.problems.size());
  for (int i = 0; i < rowCount(); ++i) {
    const ImportRow& row = this->row(i);
    if (!row.problem.empty()) {
      ++counts.unusable;
      continue;
    }
    if (row.outsidePeriod) {
      ++counts.outsidePeriod;
      continue;
    }
    // A duplicate ticked by the user is counted as chosen instead. Example: a ticked row with a
    // rule's account, a ticked row without one and an unticked duplicate give chosen 2, suggested
    // 1, withoutAccount 1, duplicates 1.
    if (row.duplicate && !included(i))
      ++(row.possibleMatch.empty() ? counts.duplicates : counts.possible);
    if (!included(i)) continue;
    ++counts.chosen;
    if (row.account == 0) ++counts.withoutAccount;
    // Accounts from known payments count as suggested beside those from rules; default and
    // hand-picked ones do not.
    if (row.account != 0 &&
        (row.source == AccountSource::Rule || row.source == AccountSource::Known)) {
      ++counts.suggested;
    }
  }
  return counts;
}

std::string ImportList::summary() const {
  const ImportCounts counts = this->counts();
  std::string text = "Tuodaan " + countText(counts.chosen, "kuitti", "kuittia");
  if (counts.suggested > 0) {
    text += ", joista " + std::to_string(counts.suggested) + std::string(" tilillä ehdotuksesta"_w);
  }
  text += '.';
  if (counts.withoutAccount > 0) {
    text += " Tili puuttuu " + countText(counts.withoutAccount, "riviltä"_w, "riviltä"_w) + ".";
  }
  if (counts.duplicates > 0) {
    text += ' ' + countText(counts.duplicates, "rivi on", "riviä on"_w) + " jo kirjanpidossa.";
  }
  if (counts.possible > 0) {
    text +=
        ' ' + countText(counts.possible, "rivi on", "riviä on"_w) + " mahdollisesti jo kirjattu.";
  }
  if (counts.outsidePeriod > 0) {
    text += ' ' + countText(counts.outsidePeriod, "rivi on", "riviä on"_w) +
            " tilikauden ulkopuolella.";
  }
  if (counts.unusable > 0) {
    text += ' ' + countText(counts.unusable, "tapahtumaa ei voi tuoda", "tapahtumaa ei voi tuoda") +
            '.';
  }
  if (!bookPeriodOf(book_)) {
    text += std::string(
        " Tilikauden alkua tai loppua ei voi lukea päivämääränä, joten rivien "_w
        "päiviä ei verrata tilikauteen."_w);
  }
  return text;
}

std::string ImportList::balancesText() const {
  std::string text = statementBalancesLine(statement_);
  // Compared with the bank account set now, so the text has to be fetched again after
  // setBankAccount.
  if (const auto opening = compareOpeningBalance(book_, statement_, bankAccount_)) {
    text += ' ' + openingBalanceLine(*opening);
  }
  return text;
}

Result<void> ImportList::checkChosen() const {
  bool any = false;
  for (int i = 0; i < rowCount(); ++i) {
    if (!included(i)) continue;
    any = true;
    const ImportRow& row = this->row(i);
    if (row.account == 0) {
      return statementRefusal(rowProblemText(row.row.number, row.row.line,
                                             "vastatili puuttuu. Anna tili tai jätä rivi pois."_w));
    }
  }
  if (!any)
    return statementRefusal(std::string("Yhtään tiliotteen riviä ei ole valittu tuotavaksi."_w));
  return {};
}

std::vector<ImportRow> ImportList::chosenRows() const {
  std::vector<ImportRow> chosen;
  for (int i = 0; i < rowCount(); ++i) {
    if (included(i)) chosen.push_back(row(i));
  }
  return chosen;
}

// Must walk and test the rows just as chosenRows does: the list at place k belongs to the chosen
// row at place k.
std::vector<std::vector<RowDocument>> ImportList::chosenDocuments() const {
  std::vector<std::vector<RowDocument>> chosen;
  for (int i = 0; i < rowCount(); ++i) {
    if (included(i)) chosen.push_back(documents(i));
  }
  return chosen;
}

Result<int> importChosenRows(Book& book, const ImportList& list, ImportRules& rules) {
  if (const Result<void> checked = list.checkChosen(); !checked) return checked.refusal();
  // The list's marks were worked out before these receipts existed, so after a success they no
  // longer describe the book.
  const std::vector<ImportRow> chosen = list.chosenRows();
  Result<int> added = addReceipts(book, list.bankAccount(), chosen);
  if (added) learnFrom(rules, chosen);
  return added;
}

std::string importedReceiptsLine(int first, int count) {
  if (count == 1) return "Tuotiin 1 kuitti (kuitti " + std::to_string(first) + ").";
  std::string text = "Tuotiin " + std::to_string(count) + " kuittia";
  // False here for a count of 0, which has no numbers to show. For first 45 and count 12 the last
  // number is 45 + 12 - 1 = 56.
  if (count > 1) {
    text += " (kuitit " + std::to_string(first) + "-" + std::to_string(first + count - 1) + ")";
  }
  return text + ".";
}

std::int16_t proposedBankAccount(const Book& book, std::int16_t remembered) {
  const std::vector<std::int16_t> choices = bankAccountChoices(book);
  if (choices.empty()) return 0;
  if (std::find(choices.begin(), choices.end(), remembered) != choices.end()) return remembered;
  const AccountSlots slots(book);
  for (const std::int16_t number : choices) {
    // The slot needs no test, since the choices come from this same book. The name is copied
    // because it is lowered in place.
    std::string name(book.accounts[slots.find(number)].name.view());
    // The unsigned char parameter matters: ä is negative as a signed char, and std::tolower is
    // undefined for such values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("pankki") != std::string::npos) return number;
  }
  return choices.front();
}

}  // namespace tilivakka
