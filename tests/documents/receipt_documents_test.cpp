/*
 * Checks how documents are attached to receipts, where three things must agree: the records and
 * links in the companion store, the files in the documents' folder, and the change log.
 * attachDocuments writes all three, detachDocument drops a link but keeps the file, and
 * deleteLooseDocument removes record and file once no live receipt is linked. Each test builds its
 * own Beside and reads records, log and folder afresh after the calls, so it sees what was really
 * kept and not only what was returned.
 */
#include "documents/receipt_documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file/sha256.h"
#include "model/windows1252.h"
#include "support/other_user.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// One fixed stamp for every call, so that the recorded time can be compared exactly.
const ChangeStamp kStamp{1767225600, "rahastonhoitaja"};

// The text becomes the subject of a log line, so receipt 7 appears there as "Kuitti 7 7", subject
// first and then identity.
ReceiptOfDocuments receipt(std::int64_t identity) {
  return {identity, "Kuitti " + std::to_string(identity)};
}

// A book's companion and documents' folder, and files to attach from elsewhere.
struct Beside {
  // Must stay the first member: the initialisers of documents and store use it, and as members are
  // destroyed in reverse order it also outlives the open store.
  TemporaryFolder folder;
  std::string documents = folder.file("kassa.tositteet");
  CompanionStore store = open(folder.file("kassa.tilivakka"));

  static CompanionStore open(const std::string& path) {
    CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, 0);
    EXPECT_TRUE(opening.store.has_value());
    return std::move(*opening.store);
  }
  std::string file(const std::string& name, const std::string& bytes) const {
    return folder.write(name, bytes);
  }
  // Read from the store on each call, so a record taken before a change, such as one kept for a
  // later detach, does not follow it.
  DocumentRecords records() {
    Result<DocumentRecords> read = readDocumentRecords(store);
    EXPECT_TRUE(read);
    return read ? read.value() : DocumentRecords{};
  }
  // Each line reads "kind subject receipt [before] [after]" in the order written. A row without a
  // receipt shows 0, as the query replaces the null.
  std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    CompanionStatement rows = store.prepare(
        "SELECT kind, subject, coalesce(receipt, 0), before, after FROM change_log ORDER BY id");
    while (rows.step() == CompanionStatement::Step::Row) {
      lines.push_back(rows.text(0) + " " + rows.text(1) + " " + std::to_string(rows.integer(2)) +
                      " [" + rows.text(3) + "] [" + rows.text(4) + "]");
    }
    return lines;
  }
  std::size_t storedFiles() const {
    // Nothing may have been stored yet, and directory_iterator throws on a folder that does not
    // exist.
    if (!fs::exists(documents)) return 0;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(documents), fs::directory_iterator()));
  }
};

std::vector<std::string> namesOf(const std::vector<DocumentRecord>& records) {
  std::vector<std::string> names;
  for (const DocumentRecord& record : records) names.push_back(record.name);
  return names;
}

TEST(ReceiptDocuments, AttachesFilesOnceAndLinksThemToEveryReceiptGiven) {
  // Each step attaches files (by name from the fixture) to a receipt identity.
  struct Step {
    std::int64_t receipt;
    std::vector<std::string> files;
    // Names as recorded, which can differ from those given: kopio.pdf has the bytes of lasku.pdf,
    // so attaching it second reports lasku.pdf as already there.
    std::vector<std::string> attached;
    std::vector<std::string> alreadyThere;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    // Expected both as the number of records and as the number of files on disk. An invoice linked
    // to receipts 7 and 9 is still one of each.
    std::size_t files;
    std::vector<std::pair<std::int64_t, std::vector<std::string>>> ofReceipts;
  } cases[] = {
      {"one", {{7, {"lasku.pdf"}, {"lasku.pdf"}, {}}}, 1, {{7, {"lasku.pdf"}}, {8, {}}}},
      {"several at once",
       {{7, {"lasku.pdf", "kuitti.jpg"}, {"lasku.pdf", "kuitti.jpg"}, {}}},
       2,
       {{7, {"lasku.pdf", "kuitti.jpg"}}}},
      {"the same file twice",
       {{7, {"lasku.pdf"}, {"lasku.pdf"}, {}}, {7, {"lasku.pdf"}, {}, {"lasku.pdf"}}},
       1,
       {{7, {"lasku.pdf"}}}},
      {"the same bytes under another name",
       {{7, {"lasku.pdf"}, {"lasku.pdf"}, {}}, {7, {"kopio.pdf"}, {}, {"lasku.pdf"}}},
       1,
       {{7, {"lasku.pdf"}}}},
      {"one invoice paid in two parts",
       {{7, {"lasku.pdf"}, {"lasku.pdf"}, {}}, {9, {"lasku.pdf"}, {"lasku.pdf"}, {}}},
       1,
       {{7, {"lasku.pdf"}}, {9, {"lasku.pdf"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Beside beside;
    const std::map<std::string, std::string> paths = {
        {"lasku.pdf", beside.file("lasku.pdf", "%PDF-1.4 lasku")},
        {"kopio.pdf", beside.file("kopio.pdf", "%PDF-1.4 lasku")},
        {"kuitti.jpg", beside.file("kuitti.jpg", "\xFF\xD8\xFF kuitti")},
    };
    // One log line is due for each file newly attached to a receipt, and none for one already
    // there. The invoice paid in two parts logs two lines for its single file; the same file given
    // twice to receipt 7 logs one.
    std::size_t logged = 0;
    for (const Step& step : c.steps) {
      std::vector<std::string> files;
      for (const std::string& name : step.files) files.push_back(paths.at(name));
      const Result<AttachOutcome> outcome =
          attachDocuments(beside.store, beside.documents, receipt(step.receipt), files, kStamp);
      ASSERT_TRUE(outcome) << windows1252ToUtf8(outcome.refusal().text);
      EXPECT_EQ(namesOf(outcome.value().attached), step.attached);
      EXPECT_EQ(namesOf(outcome.value().alreadyThere), step.alreadyThere);
      logged += step.attached.size();
    }
    const DocumentRecords records = beside.records();
    EXPECT_EQ(records.documents.size(), c.files);
    EXPECT_EQ(beside.storedFiles(), c.files);
    for (const auto& [receipt, names] : c.ofReceipts) {
      EXPECT_EQ(namesOf(documentsOfReceipt(records, receipt)), names) << receipt;
    }
    EXPECT_EQ(beside.logLines().size(), logged);
  }
}

TEST(ReceiptDocuments, RecordsWhatTheFileWasAndLogsTheAttach) {
  Beside beside;
  const std::string pdf = beside.file("Lasku 12.pdf", "%PDF-1.4 lasku");
  ASSERT_TRUE(
      attachDocuments(beside.store, beside.documents, receipt(7), std::vector{pdf}, kStamp));
  const DocumentRecords records = beside.records();
  ASSERT_EQ(records.documents.size(), 1U);
  const DocumentRecord& record = records.documents.front();
  EXPECT_EQ(record.name, "Lasku 12.pdf");
  EXPECT_EQ(record.type, "application/pdf");
  // Eight bytes of "%PDF-1.4", a space and five of "lasku".
  EXPECT_EQ(record.size, 14);
  EXPECT_EQ(record.time, kStamp.time);
  EXPECT_EQ(record.sha256, sha256Hex("%PDF-1.4 lasku"));
  // The first brackets are empty because nothing was there before the attach. The second hold the
  // name and the first 12 hex digits of the hash.
  EXPECT_EQ(beside.logLines(),
            std::vector<std::string>{"document-attached Kuitti 7 7 [] [Lasku 12.pdf (SHA-256 " +
                                     record.sha256.substr(0, 12) + "...)]"});
}

TEST(ReceiptDocuments, AttachesNothingWhenOneFileIsRefused) {
  TILIVAKKA_UNIX_ONLY("a FIFO");
  Beside beside;
  const std::string good = beside.file("hyva.pdf", "%PDF- hyvä");
  const std::string fifo = beside.folder.file("putki.pdf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The good file is given first, so a version that stored files one by one and stopped at the
  // FIFO would leave it behind. Records, log and folder must all be empty afterwards.
  const Result<AttachOutcome> outcome =
      attachDocuments(beside.store, beside.documents, receipt(7), std::vector{good, fifo}, kStamp);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.refusal().caption, fifo);
  EXPECT_TRUE(beside.records().documents.empty());
  EXPECT_TRUE(beside.logLines().empty());
  EXPECT_EQ(beside.storedFiles(), 0U);
}

TEST(ReceiptDocuments, AttachesNothingWhenTheFolderCannotBeWritten) {
  Beside beside;
  ASSERT_EQ(::chmod(beside.folder.path().c_str(), 0777), 0);
  // The companion stays writable for the other user, so a refusal can come only from the
  // documents' folder, whose mode is 0555.
  ASSERT_EQ(::chmod(beside.store.path().c_str(), 0666), 0);
  fs::create_directory(beside.documents);
  ASSERT_EQ(::chmod(beside.documents.c_str(), 0555), 0);
  const std::string pdf = beside.file("lasku.pdf", "%PDF-1.4");
  ASSERT_EQ(::chmod(pdf.c_str(), 0644), 0);
  const std::string companion = beside.store.path();
  const std::string documents = beside.documents;
  // The companion is opened anew inside, under the other user's rights, instead of using the store
  // already open. The number tells the outcomes apart: 1 attached, 2 the expected refusal, 3 a
  // companion that did not open, 4 any other refusal.
  const std::optional<int> refused = testing::runAsNormalUser([&] {
    CompanionOpening opening = openCompanion(companion, CompanionAccess::ReadWrite, 0);
    if (!opening.store) return 3;
    const Result<AttachOutcome> outcome =
        attachDocuments(*opening.store, documents, receipt(7), std::vector{pdf}, kStamp);
    return outcome                                                                            ? 1
           : windows1252ToUtf8(outcome.refusal().text) == "Tositekansioon ei voi kirjoittaa." ? 2
                                                                                              : 4;
  });
  if (!refused) GTEST_SKIP() << "cannot run as a user without privileges (nobody)";
  EXPECT_EQ(*refused, 2);
  EXPECT_TRUE(beside.records().documents.empty());
  EXPECT_TRUE(beside.logLines().empty());
}

TEST(ReceiptDocuments, RemovingALinkKeepsTheFileAndALooseOneGoesOnlyWhenAsked) {
  Beside beside;
  const std::string pdf = beside.file("lasku.pdf", "%PDF-1.4 lasku");
  const std::string jpg = beside.file("kuva.jpg", "\xFF\xD8\xFF kuva");
  ASSERT_TRUE(
      attachDocuments(beside.store, beside.documents, receipt(7), std::vector{pdf, jpg}, kStamp));
  ASSERT_TRUE(
      attachDocuments(beside.store, beside.documents, receipt(9), std::vector{pdf}, kStamp));
  const DocumentRecords before = beside.records();
  // A receipt's documents come in the order they were attached, so front is the invoice and back
  // the image.
  const DocumentRecord lasku = documentsOfReceipt(before, 7).front();
  const DocumentRecord kuva = documentsOfReceipt(before, 7).back();

  const Result<bool> removed = detachDocument(beside.store, receipt(7), lasku, kStamp);
  ASSERT_TRUE(removed);
  EXPECT_TRUE(removed.value());
  // Detaching what is no longer linked succeeds but answers false, and adds no line to the log.
  const Result<bool> again = detachDocument(beside.store, receipt(7), lasku, kStamp);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again.value());
  EXPECT_EQ(namesOf(documentsOfReceipt(beside.records(), 9)),
            std::vector<std::string>{"lasku.pdf"});
  EXPECT_EQ(beside.storedFiles(), 2U);

  // Receipt 7 deleted in the book: its image is loose, the invoice still has receipt 9.
  const std::vector<std::int64_t> live = {9, 12};
  EXPECT_EQ(namesOf(looseDocuments(beside.records(), live)), std::vector<std::string>{"kuva.jpg"});
  const Result<> linkedStays =
      deleteLooseDocument(beside.store, beside.documents, lasku, live, kStamp);
  ASSERT_FALSE(linkedStays);
  EXPECT_EQ(windows1252ToUtf8(linkedStays.refusal().text),
            "Tosite on liitetty kuittiin, eikä sitä voi poistaa.");
  ASSERT_TRUE(deleteLooseDocument(beside.store, beside.documents, kuva, live, kStamp));
  EXPECT_EQ(namesOf(beside.records().documents), std::vector<std::string>{"lasku.pdf"});
  // Deleting the image took its old link to receipt 7 along, so no link is left pointing at a
  // record that is gone.
  EXPECT_TRUE(beside.records().links == (std::vector<DocumentLink>{{9, lasku.id}}));
  EXPECT_EQ(beside.storedFiles(), 1U);
  EXPECT_EQ(documentFileState(beside.documents, lasku.sha256), DocumentFileState::Ok);

  const std::vector<std::string> log = beside.logLines();
  // Three attaches, one detach and one deletion. The repeated detach and the refused deletion left
  // no line.
  ASSERT_EQ(log.size(), 5U);
  EXPECT_TRUE(log[3].starts_with("document-removed Kuitti 7 7 [lasku.pdf")) << log[3];
  EXPECT_TRUE(log[4].starts_with("document-removed Irralliset tositteet 0 [kuva.jpg")) << log[4];

  // A loose document can be linked again.
  const Result<bool> linked = linkStoredDocument(beside.store, receipt(12), lasku, kStamp);
  ASSERT_TRUE(linked);
  EXPECT_TRUE(linked.value());
  EXPECT_EQ(documentCounts(beside.records()), (std::map<std::int64_t, int>{{9, 1}, {12, 1}}));
}

TEST(ReceiptDocuments, RefusesARecordThatWouldNameAPathOutsideTheFolder) {
  Beside beside;
  // Written with SQL, past attachDocuments, which takes the hash from the file's bytes. A record's
  // sha256 is used to build a path in the documents' folder, so a value that is no hash makes the
  // whole reading fail instead of being passed on.
  ASSERT_TRUE(beside.store.transaction([](CompanionStore& db) {
    return db.execute(
        "INSERT INTO documents(sha256, name, type, size, time) "
        "VALUES ('../../etc/passwd', 'x', 'application/pdf', 1, 0)");
  }));
  EXPECT_FALSE(readDocumentRecords(beside.store));
}

}  // namespace
}  // namespace tilivakka
