/*
 * Keeps document records and receipt links in two companion tables, with plain functions over a
 * CompanionStore and no state of their own. To attach a file, storeDocumentRecord comes first,
 * because its id is what linkDocument needs. To detach one, unlinkDocument goes before
 * removeDocumentRecord, which leaves a record in place while a link to it remains. The writers
 * only report failure; undoing earlier steps is left to the transaction the caller has open, so
 * their results must reach its work function.
 */
#include "companion/document_store.h"

#include "model/windows1252.h"

namespace tilivakka {

namespace {

using Step = CompanionStatement::Step;

// The SHA-256 is the file's name in the folder: anything but its 64 digits could reach outside.
bool isSha256(std::string_view text) {
  // Upper-case digits fail too, so one hash has a single accepted spelling.
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

Refusal damaged(const CompanionStore& store, std::string_view table) {
  // The store's path is UTF-8 and is converted for the message caption.
  return {std::string("Tositteiden tiedot ovat virheelliset (taulu "_w) + std::string(table) + ").",
          utf8ToWindows1252Lossy(store.path()), MessageIcon::Stop};
}

}  // namespace

// Gives both lists whole or a refusal, never a partial result: the first failed step or bad row
// ends the read.
Result<DocumentRecords> readDocumentRecords(CompanionStore& store) {
  DocumentRecords records;
  {
    CompanionStatement rows =
        store.prepare("SELECT id, sha256, name, type, size, time FROM documents ORDER BY id");
    if (!rows.ok()) return store.failure("Tositteiden lukeminen epäonnistui."_w);
    // Done is the only way out of the loop that counts as success; Failed has to be told apart
    // from it, or a broken read would pass for a short table.
    for (Step step; (step = rows.step()) != Step::Done;) {
      if (step == Step::Failed) return damaged(store, "documents");
      DocumentRecord record{rows.integer(0), rows.text(1),    rows.text(2),
                            rows.text(3),    rows.integer(4), rows.integer(5)};
      if (!isSha256(record.sha256) || record.size < 0) return damaged(store, "documents");
      records.documents.push_back(std::move(record));
    }
  }
  {
    CompanionStatement rows =
        store.prepare("SELECT receipt, document FROM document_links ORDER BY receipt, document");
    if (!rows.ok()) return store.failure("Tositteiden lukeminen epäonnistui."_w);
    for (Step step; (step = rows.step()) != Step::Done;) {
      if (step == Step::Failed) return damaged(store, "document_links");
      records.links.push_back({rows.integer(0), rows.integer(1)});
    }
  }
  return records;
}

std::vector<std::pair<std::int64_t, int>> documentCountsByReceipt(CompanionStore& store) {
  std::vector<std::pair<std::int64_t, int>> counts;
  // Links (7,1), (7,4) and (9,1) give (7,2) and (9,1); a receipt without links has no entry, so a
  // lookup that finds nothing means zero.
  CompanionStatement rows = store.prepare(
      "SELECT receipt, count(*) FROM document_links GROUP BY receipt ORDER BY receipt");
  while (rows.step() == Step::Row) {
    counts.emplace_back(rows.integer(0), static_cast<int>(rows.integer(1)));
  }
  return counts;
}

std::vector<std::int64_t> storedReceiptIdentities(CompanionStore& store) {
  std::vector<std::int64_t> identities;
  // The position is used for ordering but not returned, so an index matches its slot only while
  // positions run from 1 without gaps.
  CompanionStatement rows = store.prepare("SELECT identity FROM receipts ORDER BY position");
  while (rows.step() == Step::Row) identities.push_back(rows.integer(0));
  return identities;
}

std::optional<std::int64_t> storeDocumentRecord(CompanionStore& store, DocumentRecord& record) {
  CompanionStatement known =
      store.prepare("SELECT id, name, type, size, time FROM documents WHERE sha256 = ?1");
  known.bind(1, record.sha256);
  switch (known.step()) {
    case Step::Row:
      // The same bytes are the document first attached, under the name it came with.
      record = {known.integer(0), record.sha256,    known.text(1),
                known.text(2),    known.integer(3), known.integer(4)};
      return record.id;
    case Step::Failed:
      return std::nullopt;
    case Step::Done:
      break;
  }
  CompanionStatement insert = store.prepare(
      "INSERT INTO documents(sha256, name, type, size, time) VALUES (?1, ?2, ?3, ?4, ?5) "
      "RETURNING id");
  insert.bind(1, record.sha256)
      .bind(2, record.name)
      .bind(3, record.type)
      .bind(4, record.size)
      .bind(5, record.time);
  // RETURNING hands back the new id as a row, so success here is Row, not Done.
  if (insert.step() != Step::Row) return std::nullopt;
  record.id = insert.integer(0);
  return record.id;
}

bool linkDocument(CompanionStore& store, const DocumentLink& link, bool& added) {
  CompanionStatement insert = store.prepare(
      "INSERT OR IGNORE INTO document_links(receipt, document) VALUES (?1, ?2) RETURNING 1");
  insert.bind(1, link.receipt).bind(2, link.document);
  const Step step = insert.step();
  // An ignored insert returns no row: a new link steps to Row, an existing one to Done. Done is
  // therefore still success, with added false.
  added = step == Step::Row;
  return step != Step::Failed;
}

bool unlinkDocument(CompanionStore& store, const DocumentLink& link) {
  CompanionStatement remove =
      store.prepare("DELETE FROM document_links WHERE receipt = ?1 AND document = ?2");
  return remove.bind(1, link.receipt).bind(2, link.document).run();
}

bool removeDocumentRecord(CompanionStore& store, std::int64_t document) {
  // The link test is part of the DELETE itself. A document still linked elsewhere stays, and the
  // call returns true all the same, since run() reports only SQL errors.
  CompanionStatement remove = store.prepare(
      "DELETE FROM documents WHERE id = ?1 AND NOT EXISTS "
      "(SELECT 1 FROM document_links WHERE document = ?1)");
  return remove.bind(1, document).run();
}

bool logDocumentChange(CompanionStore& store, ChangeLogEntry& entry) {
  CompanionStatement insert = store.prepare(
      "INSERT INTO change_log(time, user, kind, subject, receipt, before, after) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING id");
  insert.bind(1, entry.time)
      .bind(2, windows1252ToUtf8(entry.user))
      .bind(3, changeKindCode(entry.kind))
      .bind(4, windows1252ToUtf8(entry.subject))
      .bind(6, windows1252ToUtf8(entry.before))
      .bind(7, windows1252ToUtf8(entry.after));
  // Receipt 0 stands for no receipt and is stored as NULL.
  entry.receipt != 0 ? insert.bind(5, entry.receipt) : insert.bindNull(5);
  if (insert.step() != Step::Row) return false;
  entry.id = insert.integer(0);
  return true;
}

bool writeDocumentRecords(CompanionStore& store, const DocumentRecords& records) {
  // Links go before the documents they point to, so no link is left without its record in between.
  if (!store.execute("DELETE FROM document_links") || !store.execute("DELETE FROM documents")) {
    return false;
  }
  // The ids are written explicitly rather than assigned anew, because the links inserted below
  // refer to documents by them.
  CompanionStatement document = store.prepare(
      "INSERT INTO documents(id, sha256, name, type, size, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  for (const DocumentRecord& record : records.documents) {
    if (!document.bind(1, record.id)
             .bind(2, record.sha256)
             .bind(3, record.name)
             .bind(4, record.type)
             .bind(5, record.size)
             .bind(6, record.time)
             .run()) {
      // The old rows are already deleted here, so the caller must let the transaction roll back.
      return false;
    }
  }
  CompanionStatement link =
      store.prepare("INSERT INTO document_links(receipt, document) VALUES (?1, ?2)");
  for (const DocumentLink& one : records.links) {
    if (!link.bind(1, one.receipt).bind(2, one.document).run()) return false;
  }
  return true;
}

}  // namespace tilivakka
