#pragma once

// The companion file: one SQLite database beside the book (NAME.tilivakka beside NAME.tvk) for
// what the book's fixed format cannot hold. It is kept as safely as the book: looked at as a
// regular file of a bounded size before SQLite opens it, a rollback journal that is gone again
// once a write is committed, every commit synced, and one that is not the program's or fails its
// integrity check renamed aside, never deleted.
//
// How a feature stores its values here:
// - Its tables come with a migration step of its own: append it to the steps in
//   companion/companion_schema.cpp with the next user_version. A companion of an older version
//   takes the missing steps in one transaction when it is opened; a step that has landed on main
//   never changes, since a companion already past it would never see the change.
// - Its reads and writes are functions over CompanionStore in a file of its own in this folder,
//   taking and giving values (rules, statements, members); no SQL above this folder.
// - A few small texts (a business ID, a chairman's name) need no table: the details are a plain
//   key-value table (details(), setDetail()), each feature under keys of its own prefix
//   ("vuosi.y-tunnus"). The details carry over to the next period; a table that should carry
//   over says so in the next period's copy (companion/companion_contents.cpp).

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/refusal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tilivakka {

/// The program's own mark in the database header ("TVKK"): a SQLite file without it is not a
/// companion.
inline constexpr std::int32_t kCompanionApplicationId = 0x54564B4B;

/// The largest companion the program opens: room for a year's change log, statements and the
/// identities of the largest book many times over.
inline constexpr std::size_t kLargestCompanionBytes = std::size_t{256} * 1024 * 1024;

/// One step of the schema: the SQL that takes a companion from version - 1 to version.
struct CompanionMigration {
  int version = 0;
  std::string_view sql;
};

/// The program's schema, its steps in order; the last one's version is the current one.
std::span<const CompanionMigration> companionSchema();

/// One prepared SQL statement of the store; the store's functions use it, a feature's file in
/// this folder too.
class CompanionStatement {
 public:
  CompanionStatement() = default;
  CompanionStatement(sqlite3* db, std::string_view sql);
  ~CompanionStatement();
  CompanionStatement(CompanionStatement&& other) noexcept;
  CompanionStatement& operator=(CompanionStatement&& other) noexcept;
  CompanionStatement(const CompanionStatement&) = delete;
  CompanionStatement& operator=(const CompanionStatement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  /// Binds the parameter at index (from 1); chains.
  CompanionStatement& bind(int index, std::int64_t value);
  CompanionStatement& bind(int index, std::string_view text);
  CompanionStatement& bindBlob(int index, std::string_view bytes);
  CompanionStatement& bindNull(int index);

  enum class Step { Row, Done, Failed };
  Step step();
  /// Runs a statement that gives no rows, then resets it for the next bindings; false on error.
  bool run();
  void reset();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  std::string text(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

/// An open companion. Writes happen only inside transaction(); a companion of a newer version
/// than the program's is read-only, and so is one opened for reading.
class CompanionStore {
 public:
  ~CompanionStore();
  CompanionStore(CompanionStore&& other) noexcept;
  CompanionStore& operator=(CompanionStore&& other) noexcept;
  CompanionStore(const CompanionStore&) = delete;
  CompanionStore& operator=(const CompanionStore&) = delete;

  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }
  /// The schema version the file is at (after any migration).
  int version() const { return version_; }

  /// Runs work in one write transaction: all of it is committed, synced to disk, or none of it
  /// (work said false, or SQLite failed). The refusal names the file.
  Result<> transaction(const std::function<bool(CompanionStore&)>& work);

  CompanionStatement prepare(std::string_view sql);
  /// Runs SQL that gives no rows; false on error.
  bool execute(std::string_view sql);

  /// The details: a plain table of keys and texts.
  std::map<std::string, std::string> details();
  std::optional<std::string> detail(std::string_view key);
  /// Inside a transaction.
  bool setDetail(std::string_view key, std::string_view value);
  bool removeDetail(std::string_view key);

  /// SQLite's last failure as the user is told of it, the file as caption.
  Refusal failure(std::string_view what) const;

  /// Makes this companion a copy of source, every feature's tables with it, by SQLite's online
  /// backup: in one transaction of this one's, and never a copy of a file in the middle of a
  /// write.
  Result<> copyFrom(CompanionStore& source);

 private:
  friend struct CompanionOpener;
  CompanionStore(sqlite3* db, std::string path, bool readOnly, int version);
  sqlite3* db_ = nullptr;
  std::string path_;
  bool readOnly_ = false;
  int version_ = 0;
};

enum class CompanionAccess {
  ReadWrite,  // a save: made when missing, migrated, set aside when foreign or corrupt
  Existing,   // a book read: as ReadWrite, but none is made where there is none
  ReadOnly,   // a look: never changed, not even migrated or renamed
};

enum class CompanionStatus {
  Opened,    // the program's, at the current version (migrated if it was older)
  Created,   // there was none (or an empty file); a new, empty one at the current version
  Missing,   // there is none, and the access did not make one
  Newer,     // written by a newer version of the program: open read-only
  SetAside,  // not the program's, or corrupt: renamed to setAsidePath, a new one made in its
             // place with ReadWrite
  Refused,   // not a regular file, too large, unreadable, or a failed migration: left as it is
};

struct CompanionOpening {
  CompanionStatus status = CompanionStatus::Missing;
  std::optional<CompanionStore> store;  // Opened, Created, Newer and SetAside with ReadWrite
  std::string setAsidePath;
  /// For the user, in Finnish: why it is read-only, set aside or not read.
  std::optional<Message> message;
};

/// Why the companion at path cannot be used: the message its opening gave, else text with the
/// file as the caption.
Refusal companionRefusal(const std::optional<Message>& message, std::string text,
                         const std::string& path);

/// How much of a companion is looked at before it is taken as the program's.
enum class CompanionCheck {
  Whole,       // PRAGMA integrity_check: every page
  HeaderOnly,  // its application_id and version: for a save of one checked when it was read
};

/// Opens the companion at path as access allows, now giving the date of a set-aside name.
/// schema is the program's unless a test gives its own.
CompanionOpening openCompanion(const std::string& path, CompanionAccess access, std::time_t now,
                               std::span<const CompanionMigration> schema = companionSchema(),
                               CompanionCheck check = CompanionCheck::Whole);

/// Copies the companion at from over the one at to (made when missing, set aside when it is not
/// the program's) as CompanionStore::copyFrom does; nothing when from has none. The refusal
/// names the file that failed.
Result<> copyCompanion(const std::string& from, const std::string& to, std::time_t now);

/// The companion of the book at bookPath: "kassa.tvk" and "KASSA.TVK" give "kassa.tilivakka" and
/// "KASSA.tilivakka"; a book of another extension keeps it ("kirja.dat.tilivakka").
std::string companionPathOf(const std::string& bookPath);

/// Whether anything stands at the companion's name of the book at bookPath, a broken link too.
bool companionIsThere(const std::string& bookPath);

/// The name a companion is renamed to when it is set aside on a local date:
/// "kassa.tilivakka.rikki-2027-01-04", then "...-2", "...-3" while those are taken.
std::string setAsideNameOf(const std::string& companionPath, const std::tm& localDate,
                           int sameDay = 1);

}  // namespace tilivakka
