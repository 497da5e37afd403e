/*
 * Moves the members' register between memory and five tables of the companion database. Reading
 * runs one query per table into a single register, checks amounts, accounts, dates and texts
 * before narrowing them, and gives up at the first row that does not pass, so a caller gets a
 * complete register or a refusal. Writing empties the same five tables and inserts the register
 * anew inside a transaction. Names, addresses and receipt texts cross between Windows-1252 in
 * memory and UTF-8 in the database, while bank accounts and payments keep their order through a
 * position column.
 */
#include "companion/member_store.h"

#include <limits>

#include "model/book.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

using members::MemberRegister;

// The register's texts are the book's (Windows-1252); the database keeps UTF-8.
std::optional<std::string> bookText(const std::string& utf8, std::size_t limit) {
  // The limit counts bytes after the conversion, where a character takes one byte: 32 letters "ä"
  // are 64 bytes in UTF-8 but 32 here, which a fee class's name may still hold. Text that cannot
  // be converted or is too long gives nullopt; it is refused, not cut.
  std::optional<std::string> text = utf8ToWindows1252(utf8);
  if (!text || text->size() > limit) return std::nullopt;
  return text;
}

bool isAccount(std::int64_t number) {
  // Four digits, so a number that passes also fits the std::int16_t it is cast to, whose largest
  // value is 32767.
  return number >= 1000 && number <= 9999;
}

// Builds the refusal for a row with a bad value, and also for a step that fails; the table's name
// goes into the text to show where to look.
Refusal damaged(const CompanionStore& store, std::string_view table) {
  return {std::string("Jäsenrekisteri on virheellinen (taulu "_w) + std::string(table) + ").",
          store.path(), MessageIcon::Stop};
}

}  // namespace

Result<MemberRegister> readMemberRegister(CompanionStore& store) {
  MemberRegister members;
  {
    // Each query stands in its own block, so its statement is destroyed before the next table's is
    // prepared.
    CompanionStatement rows = store.prepare(
        "SELECT id, name, amount, account FROM fee_classes "
        "ORDER BY id");
    if (!rows.ok()) return store.failure("Jäsenrekisterin lukeminen epäonnistui."_w);
    for (CompanionStatement::Step step; (step = rows.step()) != CompanionStatement::Step::Done;) {
      // A prepare that fails is reported as the store's own failure; a step that fails partway
      // counts as damage to this table. Either way the rows gathered so far are dropped with the
      // local register.
      if (step == CompanionStatement::Step::Failed) return damaged(store, "fee_classes");
      const std::optional<std::string> name = bookText(rows.text(1), members::kFeeClassNameLength);
      const std::int64_t amount = rows.integer(2);
      const std::int64_t account = rows.integer(3);
      // The checks run on the 64-bit values as read, since the casts below would silently turn an
      // oversized number into another one: account 66446 would become 910 in 16 bits.
      if (!name || amount < 0 || !fitsMoney(amount) || !isAccount(account)) {
        return damaged(store, "fee_classes");
      }
      members.classes.push_back(
          {rows.integer(0), *name, static_cast<Money>(amount), static_cast<std::int16_t>(account)});
    }
  }
  {
    CompanionStatement rows = store.prepare(
        "SELECT id, name, email, address, fee_class, reference FROM members ORDER BY id");
    if (!rows.ok()) return store.failure("Jäsenrekisterin lukeminen epäonnistui."_w);
    for (CompanionStatement::Step step; (step = rows.step()) != CompanionStatement::Step::Done;) {
      if (step == CompanionStatement::Step::Failed) return damaged(store, "members");
      const std::optional<std::string> name = bookText(rows.text(1), members::kMemberNameLength);
      const std::optional<std::string> email = bookText(rows.text(2), members::kEmailLength);
      const std::optional<std::string> address = bookText(rows.text(3), members::kAddressLength);
      const std::string reference = rows.text(5);
      // A blank or a letter in the reference refuses the whole register, while an empty reference
      // passes, as find_first_not_of then finds nothing.
      if (!name || !email || !address || reference.size() > 20 ||
          reference.find_first_not_of("0123456789") != std::string::npos) {
        return damaged(store, "members");
      }
      members.members.push_back(
          {rows.integer(0), *name, *email, *address, rows.integer(4), reference});
    }
  }
  {
    CompanionStatement rows =
        store.prepare("SELECT iban, bic FROM member_bank_accounts ORDER BY position");
    if (!rows.ok()) return store.failure("Jäsenrekisterin lukeminen epäonnistui."_w);
    for (CompanionStatement::Step step; (step = rows.step()) != CompanionStatement::Step::Done;) {
      if (step == CompanionStatement::Step::Failed) return damaged(store, "member_bank_accounts");
      const std::string iban = rows.text(0);
      const std::string bic = rows.text(1);
      if (iban.size() > 34 || bic.size() > 11) return damaged(store, "member_bank_accounts");
      members.bankAccounts.push_back({iban, bic});
    }
  }
  {
    CompanionStatement rows = store.prepare(
        "SELECT member, date, amount, account, receipt_text FROM fee_payments ORDER BY position");
    if (!rows.ok()) return store.failure("Jäsenrekisterin lukeminen epäonnistui."_w);
    for (CompanionStatement::Step step; (step = rows.step()) != CompanionStatement::Step::Done;) {
      if (step == CompanionStatement::Step::Failed) return damaged(store, "fee_payments");
      const std::int64_t date = rows.integer(1);
      const std::int64_t amount = rows.integer(2);
      const std::int64_t account = rows.integer(3);
      const std::optional<std::string> text = bookText(rows.text(4), kReceiptTextLength);
      // The upper bound comes from PackedDate itself, so that the cast below keeps the date's
      // value whole.
      if (date < 0 || date > std::numeric_limits<PackedDate>::max() || !fitsMoney(amount) ||
          !isAccount(account) || !text) {
        return damaged(store, "fee_payments");
      }
      members.payments.push_back({rows.integer(0), static_cast<PackedDate>(date),
                                  static_cast<Money>(amount), static_cast<std::int16_t>(account),
                                  *text});
    }
  }
  {
    CompanionStatement rows = store.prepare(
        "SELECT last_reference_base, last_member_id FROM member_counters WHERE id = 1");
    if (!rows.ok()) return store.failure("Jäsenrekisterin lukeminen epäonnistui."_w);
    const CompanionStatement::Step step = rows.step();
    if (step == CompanionStatement::Step::Failed) return damaged(store, "member_counters");
    // Without a counters row both counters keep the 0 they start with.
    if (step == CompanionStatement::Step::Row) {
      members.lastReferenceBase = rows.integer(0);
      members.lastMemberId = rows.integer(1);
    }
  }
  return members;
}

Result<> writeMemberRegister(CompanionStore& store, const MemberRegister& members) {
  // A failed statement returns false at once, so that none of the later inserts run; the result of
  // the last insert is the callback's own.
  return store.transaction([&members](CompanionStore& db) {
    // The rows are replaced, not compared: emptying first lets a kept member be inserted again
    // under the same id, and makes whatever was removed from the register vanish from the tables.
    if (!db.execute("DELETE FROM fee_classes; DELETE FROM members; "
                    "DELETE FROM member_bank_accounts; DELETE FROM fee_payments; "
                    "DELETE FROM member_counters;")) {
      return false;
    }
    CompanionStatement classes =
        db.prepare("INSERT INTO fee_classes(id, name, amount, account) VALUES (?, ?, ?, ?)");
    // No position is stored for classes and members: they come back ordered by id, whatever order
    // they have here.
    for (const members::FeeClass& feeClass : members.classes) {
      if (!classes.bind(1, feeClass.id)
               .bind(2, windows1252ToUtf8(feeClass.name))
               .bind(3, std::int64_t{feeClass.amount})
               .bind(4, std::int64_t{feeClass.account})
               .run()) {
        return false;
      }
    }
    CompanionStatement people = db.prepare(
        "INSERT INTO members(id, name, email, address, fee_class, reference) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    for (const members::Member& member : members.members) {
      if (!people.bind(1, member.id)
               .bind(2, windows1252ToUtf8(member.name))
               .bind(3, windows1252ToUtf8(member.email))
               .bind(4, windows1252ToUtf8(member.address))
               .bind(5, member.feeClass)
               .bind(6, std::string_view(member.reference))
               .run()) {
        return false;
      }
    }
    CompanionStatement accounts =
        db.prepare("INSERT INTO member_bank_accounts(position, iban, bic) VALUES (?, ?, ?)");
    std::int64_t position = 0;
    for (const members::BankAccount& account : members.bankAccounts) {
      // Positions count from 1 in the vector's order, so accounts held as A, B, C are stored as 1,
      // 2, 3 and read back in that order.
      if (!accounts.bind(1, ++position)
               .bind(2, std::string_view(account.iban))
               .bind(3, std::string_view(account.bic))
               .run()) {
        return false;
      }
    }
    CompanionStatement payments = db.prepare(
        "INSERT INTO fee_payments(position, member, date, amount, account, receipt_text) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    // Payments number their positions from 1 again, apart from the bank accounts' table.
    position = 0;
    for (const members::FeePayment& payment : members.payments) {
      if (!payments.bind(1, ++position)
               .bind(2, payment.member)
               .bind(3, std::int64_t{payment.date})
               .bind(4, std::int64_t{payment.amount})
               .bind(5, std::int64_t{payment.account})
               .bind(6, windows1252ToUtf8(payment.receiptText))
               .run()) {
        return false;
      }
    }
    // The fixed id 1 is the one the reader asks for. The counters must be inserted again here,
    // since the old row was deleted above with the rest.
    return db
        .prepare(
            "INSERT INTO member_counters(id, last_reference_base, last_member_id) "
            "VALUES (1, ?, ?)")
        .bind(1, members.lastReferenceBase)
        .bind(2, members.lastMemberId)
        .run();
  });
}

}  // namespace tilivakka
