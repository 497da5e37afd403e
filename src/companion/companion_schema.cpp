#include <array>

#include "companion/companion_store.h"

namespace tilivakka {

namespace {

// Append only: see companion_store.h.
constexpr std::array kSteps{
    CompanionMigration{1, R"sql(
CREATE TABLE book_state(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  sha256 TEXT NOT NULL,
  saved_at INTEGER NOT NULL);
CREATE TABLE details(
  key TEXT PRIMARY KEY NOT NULL,
  value TEXT NOT NULL);
CREATE TABLE import_rules(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  text TEXT NOT NULL);
CREATE TABLE receipts(
  identity INTEGER PRIMARY KEY,
  position INTEGER NOT NULL,
  fields BLOB NOT NULL);
CREATE TABLE statements(
  id INTEGER PRIMARY KEY,
  file_name TEXT NOT NULL,
  sha256 TEXT NOT NULL,
  account INTEGER NOT NULL,
  first_date TEXT NOT NULL,
  last_date TEXT NOT NULL,
  opening_balance INTEGER,
  closing_balance INTEGER,
  imported_at INTEGER NOT NULL,
  user TEXT NOT NULL);
CREATE TABLE statement_receipts(
  statement INTEGER NOT NULL REFERENCES statements(id),
  receipt INTEGER NOT NULL,
  PRIMARY KEY (statement, receipt)) WITHOUT ROWID;
CREATE TABLE change_log(
  id INTEGER PRIMARY KEY,
  time INTEGER NOT NULL,
  user TEXT NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  receipt INTEGER,
  before TEXT NOT NULL,
  after TEXT NOT NULL);
)sql"},
    // The members' register: fee classes, members with their references, the association's
    // bank accounts and the payments booked from statements; one row of counters, so that a
    // removed member's reference and id are never given again.
    CompanionMigration{2, R"sql(
CREATE TABLE fee_classes(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  amount INTEGER NOT NULL,
  account INTEGER NOT NULL);
CREATE TABLE members(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  address TEXT NOT NULL,
  fee_class INTEGER NOT NULL,
  reference TEXT NOT NULL UNIQUE);
CREATE TABLE member_bank_accounts(
  position INTEGER PRIMARY KEY,
  iban TEXT NOT NULL,
  bic TEXT NOT NULL);
CREATE TABLE fee_payments(
  position INTEGER PRIMARY KEY,
  member INTEGER NOT NULL,
  date INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  account INTEGER NOT NULL,
  receipt_text TEXT NOT NULL);
CREATE TABLE member_counters(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  last_reference_base INTEGER NOT NULL,
  last_member_id INTEGER NOT NULL);
)sql"},
    // The board's budget: an amount and the next period's proposal for each income and expense
    // account, and the months it is split into, from 1 up.
    CompanionMigration{3, R"sql(
CREATE TABLE budget_accounts(
  account INTEGER PRIMARY KEY,
  amount INTEGER NOT NULL,
  proposal INTEGER NOT NULL);
CREATE TABLE budget_months(
  account INTEGER NOT NULL REFERENCES budget_accounts(account),
  month INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  PRIMARY KEY (account, month)) WITHOUT ROWID;
)sql"},
    // The receipts' documents: each file once by its SHA-256 (the folder beside the book holds
    // it under that name), linked to receipts by their identity; a document of no link is loose.
    CompanionMigration{4, R"sql(
CREATE TABLE documents(
  id INTEGER PRIMARY KEY,
  sha256 TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  type TEXT NOT NULL,
  size INTEGER NOT NULL,
  time INTEGER NOT NULL);
CREATE TABLE document_links(
  document INTEGER NOT NULL REFERENCES documents(id),
  receipt INTEGER NOT NULL,
  PRIMARY KEY (receipt, document)) WITHOUT ROWID;
)sql"},
};

}  // namespace

std::span<const CompanionMigration> companionSchema() {
  return kSteps;
}

}  // namespace tilivakka
