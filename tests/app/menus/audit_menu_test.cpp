/*
 * Drives the audit commands of the menu: writing the audit pack, opening a book for review, noting
 * checked receipts and drafting the report. The tests save a book, script the messages, file
 * dialogs and dialog boxes in the order the command reaches them, and then look at the files in
 * the temporary folder. The pack wants a book that matches its saved file, while notes and the
 * report draft want one opened for review, so the order of commands matters. Throughout the review
 * the book's own file must keep its bytes.
 */
#include "app/menus/audit_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/commands/audit_pack_zip.h"
#include "companion/companion_store.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "resources/resource_ids.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/pdf_words.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::TemporaryFolder;

constexpr const char* kSaveFirst =
    "Talleta kirjanpito ensin: tarkastusaineisto tehdään talletetusta tiedostosta.";

class AuditMenu : public testing::ShellTest {
 protected:
  // The procedure is given its pack writer from outside, so this has to happen before a test
  // chooses the pack command.
  AuditMenu() { procedure.useAuditPackWriter(&runAuditPackWithZip); }

  // A book of 2026 with one receipt, saved as kerho.tvk and open in the window.
  void savedBook() {
    book().info.associationName = "Kerho ry";
    book().info.periodStart = "1.1.2026";
    book().info.periodEnd = "31.12.2026";
    testing::addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
    testing::addAccount(book(), 2000, AccountType::Capital, "Oma", 0, 100);
    testing::addAccount(book(), 2900, AccountType::Result, "Tulos");
    testing::addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
    testing::addReceipt(book(), {{1000, 2500}, {3000, 0, 2500}}, "Jäsenmaksu",
                        packDate(15, 3, 2026));
    // The file is written first and the path and flags are set after it, so the book in the window
    // and the one on disk agree. The pack command refuses a book for which they do not.
    ASSERT_TRUE(writeBookFile(book(), bookPath, BookFileContent::WholeBook));
    book().filePath = bookPath;
    book().fileTitle = "kerho.tvk";
    book().untitled = false;
    book().modified = false;
  }

  std::string bookPath = folder.file("kerho.tvk");
  // Only a name at first. A test that needs the folder to be there beforehand creates it itself.
  std::string pack = folder.file("tarkastus");
};

TEST_F(AuditMenu, ThePackOfTheSavedBookIsWrittenIntoTheChosenFolder) {
  savedBook();
  const std::string previous = folder.file("edellinen.tvk");
  // The previous book may be a copy of the same one, as the test looks at the dialogs and the
  // files written and not at last year's figures.
  ASSERT_TRUE(writeBookFile(book(), previous, BookFileContent::WholeBook));
  // Messages and file dialogs take their answers from separate lists. This Yes, to the question
  // about a previous book, leads to the open dialog; the folder dialog comes after it.
  ui.script.answer(MessageAnswer::Yes);
  ui.script.answer(MessageAnswer::No);  // no zip
  platform.answerFileDialog(previous);
  platform.answerFileDialog(pack);
  choose(ids::kCommandAuditPack);
  ASSERT_EQ(platform.fileDialogsShown().size(), 2u);
  EXPECT_TRUE(platform.fileDialogsShown()[0].starts_with("open "));
  EXPECT_TRUE(platform.fileDialogsShown()[1].starts_with("folder "));
  EXPECT_EQ(lastMessage().text, "Tarkastusaineisto on kirjoitettu kansioon " + pack + ".");
  EXPECT_EQ(lastMessage().caption, "Tarkastusaineisto");
  EXPECT_EQ(testing::TemporaryFolder::read(pack + "/kerho.tvk"),
            testing::TemporaryFolder::read(bookPath));
  for (const char* file : {"SHA256SUMS", "tarkastus.csv", "tarkastus.pdf", "kerho-tasekirja.pdf"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(pack + "/" + file)) << file;
  }
  EXPECT_EQ(ui.script.cursorChanges().back(), platform::CursorShape::Arrow);
}

// Counts what the open views are told.
class CountingViews final : public BookViews {
 public:
  void show(BookView) override {}
  void showAccountPostings(int) override {}
  void bookChanged() override { ++changes; }
  int changes = 0;
};

int auditPackLines(const std::vector<ChangeLogEntry>& log) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [](const ChangeLogEntry& entry) {
    return entry.kind == ChangeKind::AuditPack;
  }));
}

TEST_F(AuditMenu, TheHistoryShowsThePacksLineAtOnceAndALaterSaveKeepsItOnce) {
  savedBook();
  choose(ids::kCommandSave);  // the companion is made beside the book
  ASSERT_TRUE(std::filesystem::exists(companionPathOf(bookPath)));
  CountingViews views;
  // The state keeps a pointer to a local object, so it is cleared again further down, before the
  // book is opened anew and before the object ends.
  state.views = &views;
  ui.script.answer(MessageAnswer::No);
  ui.script.answer(MessageAnswer::No);
  platform.answerFileDialog(pack);
  choose(ids::kCommandAuditPack);
  ASSERT_EQ(lastMessage().text, "Tarkastusaineisto on kirjoitettu kansioon " + pack + ".");
  EXPECT_EQ(auditPackLines(procedure.changeLog()), 1);
  EXPECT_EQ(procedure.changeLog().back().subject, "Tarkastusaineisto");
  EXPECT_GE(views.changes, 1);

  // A save after it adds the book's change, not the pack's line a second time.
  testing::addReceipt(book(), {{1000, 100}, {3000, 0, 100}}, "Toinen", packDate(16, 3, 2026));
  // The receipt was put straight into the book, so the flag is raised by hand for the book to
  // count as changed.
  book().modified = true;
  choose(ids::kCommandSave);
  state.views = nullptr;
  Shell shell = procedure.shell();
  // The book is opened anew so that the lines counted are those read back from disk and not those
  // the window held.
  ASSERT_TRUE(openBookFile(shell, bookPath));
  EXPECT_EQ(auditPackLines(procedure.changeLog()), 1);
}

TEST_F(AuditMenu, AZipOfThePackGoesBesideItWhenAskedForAndAnOldOneOnlyWhenReplaced) {
  savedBook();
  ui.script.answer(MessageAnswer::No);
  ui.script.answer(MessageAnswer::Yes);
  platform.answerFileDialog(pack);
  choose(ids::kCommandAuditPack);
  const std::vector<std::string> texts = messageTexts();
  ASSERT_GE(texts.size(), 2u);
  // The last message is the report of the finished pack, so the question about the zip is the one
  // before it.
  EXPECT_EQ(texts[texts.size() - 2],
            "Tehdäänkö tarkastusaineistosta myös zip-tiedosto tarkastus.zip?");
  EXPECT_EQ(lastMessage().text, "Tarkastusaineisto on kirjoitettu kansioon " + pack +
                                    " ja tiedostoon " + pack + ".zip.");
  EXPECT_TRUE(TemporaryFolder::read(pack + ".zip").starts_with("PK\x03\x04"));

  // An old zip stays when the user does not want it replaced, and no pack is written.
  const std::string again = folder.file("toinen");
  folder.write("toinen.zip", "vanha");
  // No previous book, yes to a zip, and no to replacing the zip that is already there.
  ui.script.answer(MessageAnswer::No);
  ui.script.answer(MessageAnswer::Yes);
  ui.script.answer(MessageAnswer::No);
  platform.answerFileDialog(again);
  choose(ids::kCommandAuditPack);
  EXPECT_EQ(lastMessage().text, "Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?");
  EXPECT_EQ(TemporaryFolder::read(again + ".zip"), "vanha");
  // The question about replacing comes before anything is written, so after a No not even the
  // pack's folder exists.
  EXPECT_FALSE(std::filesystem::exists(again));
}

TEST_F(AuditMenu, ABookNotAsSavedIsToldToBeSavedFirst) {
  savedBook();
  // The first round has a file but unsaved changes, the second has no changes but no file either.
  // Each reason must be enough alone.
  for (const bool untitled : {false, true}) {
    book().untitled = untitled;
    book().modified = !untitled;
    choose(ids::kCommandAuditPack);
    EXPECT_EQ(messageTexts().back(), kSaveFirst) << untitled;
    EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Stop);
  }
  EXPECT_TRUE(platform.fileDialogsShown().empty());
  EXPECT_FALSE(std::filesystem::exists(pack));
}

TEST_F(AuditMenu, AFolderWithFilesIsRefusedAndACancelWritesNothing) {
  savedBook();
  std::filesystem::create_directory(pack);
  folder.write("tarkastus/vanha.txt", "vanha");
  ui.script.answer(MessageAnswer::No);
  // The zip is asked for on purpose: the refused folder must keep it from being written as well.
  ui.script.answer(MessageAnswer::Yes);
  platform.answerFileDialog(pack);
  choose(ids::kCommandAuditPack);
  EXPECT_EQ(messageTexts().back(), "Tarkastusaineiston kansion on oltava uusi tai tyhjä.");
  // The one entry is the old file, so nothing of a pack was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pack), {}), 1);
  EXPECT_FALSE(std::filesystem::exists(pack + ".zip"));

  const std::size_t shown = messageTexts().size();
  ui.script.answer(MessageAnswer::No);
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandAuditPack);
  // The question about the previous book comes before the folder dialog and the one about the zip
  // after it. A cancelled folder dialog therefore adds exactly one message.
  EXPECT_EQ(messageTexts().size(), shown + 1) << "the question only";
}

TEST_F(AuditMenu, AChosenBookOpensForTheAuditorAndRefusesChanges) {
  savedBook();
  const std::string bytes = testing::TemporaryFolder::read(bookPath);
  Shell shell = procedure.shell();
  // The window starts from a new, untitled book, so a failed opening can be told from a successful
  // one by the flags.
  newBook(shell);
  // A book that cannot be read leaves the window as it was, open for changes.
  platform.answerFileDialog(folder.file("puuttuu.tvk"));
  choose(ids::kCommandOpenForReview);
  EXPECT_FALSE(state.review);
  EXPECT_TRUE(book().untitled);

  platform.answerFileDialog(bookPath);
  choose(ids::kCommandOpenForReview);
  EXPECT_TRUE(state.review);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  kerho.tvk  (Tarkastus)");
  EXPECT_EQ(book().receiptCount(), 1);
  // A change, a save and a pack are tried, since the pack too is refused while the book is under
  // review.
  for (const int command : {ids::kCommandNewReceipt, ids::kCommandSave, ids::kCommandAuditPack}) {
    choose(command);
    EXPECT_EQ(lastMessage().text, "Kirjanpito on avattu tarkastettavaksi.") << command;
  }
  EXPECT_EQ(testing::TemporaryFolder::read(bookPath), bytes);
}

TEST_F(AuditMenu, TheAuditorsNotesAreKeptInAFileOfTheirOwn) {
  savedBook();
  const std::string bytes = testing::TemporaryFolder::read(bookPath);
  const std::string notesPath = folder.file("kerho.tarkastus");
  choose(ids::kCommandAuditNote);
  EXPECT_EQ(messageTexts().back(),
            "Tarkastusmerkinnät tehdään tarkastettavaksi avatussa kirjanpidossa.");
  platform.answerFileDialog(bookPath);
  choose(ids::kCommandOpenForReview);

  // Dialogs are scripted in the order they open, the picker before the note. Each choosing of a
  // receipt needs its own script, so this is called once for each round.
  const auto pickTheReceipt = [&] {
    platform.expectDialog(ids::kPickerDialog, [](DialogDriver& d) {
      d.chooseLine(ids::kPickerList, 0);
      d.click(ids::kPickerOk);
    });
  };
  pickTheReceipt();
  platform.expectDialog(ids::kAuditNoteDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kAuditNoteReceipt), "Kuitti 1 15.03.2026 Jäsenmaksu");
    EXPECT_EQ(d.selectedLine(ids::kAuditNoteChecked), 0);
    d.chooseLine(ids::kAuditNoteChecked, 1);
    d.type(ids::kAuditNoteComment, "Lasku nähty");
    d.click(ids::kAuditNoteOk);
  });
  choose(ids::kCommandAuditNote);
  // After the heading line comes one line for the receipt with four fields parted by tabs: its
  // number, date, state and comment.
  EXPECT_EQ(testing::TemporaryFolder::read(notesPath),
            testing::ansi("Tilivakka-tarkastus 1\n1\t15.03.2026\tTarkastettu\tLasku nähty\n"))
      << "Windows-1252, as the book";

  // The next time shows the note; Peruuta leaves it.
  pickTheReceipt();
  platform.expectDialog(ids::kAuditNoteDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.selectedLine(ids::kAuditNoteChecked), 1);
    EXPECT_EQ(d.fieldText(ids::kAuditNoteComment), "Lasku nähty");
    d.click(ids::kAuditNoteCancel);
  });
  choose(ids::kCommandAuditNote);
  EXPECT_EQ(testing::TemporaryFolder::read(bookPath), bytes);
  // Saving a book makes a companion beside it; opening it for review and writing notes must not.
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(bookPath)));

  // A file that is not the notes is told and left as it is.
  folder.write("kerho.tarkastus", "muistiinpanoja");
  // No dialog is scripted because the command stops before the picker. The notes are read from
  // disk for each command, so a file changed during the review is noticed.
  choose(ids::kCommandAuditNote);
  EXPECT_EQ(messageTexts().back(), "Tarkastusmerkintöjen tiedosto ei ole luettavissa: rivi 1.");
  EXPECT_EQ(testing::TemporaryFolder::read(notesPath), "muistiinpanoja");
}

TEST_F(AuditMenu, TheReportDraftIsWrittenAsTextWithTheNotesAndTheFindings) {
  savedBook();
  // A receipt of the year before: a finding, which the auditor comments on.
  testing::addReceipt(book(), {{1000, 100}, {3000, 0, 100}}, "Edellisen vuoden lasku",
                      packDate(20, 12, 2025));
  // Review reads the book from disk, and the file written by savedBook() does not have the second
  // receipt yet.
  ASSERT_TRUE(writeBookFile(book(), bookPath, BookFileContent::WholeBook));
  const std::string draftPath = folder.file("kertomus.txt");
  choose(ids::kCommandAuditReportDraft);
  EXPECT_EQ(messageTexts().back(),
            "Toiminnantarkastuskertomus tehdään tarkastettavaksi avatusta kirjanpidosta.");
  platform.answerFileDialog(bookPath);
  choose(ids::kCommandOpenForReview);
  // A comment as long as one can be, one of its words wider than the page.
  const std::string comment = "Lasku nähty, " + std::string(120, 'x') + " ja vielä loppu";
  // The second receipt has a comment but "-" for its state, so it is not counted as checked: 1 of
  // 2 in the text below.
  folder.write("kerho.tarkastus",
               utf8ToWindows1252Lossy("Tilivakka-tarkastus 1\n1\t15.03.2026\tTarkastettu\t\n"
                                      "2\t20.12.2025\t-\t" +
                                      comment + "\n"));

  // The book's own file is never replaced by the draft.
  platform.answerFileDialog(bookPath);
  choose(ids::kCommandAuditReportDraft);
  EXPECT_EQ(messageTexts().back(), "Kirjanpitoa ei voi korvata kertomuksella.");
  platform.answerFileDialog(draftPath);
  choose(ids::kCommandAuditReportDraft);
  // Only the text file is asked for. The PDF goes beside it under the same name, with .pdf in
  // place of .txt.
  const std::string pdfPath = folder.file("kertomus.pdf");
  EXPECT_EQ(messageTexts().back(),
            "Toiminnantarkastuskertomuksen luonnos on kirjoitettu tiedostoihin " + draftPath +
                " ja " + pdfPath + ".");
  const std::string text = testing::TemporaryFolder::read(draftPath);
  EXPECT_TRUE(text.starts_with("TOIMINNANTARKASTUSKERTOMUS\n\nKerho ry\n")) << text;
  EXPECT_NE(text.find("tositteita tarkastettu 1 kpl / kuitteja 2 kpl"), std::string::npos);
  EXPECT_NE(text.find("  Kommentti: " + comment), std::string::npos) << text;
  EXPECT_NE(text.find("Nimi, toiminnantarkastaja"), std::string::npos);

  // The same draft on paper: every word on the page and none of the comment lost.
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  const std::optional<testing::PdfText> paper = testing::readPdfText(pdfPath);
  ASSERT_TRUE(paper.has_value());
  EXPECT_EQ(paper->find("TOIMINNANTARKASTUSKERTOMUS").size(), 1u);
  EXPECT_EQ(paper->find("toiminnantarkastaja").size(), 1u);
  std::string shown;
  for (const testing::PdfWord& word : paper->words) {
    // Pages are numbered from 1 and the list of them from 0. A word reaching past the width of its
    // page would be cut off on paper.
    EXPECT_LE(word.xMax, paper->pages.at(static_cast<std::size_t>(word.page - 1)).width)
        << word.text;
    // A word wider than the page is broken over lines and comes back in pieces. Joined without
    // spaces the 120 letters stand in a row again, and "Lasku nähty," reads "Laskunähty,".
    shown += word.text;
  }
  EXPECT_NE(shown.find("Laskunähty," + std::string(120, 'x')), std::string::npos) << shown;
  EXPECT_NE(shown.find("javieläloppu"), std::string::npos) << shown;
  // A date of making in the PDF would let two files of the same draft differ.
  EXPECT_EQ(TemporaryFolder::read(pdfPath).find("/CreationDate"), std::string::npos);

  // A file of either name is replaced only when the user says so.
  ui.script.answer(MessageAnswer::No);
  platform.answerFileDialog(draftPath);
  choose(ids::kCommandAuditReportDraft);
  EXPECT_EQ(lastMessage().caption, "kertomus.txt");
}

}  // namespace
}  // namespace tilivakka
