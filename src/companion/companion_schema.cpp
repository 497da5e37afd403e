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
  position INTEGER PRIMARY KEY,
  account INTEGER NOT NULL,
  counterparty TEXT NOT NULL,
  reference TEXT NOT NULL);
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
};

}  // namespace

std::span<const CompanionMigration> companionSchema() {
  return kSteps;
}

}  // namespace tilivakka
