/*
 * Wraps SQLite for the companion file: prepared statements, the opening of the file, and the store
 * that hands out both statements and transactions. Opening goes from a check of the file itself to
 * its application id, its pages and its schema version, and ends in a store, a new file, a file
 * moved aside or a refusal with a message. A store owns its connection and must outlive no
 * assumption about errors: the reason for a failure is read from the connection's last error, so
 * it has to be fetched before another call replaces it. Paths are UTF-8 here, while message texts
 * are Windows-1252.
 */
#include "companion/companion_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "file/file_system.h"
#include "file/path_names.h"
#include "file/regular_file.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

// ---- Statements ----

CompanionStatement::CompanionStatement(sqlite3* db, std::string_view sql) {
  // A failed prepare leaves the statement null. Binding then does nothing and step() answers
  // Failed, so callers can chain their binds and check once at the end. Only the first statement
  // of sql is compiled.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

// Finalizing null does nothing, which covers both a moved-from statement and a failed prepare.
CompanionStatement::~CompanionStatement() {
  sqlite3_finalize(statement_);
}

// The other is left null, so that just one of the two finalizes the statement.
CompanionStatement::CompanionStatement(CompanionStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

CompanionStatement& CompanionStatement::operator=(CompanionStatement&& other) noexcept {
  // The statement held so far is finalized before the new one is taken; without this check a
  // self-assignment would finalize the one it is about to keep.
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

// Parameters are numbered from 1, while the columns of a result are numbered from 0.
CompanionStatement& CompanionStatement::bind(int index, std::int64_t value) {
  if (statement_) sqlite3_bind_int64(statement_, index, value);
  return *this;
}

CompanionStatement& CompanionStatement::bind(int index, std::string_view text) {
  if (statement_) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary such as a
    // converted text may be gone by the time of step().
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  return *this;
}

// Bound with an explicit length and no encoding, since an encoded receipt can hold zero bytes.
CompanionStatement& CompanionStatement::bindBlob(int index, std::string_view bytes) {
  if (statement_)
    sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

CompanionStatement& CompanionStatement::bindNull(int index) {
  if (statement_) sqlite3_bind_null(statement_, index);
  return *this;
}

CompanionStatement::Step CompanionStatement::step() {
  if (!statement_) return Step::Failed;
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
      return Step::Row;
    case SQLITE_DONE:
      return Step::Done;
    default:
      return Step::Failed;
  }
}

// For statements that give no rows: a row counts as failure. The reset follows either way, so the
// statement can be bound and run again.
bool CompanionStatement::run() {
  const bool done = step() == Step::Done;
  reset();
  return done;
}

// Clears the bindings as well: before the next run every parameter has to be bound again, and one
// left out goes in as NULL.
void CompanionStatement::reset() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// Like the other column readers, valid only between a step() that gave Row and the next step or
// reset. Ask this before reading the value, because SQLite does not define the type after a
// conversion.
bool CompanionStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// NULL reads as 0, so a column where the two differ needs isNull first.
std::int64_t CompanionStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

// Serves text and blob columns alike. The size comes from SQLite and not from a terminator, so
// zero bytes inside an encoded receipt survive; NULL and an empty value both give an empty string.
std::string CompanionStatement::text(int column) const {
  // A blob's bytes as they are; the length is asked after the pointer, as SQLite wants.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// ---- The store ----

CompanionStore::CompanionStore(sqlite3* db, std::string path, bool readOnly, int version)
    : db_(db), path_(std::move(path)), readOnly_(readOnly), version_(version) {}

CompanionStore::~CompanionStore() {
  // The v2 close puts off the real closing until the last statement of the connection is
  // finalized, so a statement may be destroyed after its store. Null is accepted, as a moved-from
  // store has it.
  sqlite3_close_v2(db_);
}

CompanionStore::CompanionStore(CompanionStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      readOnly_(other.readOnly_),
      version_(other.version_) {}

CompanionStore& CompanionStore::operator=(CompanionStore&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
    path_ = std::move(other.path_);
    readOnly_ = other.readOnly_;
    version_ = other.version_;
  }
  return *this;
}

namespace {

std::string reasonOf(sqlite3* db) {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, 0x30A, and
  // becomes 10, SQLITE_IOERR. A null db means that opening failed.
  const int code = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_CANTOPEN;
  switch (code) {
    case SQLITE_FULL:
      return std::string("Levy on täynnä."_w);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return std::string("Toinen ohjelma käyttää tiedostoa."_w);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return "Tiedostoon ei voi kirjoittaa.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "Tiedosto on vioittunut.";
    case SQLITE_IOERR:
      return std::string("Levyn käsittely epäonnistui."_w);
    default:
      return "SQLite: " + utf8ToWindows1252Lossy(sqlite3_errmsg(db));
  }
}

// The path becomes the caption, converted from UTF-8; text must already be Windows-1252.
Message companionMessage(const std::string& path, std::string text) {
  return Message{std::move(text), utf8ToWindows1252Lossy(path), MessageIcon::Stop};
}

// Runs every statement in sql up to the first that fails, which is how a migration step can hold
// several CREATE TABLEs.
bool executeOn(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One integer from a pragma or query; nullopt when SQLite refused it (not a database, say).
std::optional<std::int64_t> queryInteger(sqlite3* db, std::string_view sql) {
  CompanionStatement statement(db, sql);
  if (statement.step() != CompanionStatement::Step::Row) return std::nullopt;
  return statement.integer(0);
}

// A sound database answers with the single row "ok", and a damaged one with descriptions of what
// is wrong, so the check also wants the rows to end there.
bool passesIntegrityCheck(sqlite3* db) {
  CompanionStatement statement(db, "PRAGMA integrity_check");
  return statement.step() == CompanionStatement::Step::Row && statement.text(0) == "ok" &&
         statement.step() == CompanionStatement::Step::Done;
}

// Migrates db from version to the schema's last in one transaction; false leaves it as it was.
bool migrate(sqlite3* db, int version, std::span<const CompanionMigration> schema, bool fresh) {
  // IMMEDIATE takes the write lock at once, so another program cannot write between the steps.
  if (!executeOn(db, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (fresh) {
    ok = executeOn(db,
                   ("PRAGMA application_id = " + std::to_string(kCompanionApplicationId)).c_str());
  }
  // Runs the steps above version in the order given, so the schema must list them in rising order.
  // A file at version 2 with a schema up to 4 gets steps 3 and 4 and then user_version 4.
  for (const CompanionMigration& step : schema) {
    if (!ok) break;
    if (step.version > version) ok = executeOn(db, std::string(step.sql).c_str());
  }
  if (ok && !schema.empty()) {
    // Written in the same transaction as the tables, so the number and the tables it describes
    // change together.
    ok = executeOn(db, ("PRAGMA user_version = " + std::to_string(schema.back().version)).c_str());
  }
  if (ok && executeOn(db, "COMMIT")) return true;
  // Also reached when COMMIT itself failed, since the transaction can then still be open.
  executeOn(db, "ROLLBACK");
  return false;
}

enum class Kind { Ours, Empty, Foreign, Corrupt };

// Tells whose file this is. Opening reads nothing yet, so a file that is no database shows at this
// first query.
Kind kindOf(sqlite3* db, CompanionCheck check) {
  const auto id = queryInteger(db, "PRAGMA application_id");
  if (!id) return Kind::Corrupt;
  // Zero is what a database has when no program has set an id. Without tables it can be taken into
  // use as new; with them it belongs to something else.
  if (*id == 0) {
    const auto objects = queryInteger(db, "SELECT count(*) FROM sqlite_schema");
    if (!objects) return Kind::Corrupt;
    return *objects == 0 ? Kind::Empty : Kind::Foreign;
  }
  if (*id != kCompanionApplicationId) return Kind::Foreign;
  // Skips the integrity check, which goes through the whole file.
  if (check == CompanionCheck::HeaderOnly) return Kind::Ours;
  return passesIntegrityCheck(db) ? Kind::Ours : Kind::Corrupt;
}

sqlite3* openDatabase(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves locking to the caller: one connection must not be used by two threads at the
  // same time. A failed open can still give a handle, which has to be closed.
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  // The file comes from outside: its schema may not run functions or write to the header.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Another program in the middle of a write: wait a moment, never for good.
  sqlite3_busy_timeout(db, 2000);
  if ((flags & SQLITE_OPEN_READWRITE) != 0) {
    // A rollback journal is gone once a write is committed: no file beside the pair between
    // saves. FULL syncs the journal before the file changes, so a kill or a power cut leaves
    // either write whole.
    executeOn(db, "PRAGMA journal_mode = DELETE");
    executeOn(db, "PRAGMA synchronous = FULL");
  }
  return db;
}

// Renames the companion and its journal, if one is left, out of the way; empty on failure.
std::string setAside(const std::string& path, std::time_t now) {
  const std::tm local = localTimeOf(now);
  // Tries up to 999 names for the day and takes the first free one. A failed rename of the
  // companion ends the search, since another name would not help.
  for (int sameDay = 1; sameDay < 1000; ++sameDay) {
    const std::string aside = setAsideNameOf(path, local, sameDay);
    if (nameIsTaken(aside)) continue;
    if (!renameFile(path, aside)) return {};
    // A journal left beside the name would otherwise be played into the next companion.
    const std::string journal = path + "-journal";
    // The journal gets the new name with the same ending, which is where SQLite looks for it when
    // the moved file is opened.
    if (nameIsTaken(journal)) (void)renameFile(journal, aside + "-journal");
    return aside;
  }
  return {};
}

// The size in the text is written out, so a change of kLargestCompanionBytes has to be made here
// too.
std::string fileCheckText(FileCheck check) {
  switch (check) {
    case FileCheck::NotRegular:
      return "Liitetiedostoa ei lueta, koska se ei ole tavallinen tiedosto.";
    case FileCheck::TooLarge:
      return "Liitetiedostoa ei lueta, koska se on suurempi kuin 256 Mt.";
    default:
      return "Liitetiedostoa ei voi lukea.";
  }
}

}  // namespace

// Builds the store around an open connection. From then on the store owns db and closes it, so
// openCompanion must not.
struct CompanionOpener {
  static CompanionStore make(sqlite3* db, const std::string& path, bool readOnly, int version) {
    return CompanionStore(db, path, readOnly, version);
  }
};

// ReadOnly leaves the file as it is, ReadWrite may also create one, and any other access may
// change or move an existing file but makes no new one. The time is needed just for the name of a
// file set aside.
CompanionOpening openCompanion(const std::string& path, CompanionAccess access, std::time_t now,
                               std::span<const CompanionMigration> schema, CompanionCheck pages) {
  const bool writable = access != CompanionAccess::ReadOnly;
  const bool creates = access == CompanionAccess::ReadWrite;
  const int current = schema.empty() ? 0 : schema.back().version;
  CompanionOpening opening;
  // Moves opening out, so it is used only as the value of a return and nothing may touch opening
  // afterwards.
  const auto refused = [&](std::string text) {
    opening.status = CompanionStatus::Refused;
    opening.store.reset();
    opening.message = companionMessage(path, std::move(text));
    return std::move(opening);
  };
  // A new, empty companion at path; false when even that failed, with the reason in opening.
  const auto create = [&](CompanionStatus status) {
    sqlite3* db = openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db || !migrate(db, 0, schema, true)) {
      // The reason is copied before the connection that holds it is closed.
      std::string reason = reasonOf(db);
      sqlite3_close_v2(db);
      opening.status = CompanionStatus::Refused;
      opening.message =
          companionMessage(path, std::string("Liitetiedostoa ei voi tehdä.\n"_w) + reason);
      return false;
    }
    opening.status = status;
    opening.store = CompanionOpener::make(db, path, false, current);
    return true;
  };

  // Done before SQLite gets the path, so that something other than a regular file, or one too
  // large, is never opened as a database.
  const FileCheck check = checkRegularFile(path, kLargestCompanionBytes);
  if (check == FileCheck::Missing) {
    // The result is not needed: opening carries either the new store or the refusal.
    if (creates) create(CompanionStatus::Created);
    return opening;
  }
  if (check != FileCheck::Regular) return refused(fileCheckText(check));

  // Without SQLITE_OPEN_CREATE, so a file that vanishes after the check is not made anew by
  // accident.
  sqlite3* db = openDatabase(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
  if (!db) return refused(fileCheckText(FileCheck::Unreadable));
  const Kind kind = kindOf(db, pages);
  // An empty database is treated like a missing file: the connection is closed and create opens
  // the same path again, running the schema from the first step.
  if (kind == Kind::Empty) {
    sqlite3_close_v2(db);
    if (creates) create(CompanionStatus::Created);
    return opening;
  }
  if (kind == Kind::Foreign || kind == Kind::Corrupt) {
    // Read before the close, after which the handle is gone. The close in turn comes before
    // setAside, so that the file is not renamed under an open connection.
    const int code = sqlite3_extended_errcode(db);
    sqlite3_close_v2(db);
    // A journal that a read-only open may not play back is no fault of the file.
    if (!writable && code == SQLITE_READONLY_ROLLBACK) {
      return refused("Liitetiedostoa ei voi lukea, koska sen tallettaminen on kesken.");
    }
    // A look moves nothing: the file is refused and stays where it is.
    if (!writable) return refused("Liitetiedosto ei ole Tilivakan, tai se on vioittunut.");
    const std::string aside = setAside(path, now);
    if (aside.empty()) {
      return refused(
          std::string("Liitetiedosto ei ole Tilivakan, tai se on vioittunut, eikä "_w
                      "sitä voi siirtää sivuun."_w));
    }
    // The old file has left the path, so a new companion can take it. If that fails, opening
    // already holds the refusal and must not be overwritten with SetAside.
    if (creates && !create(CompanionStatus::SetAside)) return opening;
    opening.status = CompanionStatus::SetAside;
    opening.setAsidePath = aside;
    opening.message = companionMessage(
        path,
        "Liitetiedosto ei ole Tilivakan, tai se on vioittunut. Se on siirretty sivuun "
        "nimelle\n" +
            utf8ToWindows1252Lossy(aside) + std::string("\nja kirjanpito avataan ilman sitä."_w));
    return opening;
  }

  // The number migrate last wrote. Against a schema up to 4, a file at 5 is newer and only read,
  // one at 2 is migrated, and one at 4 is used as it is.
  const int version = static_cast<int>(queryInteger(db, "PRAGMA user_version").value_or(0));
  if (version > current) {
    // The connection may have been opened for writing; this makes SQLite itself refuse changes,
    // beside the store's own readOnly flag.
    executeOn(db, "PRAGMA query_only = 1");
    opening.status = CompanionStatus::Newer;
    opening.store = CompanionOpener::make(db, path, true, version);
    opening.message = companionMessage(
        path, std::string("Liitetiedosto on Tilivakan uudemmasta versiosta. Se luetaan, mutta "
                          "sitä ei muuteta, kun kirjanpito talletetaan."_w));
    return opening;
  }
  if (version < current) {
    if (!writable) {
      // A look never writes: the older file is migrated in a copy in memory.
      sqlite3* memory = openDatabase(":memory:", SQLITE_OPEN_READWRITE);
      // The backup copies whole pages, header included, so the copy has the same user_version and
      // migrate can start from version.
      sqlite3_backup* backup = memory ? sqlite3_backup_init(memory, "main", db, "main") : nullptr;
      const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      // Finishing comes before either connection is closed, and does nothing for a null backup.
      sqlite3_backup_finish(backup);
      sqlite3_close_v2(db);
      db = memory;
      if (!copied) {
        sqlite3_close_v2(db);
        return refused(fileCheckText(FileCheck::Unreadable));
      }
    }
    // Not fresh: the application id is already in the header.
    if (!migrate(db, version, schema, false)) {
      std::string reason = reasonOf(db);
      sqlite3_close_v2(db);
      return refused(std::string("Liitetiedostoa ei voitu päivittää tämän ohjelmaversion "_w
                                 "muotoon.\n"_w) +
                     reason);
    }
  } else if (!writable) {
    executeOn(db, "PRAGMA query_only = 1");
  }
  opening.status = CompanionStatus::Opened;
  // After a look at an older file db is the copy in memory, yet path is still the file's, so
  // messages name the file the user knows.
  opening.store = CompanionOpener::make(db, path, !writable, current);
  return opening;
}

// work makes its changes through the store and answers false to have them undone; it must not
// begin a transaction of its own. The write lock is taken before work runs, so a file in use
// elsewhere is refused after the busy timeout with nothing done.
Result<> CompanionStore::transaction(const std::function<bool(CompanionStore&)>& work) {
  if (readOnly_) {
    return companionMessage(path_, "Liitetiedostoa ei muuteta: se on vain luettavissa.");
  }
  if (!executeOn(db_, "BEGIN IMMEDIATE")) {
    return failure("Liitetiedoston tallettaminen epäonnistui."_w);
  }
  if (work(*this) && executeOn(db_, "COMMIT")) return {};
  // Built before ROLLBACK, which would replace the error that explains the failure.
  Refusal refusal = failure("Liitetiedoston tallettaminen epäonnistui."_w);
  executeOn(db_, "ROLLBACK");
  return refusal;
}

// An error in sql shows only when the statement is stepped.
CompanionStatement CompanionStore::prepare(std::string_view sql) {
  return CompanionStatement(db_, sql);
}

bool CompanionStore::execute(std::string_view sql) {
  // Copied into a string because sqlite3_exec needs a terminating zero, which a view need not
  // have.
  return executeOn(db_, std::string(sql).c_str());
}

std::map<std::string, std::string> CompanionStore::details() {
  std::map<std::string, std::string> all;
  CompanionStatement statement(db_, "SELECT key, value FROM details");
  while (statement.step() == CompanionStatement::Step::Row) {
    all.emplace(statement.text(0), statement.text(1));
  }
  return all;
}

// A stored empty value comes back as an empty string, so it can be told from a key that has no
// row.
std::optional<std::string> CompanionStore::detail(std::string_view key) {
  CompanionStatement statement(db_, "SELECT value FROM details WHERE key = ?1");
  statement.bind(1, key);
  if (statement.step() != CompanionStatement::Step::Row) return std::nullopt;
  return statement.text(0);
}

// The key is the primary key, so an existing value is replaced and no second row appears.
bool CompanionStore::setDetail(std::string_view key, std::string_view value) {
  return CompanionStatement(db_, "INSERT OR REPLACE INTO details(key, value) VALUES (?1, ?2)")
      .bind(1, key)
      .bind(2, value)
      .run();
}

// Removing a key that is not there succeeds too.
bool CompanionStore::removeDetail(std::string_view key) {
  return CompanionStatement(db_, "DELETE FROM details WHERE key = ?1").bind(1, key).run();
}

// Call this right after the step that failed: the second line of the text comes from the
// connection's latest error.
Refusal CompanionStore::failure(std::string_view what) const {
  return companionMessage(path_, std::string(what) + "\n" + reasonOf(db_));
}

// Overwrites the whole database, header and tables, with the source's.
Result<> CompanionStore::copyFrom(CompanionStore& source) {
  if (readOnly_) {
    return companionMessage(path_, "Liitetiedostoa ei muuteta: se on vain luettavissa.");
  }
  sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main");
  if (backup == nullptr) return failure("Liitetiedoston kopiointi epäonnistui."_w);
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  // Both are checked because a copy stopped by a lock does not make finish fail; finish is called
  // in either case to release the backup.
  if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
    return failure("Liitetiedoston kopiointi epäonnistui."_w);
  }
  // The schema version came along with the pages, so the store has to follow it.
  version_ = source.version_;
  return {};
}

// No source is a success that leaves the target untouched. An older source is opened as its
// migrated copy in memory, so the target receives the current schema.
Result<> copyCompanion(const std::string& from, const std::string& to, std::time_t now) {
  CompanionOpening source = openCompanion(from, CompanionAccess::ReadOnly, now);
  if (source.status == CompanionStatus::Missing) return {};
  if (!source.store) return source.message.value_or(Message{});
  // The header is enough here, as the target's pages are about to be replaced. A target that is
  // not a companion is moved aside first, and one of a newer version is refused by copyFrom.
  CompanionOpening target = openCompanion(to, CompanionAccess::ReadWrite, now, companionSchema(),
                                          CompanionCheck::HeaderOnly);
  if (!target.store) return target.message.value_or(Message{});
  return target.store->copyFrom(*source.store);
}

// Prefers the message the opening gave, which knows the cause; text serves when there is none.
Refusal companionRefusal(const std::optional<Message>& message, std::string text,
                         const std::string& path) {
  return message ? *message : companionMessage(path, std::move(text));
}

// ---- Names ----

std::string companionPathOf(const std::string& bookPath) {
  return besideBook(bookPath, ".tilivakka");
}

bool companionIsThere(const std::string& bookPath) {
  std::error_code error;
  // The link itself is looked at, so a link to nowhere counts as there. So does a path that cannot
  // be examined, since an error gives another type than not_found.
  return std::filesystem::symlink_status(pathOfUtf8(companionPathOf(bookPath)), error).type() !=
         std::filesystem::file_type::not_found;
}

// For the first file of 4 January 2027 the ending is ".rikki-2027-01-04", for the second
// ".rikki-2027-01-04-2". tm counts years from 1900 and months from 0, hence the additions.
std::string setAsideNameOf(const std::string& companionPath, const std::tm& localDate,
                           int sameDay) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", localDate.tm_year + 1900, localDate.tm_mon + 1,
                localDate.tm_mday);
  std::string name = companionPath + ".rikki-" + date;
  if (sameDay > 1) name += "-" + std::to_string(sameDay);
  return name;
}

}  // namespace tilivakka
