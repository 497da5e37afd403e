/*
 * Moves the companion's data between an open store and plain values, in both directions. Reading
 * fills one CompanionContents table by table; writing puts it back inside the caller's
 * transaction, either adding what is new or replacing the lot, and gives new statements and log
 * lines their ids. Receipts travel as a compact binary record that encodeReceipt makes and
 * decodeReceipt checks, and the kinds of the log as codes from one table. The program's own texts
 * turn from Windows-1252 to UTF-8 when written and back when read, while hashes, dates, details
 * and rules pass unconverted.
 */
#include "companion/companion_contents.h"

#include <array>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "file/file_system.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Ties a kind to the code kept in change_log and to the text the user reads. The code is stored
// data: if one is altered, lines already saved under it are no longer recognised and are left out
// when the log is read.
struct KindName {
  ChangeKind kind;
  std::string_view code;
  std::string_view text;
};

// Searched from the top by kind or by code, so neither may occur twice; the order is otherwise
// free. A new ChangeKind needs its row here before a line of it can be saved.
constexpr std::array kKinds{
    KindName{ChangeKind::AccountAdded, "account-added", "Tili lisätty"_w},
    KindName{ChangeKind::AccountChanged, "account-changed", "Tili muutettu"_w},
    KindName{ChangeKind::AccountRemoved, "account-removed", "Tili poistettu"_w},
    KindName{ChangeKind::ReceiptAdded, "receipt-added", "Kuitti lisätty"_w},
    KindName{ChangeKind::ReceiptChanged, "receipt-changed", "Kuitti muutettu"_w},
    KindName{ChangeKind::ReceiptRemoved, "receipt-removed", "Kuitti poistettu"_w},
    KindName{ChangeKind::ReceiptRenumbered, "receipt-renumbered", "Kuitti numeroitu"_w},
    KindName{ChangeKind::GeneralInformation, "general-information", "Yleistiedot muutettu"_w},
    KindName{ChangeKind::Import, "import", "Tiliote tuotu"_w},
    KindName{ChangeKind::BookChangedOutside, "book-changed-outside",
             "Kirjanpitoa muutettu ohjelman ulkopuolella"_w},
    KindName{ChangeKind::DocumentAttached, "document-attached", "Tosite liitetty"_w},
    KindName{ChangeKind::DocumentRemoved, "document-removed", "Tosite poistettu"_w},
    KindName{ChangeKind::AuditPack, "audit-pack", "Tarkastusaineisto tehty"_w},
};

// Little-endian, whatever the machine, so that a companion reads the same anywhere.
void putInteger(std::string& out, std::uint64_t value, int bytes) {
  // Lowest byte first: 1910 is 0x0776 and goes out as 76 07. Bits above the given width are
  // dropped, so the caller has to pick a width that holds the value.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Takes its bytes off the front of in, so calls in a row read successive fields. At least that
// many bytes must remain in it; decodeReceipt checks this once for its whole fixed part.
std::uint64_t getInteger(std::string_view& in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Goes through unsigned char because a plain char may be signed: a byte such as 0xF6 would
    // then be negative and fill the higher bytes with ones.
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)]))
             << (8 * i);
  }
  in.remove_prefix(static_cast<std::size_t>(bytes));
  return value;
}

// Entry, receipt number, date, kind, four lines of account, debit and credit, then the text.
constexpr std::size_t kFixedReceiptBytes = 2 + 2 + 2 + 2 + kPostingLines * (2 + 4 + 4) + 1;

}  // namespace

// A kind without a row gives a view with no data, which SQLite binds as NULL; the NOT NULL column
// then refuses the log line and the save fails.
std::string_view changeKindCode(ChangeKind kind) {
  for (const KindName& name : kKinds) {
    if (name.kind == kind) return name.code;
  }
  return {};
}

std::optional<ChangeKind> changeKindFromCode(std::string_view code) {
  for (const KindName& name : kKinds) {
    if (name.code == code) return name.kind;
  }
  return std::nullopt;
}

std::string_view changeKindText(ChangeKind kind) {
  for (const KindName& name : kKinds) {
    if (name.kind == kind) return name.text;
  }
  return {};
}

// The time zone is the machine's, so the same seconds can read differently elsewhere. With a
// four-digit year the text takes 19 characters of the 32.
std::string changeTimeText(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  const std::tm local = localTimeOf(time);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The order and widths here are the stored format, and decodeReceipt must read the same sequence.
// With four posting lines the fixed part is 8 + 4 * 10 + 1 = 49 bytes, so a receipt with a text of
// 12 characters takes 61.
std::string encodeReceipt(const Kirjaus& receipt) {
  std::string out;
  out.reserve(kFixedReceiptBytes + receipt.text.size());
  // Signed fields go out as the unsigned number of the same width and are cast back when read: -1
  // becomes 65535, the bytes FF FF, and returns as -1.
  putInteger(out, static_cast<std::uint16_t>(receipt.entryNumber), 2);
  putInteger(out, static_cast<std::uint16_t>(receipt.receiptNumber), 2);
  putInteger(out, receipt.date, 2);
  putInteger(out, static_cast<std::uint16_t>(receipt.kind), 2);
  for (int k = 0; k < kPostingLines; ++k) {
    putInteger(out, static_cast<std::uint16_t>(receipt.account[k]), 2);
    putInteger(out, static_cast<std::uint32_t>(receipt.debit[k]), 4);
    putInteger(out, static_cast<std::uint32_t>(receipt.credit[k]), 4);
  }
  // The length has one byte, 0 to 255, so kReceiptTextLength has to stay within that for a record
  // to be read back.
  putInteger(out, receipt.text.size(), 1);
  out.append(receipt.text.view());
  return out;
}

// Fields are gathered in a local receipt and handed over at the end, so the caller's receipt is
// unchanged when the answer is false.
bool decodeReceipt(std::string_view bytes, Kirjaus& receipt) {
  // This one check covers the reads below down to the length byte; a record with an empty text is
  // exactly this long.
  if (bytes.size() < kFixedReceiptBytes) return false;
  Kirjaus read;
  read.entryNumber = static_cast<std::int16_t>(getInteger(bytes, 2));
  read.receiptNumber = static_cast<std::int16_t>(getInteger(bytes, 2));
  read.date = static_cast<PackedDate>(getInteger(bytes, 2));
  read.kind = static_cast<std::int16_t>(getInteger(bytes, 2));
  for (int k = 0; k < kPostingLines; ++k) {
    read.account[k] = static_cast<std::int16_t>(getInteger(bytes, 2));
    read.debit[k] = static_cast<Money>(static_cast<std::uint32_t>(getInteger(bytes, 4)));
    read.credit[k] = static_cast<Money>(static_cast<std::uint32_t>(getInteger(bytes, 4)));
  }
  const auto length = static_cast<std::size_t>(getInteger(bytes, 1));
  // Only the text is left in bytes here, so its length must match exactly: a record cut short or
  // with something after the text is refused.
  if (length != bytes.size() || length > kReceiptTextLength) return false;
  read.text = bytes;
  receipt = read;
  return true;
}

// Each table is read in a block of its own, so its statement is finalized before the next one is
// prepared. A single-row table without its row leaves the defaults in place and is no failure.
Result<CompanionContents> readCompanionContents(CompanionStore& store) {
  CompanionContents contents;
  const auto failed = [&store] { return store.failure("Liitetiedoston lukeminen epäonnistui."_w); };
  using Step = CompanionStatement::Step;
  const auto text = [](const CompanionStatement& row, int column) {
    return utf8ToWindows1252Lossy(row.text(column));
  };
  {
    auto state = store.prepare("SELECT sha256, saved_at FROM book_state WHERE id = 1");
    const Step step = state.step();
    if (step == Step::Failed) return failed();
    if (step == Step::Row) {
      contents.bookSha256 = state.text(0);
      contents.savedAt = state.integer(1);
    }
  }
  contents.details = store.details();
  {
    auto rules = store.prepare("SELECT text FROM import_rules WHERE id = 1");
    const Step step = rules.step();
    if (step == Step::Failed) return failed();
    if (step == Step::Row) {
      contents.rulesText = rules.text(0);
      // The row counts, not its text: empty rules that were once written are still kept rules.
      contents.rulesKept = true;
    }
  }
  {
    auto receipts = store.prepare("SELECT identity, fields FROM receipts ORDER BY position");
    Step step;
    // The loop ends both at the last row and at an error, so step lives outside it and is checked
    // afterwards; otherwise a half-read table would pass for a short one.
    while ((step = receipts.step()) == Step::Row) {
      SavedReceipt saved;
      saved.identity = receipts.integer(0);
      // A row that is no receipt is skipped: the receipt then comes back as a new one.
      if (decodeReceipt(receipts.text(1), saved.receipt)) contents.receipts.push_back(saved);
      // Raised for a row that did not decode as well, since its identity has been given. With rows
      // 5 and 9, of which 9 is unreadable, the list holds only receipt 5 but lastIdentity is 9.
      contents.lastIdentity = std::max(contents.lastIdentity, saved.identity);
    }
    if (step == Step::Failed) return failed();
  }
  {
    auto statements = store.prepare(
        "SELECT id, file_name, sha256, account, first_date, last_date, opening_balance, "
        "closing_balance, imported_at, user FROM statements ORDER BY id");
    // Prepared once and run again for each statement; the reset after its rows makes it ready for
    // the next id.
    auto receipts = store.prepare(
        "SELECT receipt FROM statement_receipts WHERE statement = ?1 ORDER BY receipt");
    Step step;
    while ((step = statements.step()) == Step::Row) {
      ImportedStatement statement;
      statement.id = statements.integer(0);
      statement.fileName = text(statements, 1);
      statement.sha256 = statements.text(2);
      statement.account = static_cast<std::int16_t>(statements.integer(3));
      statement.firstDate = statements.text(4);
      statement.lastDate = statements.text(5);
      // NULL stays an empty optional. Read as an integer it would be 0, which is a possible
      // balance.
      if (!statements.isNull(6)) statement.openingBalance = statements.integer(6);
      if (!statements.isNull(7)) statement.closingBalance = statements.integer(7);
      statement.importedAt = statements.integer(8);
      statement.user = text(statements, 9);
      receipts.bind(1, statement.id);
      while (receipts.step() == Step::Row) statement.receipts.push_back(receipts.integer(0));
      receipts.reset();
      contents.statements.push_back(std::move(statement));
    }
    if (step == Step::Failed) return failed();
  }
  {
    auto log = store.prepare(
        "SELECT id, time, user, kind, subject, receipt, before, after FROM change_log ORDER BY "
        "id");
    Step step;
    while ((step = log.step()) == Step::Row) {
      // A kind of a newer program is kept out of the list rather than shown as another.
      const std::optional<ChangeKind> kind = changeKindFromCode(log.text(3));
      if (!kind) continue;
      ChangeLogEntry entry;
      entry.id = log.integer(0);
      entry.time = log.integer(1);
      entry.user = text(log, 2);
      entry.kind = *kind;
      entry.subject = text(log, 4);
      entry.receipt = log.isNull(5) ? 0 : log.integer(5);
      entry.before = text(log, 6);
      entry.after = text(log, 7);
      // The log can name a receipt that has since been removed from the receipts table, and its
      // identity still counts as given.
      contents.lastIdentity = std::max(contents.lastIdentity, entry.receipt);
      contents.log.push_back(std::move(entry));
    }
    if (step == Step::Failed) return failed();
  }
  return contents;
}

// Compares the fields encodeReceipt writes. A field added there but not here would let an edit of
// it pass as unchanged, and writeCompanionContents would then skip that receipt.
bool sameStoredFields(const Kirjaus& a, const Kirjaus& b) {
  return a.entryNumber == b.entryNumber && a.receiptNumber == b.receiptNumber && a.date == b.date &&
         a.kind == b.kind && a.text == b.text && a.account == b.account && a.debit == b.debit &&
         a.credit == b.credit;
}

// Returns false at the first failure with the earlier steps already made in the open transaction,
// so the caller has to roll back.
bool writeCompanionContents(CompanionStore& store, CompanionContents& contents, CompanionWrite how,
                            const std::vector<SavedReceipt>* stored) {
  const bool whole = how == CompanionWrite::Whole;
  // The links go before the statements they refer to.
  if (whole &&
      !(store.execute("DELETE FROM statement_receipts") &&
        store.execute("DELETE FROM statements") && store.execute("DELETE FROM change_log"))) {
    return false;
  }
  if (!store.prepare("INSERT OR REPLACE INTO book_state(id, sha256, saved_at) VALUES (1, ?1, ?2)")
           .bind(1, contents.bookSha256)
           .bind(2, contents.savedAt)
           .run()) {
    return false;
  }
  // The details are the features' own, written by them as they change; only a new companion
  // (the next period's, a batch command's new book) takes them from here.
  if (whole) {
    if (!store.execute("DELETE FROM details")) return false;
    for (const auto& [key, value] : contents.details) {
      if (!store.setDetail(key, value)) return false;
    }
  }

  if (!store.execute("DELETE FROM import_rules")) return false;
  if (!store.prepare("INSERT INTO import_rules(id, text) VALUES (1, ?1)")
           .bind(1, contents.rulesText)
           .run()) {
    return false;
  }
  contents.rulesKept = true;
  // Comparing needs the receipts the file holds. Without them, or when writing to another
  // companion, the table is emptied and each receipt inserted again.
  const bool onlyChanged = !whole && stored != nullptr;
  if (!onlyChanged && !store.execute("DELETE FROM receipts")) return false;
  if (onlyChanged) {
    // Receipts are matched by identity, so one that was edited or moved stays and only those gone
    // from the contents are deleted.
    std::unordered_set<std::int64_t> kept;
    for (const SavedReceipt& saved : contents.receipts) kept.insert(saved.identity);
    auto gone = store.prepare("DELETE FROM receipts WHERE identity = ?1");
    for (const SavedReceipt& saved : *stored) {
      if (!kept.contains(saved.identity) && !gone.bind(1, saved.identity).run()) return false;
    }
  }
  auto receipt = store.prepare(
      "INSERT OR REPLACE INTO receipts(identity, position, fields) VALUES (?1, ?2, ?3)");
  for (std::size_t i = 0; i < contents.receipts.size(); ++i) {
    const SavedReceipt& saved = contents.receipts[i];
    // The index must match too, because the position is stored. With 7, 8, 9 stored and 8 removed,
    // 9 comes at index 1 where the stored list has 8, so it is written again with position 2
    // though its fields are the same.
    if (onlyChanged && i < stored->size() && (*stored)[i].identity == saved.identity &&
        sameStoredFields((*stored)[i].receipt, saved.receipt)) {
      continue;
    }
    if (!receipt.bind(1, saved.identity)
             .bind(2, static_cast<std::int64_t>(i + 1))
             .bindBlob(3, encodeReceipt(saved.receipt))
             .run()) {
      return false;
    }
  }
  auto statement = store.prepare(
      "INSERT INTO statements(file_name, sha256, account, first_date, last_date, "
      "opening_balance, closing_balance, imported_at, user, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
      "?7, ?8, ?9, ?10) RETURNING id");
  auto statementReceipt =
      store.prepare("INSERT OR IGNORE INTO statement_receipts(statement, receipt) VALUES (?1, ?2)");
  for (ImportedStatement& s : contents.statements) {
    // A statement with an id is already in this companion. Whole writes it again under the id it
    // has, as the table was emptied above.
    if (s.id != 0 && !whole) continue;
    // A NULL id lets SQLite choose the next one, which RETURNING hands back.
    s.id != 0 ? statement.bind(10, s.id) : statement.bindNull(10);
    statement.bind(1, windows1252ToUtf8(s.fileName))
        .bind(2, s.sha256)
        .bind(3, s.account)
        .bind(4, s.firstDate);
    statement.bind(5, s.lastDate);
    s.openingBalance ? statement.bind(6, *s.openingBalance) : statement.bindNull(6);
    s.closingBalance ? statement.bind(7, *s.closingBalance) : statement.bindNull(7);
    statement.bind(8, s.importedAt).bind(9, windows1252ToUtf8(s.user));
    // RETURNING makes a successful insert give a row, so run(), which expects none, cannot be used
    // here.
    if (statement.step() != CompanionStatement::Step::Row) return false;
    const std::int64_t id = statement.integer(0);
    // The id is read before this, as a reset ends the row; without the reset the next round could
    // not bind its values.
    statement.reset();
    for (const std::int64_t identity : s.receipts) {
      if (!statementReceipt.bind(1, id).bind(2, identity).run()) return false;
    }
    s.id = id;
  }
  auto line = store.prepare(
      "INSERT INTO change_log(time, user, kind, subject, receipt, before, after, id) VALUES (?1, "
      "?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id");
  // Inserted oldest first, so that new ids grow in the order of the list and reading by id gives
  // the same order back.
  for (ChangeLogEntry& entry : contents.log) {
    if (entry.id != 0 && !whole) continue;
    entry.id != 0 ? line.bind(8, entry.id) : line.bindNull(8);
    line.bind(1, entry.time).bind(2, windows1252ToUtf8(entry.user));
    line.bind(3, changeKindCode(entry.kind)).bind(4, windows1252ToUtf8(entry.subject));
    // A line of no receipt is stored as NULL and read back as 0.
    entry.receipt != 0 ? line.bind(5, entry.receipt) : line.bindNull(5);
    line.bind(6, windows1252ToUtf8(entry.before)).bind(7, windows1252ToUtf8(entry.after));
    if (line.step() != CompanionStatement::Step::Row) return false;
    entry.id = line.integer(0);
    line.reset();
  }
  return true;
}

// The hash, the time, the ids and lastIdentity keep their defaults, so identities are counted
// afresh in the new companion. The rules count as kept once this is written.
CompanionContents nextPeriodContents(const CompanionContents& contents) {
  CompanionContents next;
  next.details = contents.details;
  next.rulesText = contents.rulesText;
  return next;
}

}  // namespace tilivakka
