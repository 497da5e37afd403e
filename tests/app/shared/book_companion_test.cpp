#include "app/shared/book_companion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "app/shared/document_companion.h"
#include "app/shared/inbox_documents.h"
#include "companion/companion_store.h"
#include "documents/document_folder.h"
#include "file/backups.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "receipts/renumbering.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using testing::addAccount;
using testing::addReceipt;

constexpr const char* kBookBytes =
    "Kerho\r\n1.1.2026\r\n31.12.2026\r\n2\r\n1000 2 10000 0 0 0 Kassa\r\n"
    "3000 0 0 0 0 0 Jäsenmaksut\r\n"
    "2\r\n 1 1 23585 1 Maksu A\r\n1 1000 2500 0\r\n2 3000 0 2500\r\n#\r\n"
    " 2 2 23580 1 Maksu B\r\n1 1000 1000 0\r\n2 3000 0 1000\r\n#\r\n";

CompanionContents savedContents(const std::string& bookPath) {
  auto opening = openCompanion(companionPathOf(bookPath), CompanionAccess::ReadOnly, 0);
  EXPECT_EQ(opening.status, CompanionStatus::Opened);
  if (!opening.store) return {};
  return readCompanionContents(*opening.store).value();
}

std::vector<ChangeKind> kindsOf(const std::vector<ChangeLogEntry>& log) {
  std::vector<ChangeKind> kinds;
  for (const ChangeLogEntry& entry : log) kinds.push_back(entry.kind);
  return kinds;
}

class BookCompanion : public testing::ShellTest {
 protected:
  std::string openedBook(const std::string& name = "kassa.tvk") {
    const std::string path = folder.write(name, utf8ToWindows1252Lossy(kBookBytes));
    Shell shell = procedure.shell();
    openBookFile(shell, path);
    return path;
  }
  void changed() { markChanged(book()); }
};

TEST_F(BookCompanion, EachSaveWritesThePairAndLogsWhatChangedSinceTheLastOne) {
  const std::string path = openedBook();
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(path)));  // reading makes none

  book().receipts[2].text = "Maksu B, korjattu";
  addAccount(book(), 4000, AccountType::Expense, "Kulut");
  reorderAccount(book(), book().accountCount());
  changed();
  choose(ids::kCommandSave);
  EXPECT_FALSE(book().modified);
  CompanionContents contents = savedContents(path);
  EXPECT_EQ(kindsOf(contents.log),
            (std::vector<ChangeKind>{ChangeKind::AccountAdded, ChangeKind::ReceiptChanged}));
  EXPECT_EQ(contents.log[1].subject, "Kuitti 2");
  EXPECT_FALSE(contents.log[1].user.empty());
  EXPECT_EQ(contents.receipts.size(), 2u);
  EXPECT_EQ(contents.bookSha256.size(), 64u);
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"kassa.tilivakka", "kassa.tvk"}));

  // "Numeroi kuitit" and a save: only the renumbering is added, the receipts keep their
  // identities.
  const std::int64_t second = contents.receipts[1].identity;
  sortReceiptsByDate(book());
  for (int i = 1; i <= book().receiptCount(); ++i) {
    book().receipts[i].receiptNumber = static_cast<std::int16_t>(i);
  }
  changed();
  choose(ids::kCommandSave);
  contents = savedContents(path);
  ASSERT_EQ(contents.log.size(), 4u);
  EXPECT_EQ(contents.log[2].kind, ChangeKind::ReceiptRenumbered);
  EXPECT_EQ(contents.log[2].receipt, second);
  EXPECT_EQ(contents.receipts[0].identity, second);

  // Opened again, the receipts are known by the identities saved.
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  EXPECT_EQ(state.companion.identities,
            (std::vector<std::int64_t>{second, contents.receipts[1].identity}));
  EXPECT_EQ(state.companion.contents.log.size(), 4u);
}

TEST_F(BookCompanion, ALogLineFindsItsReceiptWhereverItStandsNow) {
  const std::string path = openedBook();
  book().receipts[1].text = "Korjattu";
  changed();
  choose(ids::kCommandSave);
  const std::int64_t first = savedContents(path).log.back().receipt;
  // Unsaved: the receipt changed again and moved by "Numeroi kuitit".
  sortReceiptsByDate(book());
  book().receipts[2].text = "Korjattu taas";
  EXPECT_EQ(receiptSlotOfIdentity(state.companion, book(), first), 2);
  book().receipts.remove(2);
  EXPECT_EQ(receiptSlotOfIdentity(state.companion, book(), first), 0);
  EXPECT_EQ(receiptSlotOfIdentity(state.companion, book(), 0), 0);
}

TEST_F(BookCompanion, ABookChangedOutsideOpensAsItIsWithALineForItAndItsReceipts) {
  const std::string path = openedBook();
  changed();
  choose(ids::kCommandSave);
  // Another program changes the first receipt's text in the book's file.
  Book outside;
  ASSERT_TRUE(readBookFile(outside, path));
  outside.receipts[1].text = "Muutettu muualla";
  ASSERT_TRUE(writeBookFile(outside, path, BookFileContent::WholeBook));

  Shell shell = procedure.shell();
  openBookFile(shell, path);
  EXPECT_EQ(book().receipts[1].text, "Muutettu muualla");
  const auto& log = state.companion.contents.log;
  ASSERT_EQ(kindsOf(log),
            (std::vector<ChangeKind>{ChangeKind::BookChangedOutside, ChangeKind::ReceiptChanged}));
  EXPECT_EQ(log[1].user, kOutsideUser);
  EXPECT_EQ(log[1].receipt, savedContents(path).receipts[0].identity);
  // Written with the next save, the line is not made again at the next opening.
  choose(ids::kCommandSave);
  EXPECT_EQ(savedContents(path).log.size(), 2u);
  openBookFile(shell, path);
  EXPECT_EQ(state.companion.contents.log.size(), 2u);
}

TEST_F(BookCompanion, SaveAsCarriesTheCompanionToTheNewNameAndLeavesTheOldOne) {
  const std::string path = openedBook();
  state.companion.contents.rulesText = "3000\tMatti\n";
  book().receipts[1].text = "Korjattu";
  changed();
  choose(ids::kCommandSave);

  // A feature's own value, written straight into the companion, goes with it too.
  {
    auto opening = openCompanion(companionPathOf(path), CompanionAccess::ReadWrite, 0);
    ASSERT_TRUE(opening.store->transaction(
        [](CompanionStore& store) { return store.setDetail("vuosi.y-tunnus", "1234567-8"); }));
  }
  const std::string oldBytes = testing::TemporaryFolder::read(companionPathOf(path));
  book().receipts.remove(2);
  changed();
  const std::string copy = folder.file("kopio.tvk");
  platform.answerFileDialog(copy);
  choose(ids::kCommandSaveAs);
  const CompanionContents carried = savedContents(copy);
  EXPECT_EQ(carried.rulesText, "3000\tMatti\n");
  EXPECT_EQ(kindsOf(carried.log),
            (std::vector<ChangeKind>{ChangeKind::ReceiptChanged, ChangeKind::ReceiptRemoved}));
  EXPECT_EQ(carried.details.at("vuosi.y-tunnus"), "1234567-8");
  EXPECT_EQ(testing::TemporaryFolder::read(companionPathOf(path)), oldBytes);
}

TEST_F(BookCompanion, EachBackupIsThePairAndTheirCompanionsGoWithThem) {
  state.backupFolder = folder.file("varmuuskopiot");
  const std::string path = openedBook();
  for (int save = 0; save < kKeptBackups + 2; ++save) {
    book().receipts[1].text = "Versio " + std::to_string(save);
    changed();
    choose(ids::kCommandSave);
  }
  const std::vector<std::string> backups = backupsOf(path, state.backupFolder);
  ASSERT_EQ(backups.size(), static_cast<std::size_t>(kKeptBackups));
  // Each backup has the companion that was saved with that version of the book.
  std::set<std::string> versions;
  for (const std::string& name : backups) {
    const std::string kept = state.backupFolder + "/" + name;
    Book book;
    std::string sha256;
    ASSERT_TRUE(readBookFile(book, kept, FileReading::Copied, &sha256));
    versions.insert(book.receipts[1].text.str());
    EXPECT_EQ(savedContents(kept).bookSha256, sha256) << name;
  }
  EXPECT_EQ(versions.size(), static_cast<std::size_t>(kKeptBackups));
  int companions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(state.backupFolder)) {
    companions += entry.path().extension() == ".tilivakka";
  }
  EXPECT_EQ(companions, kKeptBackups);  // one a backup kept, none of the ones let go
}

TEST_F(BookCompanion, AForeignCompanionIsSetAsideAndTheBookOpensWithAMessage) {
  folder.write("kassa.tilivakka", "tämä ei ole tietokanta");
  const std::string path = openedBook();
  EXPECT_EQ(book().receiptCount(), 2);
  ASSERT_FALSE(messageTexts().empty());
  EXPECT_NE(lastMessage().text.find("rikki-"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(path)));
  // The next save starts a companion of its own; the one set aside stays.
  choose(ids::kCommandSave);
  EXPECT_TRUE(savedContents(path).log.empty());
  const std::vector<std::string> entries = folder.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[1].starts_with("kassa.tilivakka.rikki-")) << entries[1];
  EXPECT_EQ(testing::TemporaryFolder::read(folder.file(entries[1])), "tämä ei ole tietokanta");
}

TEST_F(BookCompanion, ARulesFileIsReadOnceIntoTheCompanionAndANewBookStartsNone) {
  folder.write("kassa.saannot", "3000\tMatti Meikäläinen\n");
  const std::string path = openedBook();
  choose(ids::kCommandSave);
  EXPECT_NE(savedContents(path).rulesText.find("3000\tMatti"), std::string::npos);
  // The companion holds them from now on: the rules file is not read again.
  folder.write("kassa.saannot", "4100\tSähkö Oy\n");
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  EXPECT_EQ(state.companion.contents.rulesText.find("4100"), std::string::npos);

  choose(ids::kCommandNewBook);
  EXPECT_TRUE(state.companion.contents.rulesText.empty());
  EXPECT_TRUE(state.companion.contents.log.empty());
}

TEST_F(BookCompanion, AnImportIsRecordedWithItsReceiptsUnlessTheyAreGoneByTheSave) {
  const std::string path = openedBook();
  const ChangeStamp stamp{1767225600, "matti"};
  const auto import = [&](const char* name) {
    Kirjaus& receipt = addReceipt(book(), {{1000, 700}, {3000, 0, 700}}, name);
    ImportedStatement statement;
    statement.fileName = name;
    statement.account = 1000;
    recordImport(state.companion, statement, {receipt}, stamp);
    changed();
  };
  import("tammikuu.xml");
  import("helmikuu.xml");
  book().receipts.removeLast();  // the second import undone
  choose(ids::kCommandSave);
  const CompanionContents contents = savedContents(path);
  ASSERT_EQ(contents.statements.size(), 1u);
  EXPECT_EQ(contents.statements[0].fileName, "tammikuu.xml");
  EXPECT_EQ(contents.statements[0].receipts,
            std::vector<std::int64_t>{contents.receipts.back().identity});
  EXPECT_EQ(kindsOf(contents.log),
            (std::vector<ChangeKind>{ChangeKind::Import, ChangeKind::ReceiptAdded}));
  EXPECT_TRUE(state.companion.imports.empty());
}

// The statement file and a row's document wait for the save that gives the imported receipts
// their identities; whatever happened to the receipts by then, each goes to those left.
TEST_F(BookCompanion, AnImportsDocumentsGoWithTheSaveToItsReceiptsAsTheyAreThen) {
  struct Case {
    const char* name;
    std::function<void(Book&)> before;  // what the user did between "Tuo" and the save
    std::vector<std::vector<std::string>> documents;  // of each receipt after the save
  };
  const std::vector<std::string> none;
  const std::vector<std::string> statement{"tiliote.xml"};
  const std::vector<std::string> both{"tiliote.xml", "lasku.pdf"};
  const Case cases[] = {
      {"as imported", [](Book&) {}, {none, none, statement, statement, statement, both}},
      // The receipt's text is no longer what the import made: its entry number still is.
      {"the invoice's receipt edited",
       [](Book& b) { b.receipts[6].text = std::string_view("Sähkölasku"); },
       {none, none, statement, statement, statement, both}},
      {"renumbered, the invoice's receipt first of the imported",
       [](Book& b) {
         std::swap(b.receipts[3], b.receipts[6]);
         for (int slot = 1; slot <= b.receiptCount(); ++slot) {
           b.receipts[slot].receiptNumber = static_cast<std::int16_t>(slot);
         }
       },
       {none, none, both, statement, statement, statement}},
      {"the invoice's receipt deleted",
       [](Book& b) { b.receipts.removeLast(); },
       {none, none, statement, statement, statement}},
      {"the import undone",
       [](Book& b) {
         for (int n = 0; n < 4; ++n) b.receipts.removeLast();
       },
       {none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = openedBook(std::string(c.name) + ".tvk");
    const ChangeStamp stamp{1767225600, "matti"};
    std::vector<Kirjaus> imported;
    // Receipt 1 again, imported anyway ("tuodaan silti") with its entry number (entry numbers
    // repeat once a receipt is deleted): the statement goes to the new one.
    Kirjaus& again = book().receipts.append(3);
    again = book().receipts[1];
    again.receiptNumber = 3;
    imported.push_back(again);
    // The same payment twice is two receipts, each with the statement.
    for (const char* text : {"Maksu C", "Maksu C", "Lasku"}) {
      imported.push_back(addReceipt(book(), {{1000, 700}, {3000, 0, 700}}, text));
    }
    ImportedStatement statement;
    statement.fileName = "tiliote.xml";
    statement.account = 1000;
    const auto bytes = [](const char* text) { return std::make_shared<const std::string>(text); };
    recordImport(state.companion, statement, imported, stamp,
                 {{"tiliote.xml", bytes("<Document/>"), {0, 1, 2, 3}},
                  {"lasku.pdf", bytes("%PDF-1.4 lasku"), {3}}});
    changed();
    c.before(book());
    const std::size_t told = messageTexts().size();
    choose(ids::kCommandSave);
    EXPECT_EQ(messageTexts().size(), told);

    std::vector<std::vector<std::string>> documents;
    for (int slot = 1; slot <= book().receiptCount(); ++slot) {
      std::vector<std::string>& names = documents.emplace_back();
      for (const DocumentRecord& record : documentsInWindow(state.companion, book(), slot)) {
        names.push_back(record.name);
      }
    }
    EXPECT_EQ(documents, c.documents);
    std::size_t linkedReceipts = 0;
    std::size_t attached = 0;
    for (const auto& names : c.documents) {
      linkedReceipts += names.empty() ? 0 : 1;
      attached += names.size();
    }
    const CompanionContents contents = savedContents(path);
    ASSERT_EQ(contents.statements.size(), linkedReceipts > 0 ? 1u : 0u);
    if (linkedReceipts > 0) {
      const std::vector<std::int64_t>& linked = contents.statements[0].receipts;
      EXPECT_EQ(std::set<std::int64_t>(linked.begin(), linked.end()).size(), linkedReceipts);
    }
    // The log has each link, in the session as on disk.
    const auto attachedLines = [](const std::vector<ChangeLogEntry>& log) {
      return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const auto& line) {
        return line.kind == ChangeKind::DocumentAttached && line.id != 0;
      }));
    };
    EXPECT_EQ(attachedLines(contents.log), attached);
    EXPECT_EQ(attachedLines(state.companion.contents.log), attached);
    // Nothing is stored for documents that went to no receipt.
    const std::string folder = documentFolderOf(path);
    EXPECT_EQ(std::filesystem::exists(folder), attached > 0);
    if (attached == linkedReceipts && attached > 0) {
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
    // A second save links nothing again.
    changed();
    choose(ids::kCommandSave);
    EXPECT_EQ(attachedLines(savedContents(path).log), attached);
  }
}

// A new receipt's inbox file waits for the save: nothing is stored or taken from the inbox
// before it, the receipt is followed command by command, and one gone by then takes nothing,
// not even when another receipt is entered with its entry number.
TEST_F(BookCompanion, AnInboxFileGoesWithTheSaveToItsNewReceiptAsItIsThen) {
  struct Case {
    const char* name;
    InboxTaking taking;
    std::vector<std::function<void(Book&)>> commands;  // between "OK" and the save
    int slotWithDocument;                              // after the save; 0 for none
    bool fileStays;
  };
  const auto edited = [](Book& b) { b.receipts[3].text = std::string_view("Kahvit, korjattu"); };
  const auto movedFirst = [](Book& b) {
    std::swap(b.receipts[1], b.receipts[3]);
    for (int slot = 1; slot <= b.receiptCount(); ++slot) {
      b.receipts[slot].receiptNumber = static_cast<std::int16_t>(slot);
    }
  };
  const auto deleted = [](Book& b) { b.receipts.removeLast(); };
  const auto another = [](Book& b) { addReceipt(b, {{1000, 900}, {3000, 0, 900}}, "Muu"); };
  const Case cases[] = {
      {"as entered, moved", InboxTaking::Move, {}, 3, false},
      {"as entered, copied", InboxTaking::Copy, {}, 3, true},
      {"edited, then renumbered first", InboxTaking::Move, {edited, movedFirst}, 1, false},
      {"undone, then another entered in its place", InboxTaking::Move, {deleted, another}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = openedBook(std::string(c.name) + ".tvk");
    const std::string inboxFile =
        folder.write(std::string(c.name) + "-kuitti.jpg", "\xFF\xD8 kuva");
    const Kirjaus& entered = addReceipt(book(), {{3000, 1200}, {1000, 0, 1200}}, "Kahvit");
    pendInboxDocument(state.companion, entered, inboxFile, "\xFF\xD8 kuva", c.taking);
    changed();
    for (const auto& command : c.commands) {
      command(book());
      followPendingReceipts(state.companion, book());
    }
    // Closing now would lose nothing: no file stored, none taken from the inbox.
    EXPECT_FALSE(std::filesystem::exists(documentFolderOf(path)));
    EXPECT_TRUE(std::filesystem::exists(inboxFile));

    choose(ids::kCommandSave);
    EXPECT_FALSE(book().modified);
    for (int slot = 1; slot <= book().receiptCount(); ++slot) {
      SCOPED_TRACE(slot);
      const std::vector<DocumentRecord> documents =
          documentsInWindow(state.companion, book(), slot);
      EXPECT_EQ(documents.size(), slot == c.slotWithDocument ? 1u : 0u);
      if (!documents.empty()) {
        EXPECT_EQ(documents[0].name, std::string(c.name) + "-kuitti.jpg");
      }
    }
    EXPECT_EQ(std::filesystem::exists(documentFolderOf(path)), c.slotWithDocument != 0);
    EXPECT_EQ(std::filesystem::exists(inboxFile), c.fileStays);
    EXPECT_TRUE(state.companion.inboxDocuments.empty());
  }
}

// A folder that cannot be made leaves the documents out, says so, and saves the rest.
TEST_F(BookCompanion, AnImportsDocumentThatCannotBeStoredIsToldAndTheSaveGoesOn) {
  const std::string path = openedBook();
  folder.write("kassa.tositteet", "ei kansio");
  Kirjaus receipt = addReceipt(book(), {{1000, 700}, {3000, 0, 700}}, "Maksu C");
  ImportedStatement statement;
  statement.fileName = "tiliote.xml";
  recordImport(state.companion, statement, {receipt}, {1767225600, "matti"},
               {{"tiliote.xml", std::make_shared<const std::string>("<Document/>"), {0}}});
  changed();
  choose(ids::kCommandSave);
  EXPECT_EQ(lastMessage().text,
            "Tositetta ei liitetty tuotuihin kuitteihin: tiliote.xml.\nTositekansiota ei voi "
            "tehdä."_w);
  EXPECT_FALSE(book().modified);
  const CompanionContents contents = savedContents(path);
  EXPECT_EQ(contents.statements.size(), 1u);
  EXPECT_EQ(contents.receipts.size(), 3u);
  EXPECT_TRUE(documentsInWindow(state.companion, book(), 3).empty());
}

}  // namespace
}  // namespace tilivakka
