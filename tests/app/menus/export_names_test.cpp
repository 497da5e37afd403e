/*
 * Checks how the program names the files it writes and which folder it offers for them. Each test
 * runs a table of cases: it builds a small book, book information or program state, calls one
 * naming function and compares the whole string. The rules build on each other: a report takes its
 * name from the book's file, or from the cleaned association name while the book is untitled, and
 * that name is then joined to a folder.
 */
#include "app/menus/export_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file/path_names.h"
#include "model/windows1252.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

// Letters are lowered, ä, ö and å lose their marks, and a run of other characters becomes one
// hyphen, with none at either end: "Kerho  -  ry" gives "kerho-ry". A text that leaves nothing
// gives "kirjanpito". Other accented letters are not folded, so "Café Ümlaut" loses its é and Ü.
TEST(ExportNames, FileSafeNames) {
  struct Case {
    const char* text;  // UTF-8, as the association's name is typed
    const char* name;
  } cases[] = {
      {"", "kirjanpito"},
      {"   ", "kirjanpito"},
      {"!!! ... ???", "kirjanpito"},
      {"Malliyhdistys", "malliyhdistys"},
      {"Kylän Kyläyhdistys ry", "kylan-kylayhdistys-ry"},
      {"ÄÖÅ äöå", "aoa-aoa"},
      {"  Kerho ry.  ", "kerho-ry"},
      {"Kerho  -  ry", "kerho-ry"},
      {"Tilit/2026:Kassa", "tilit-2026-kassa"},
      {"Café Ümlaut", "caf-mlaut"},
      {"Åland Öy", "aland-oy"},
      {"Seura 1918", "seura-1918"},
  };
  for (const Case& c : cases) {
    // The dereference presumes that the text converts, so a new case must stay within
    // Windows-1252.
    EXPECT_EQ(fileSafeName(*utf8ToWindows1252(c.text)), c.name) << c.text;
  }
}

// A titled book gives the last part of its path without .tvk, in lower or upper case, and its
// association is ignored. A name that is only ".tvk" stays whole, as cutting it would leave
// nothing before the hyphen.
TEST(ExportNames, ReportFilesAreNamedAfterTheBookOrItsAssociation) {
  struct Case {
    const char* name;
    bool untitled;
    const char* path;
    const char* association;  // UTF-8
    const char* report;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"the book's file", false, "/srv/malliyhdistys.tvk", "Jotain muuta", "paakirja", "pdf",
       "malliyhdistys-paakirja.pdf"},
      {"upper-case suffix", false, "/srv/KASSA.TVK", "", "tase", "csv", "KASSA-tase.csv"},
      {"another suffix stays", false, "/srv/kassa.2026", "", "kaikki", "pdf",
       "kassa.2026-kaikki.pdf"},
      {"no suffix", false, "kassa", "", "kuitit", "csv", "kassa-kuitit.csv"},
      {"a name that is only the suffix", false, "/srv/.tvk", "", "tase", "pdf", ".tvk-tase.pdf"},
      {"a new book", true, "", "Kylän Kyläyhdistys ry", "tuloslaskelma", "pdf",
       "kylan-kylayhdistys-ry-tuloslaskelma.pdf"},
      {"a new book without a name", true, "", "", "alkutase", "csv", "kirjanpito-alkutase.csv"},
  };
  for (const Case& c : cases) {
    Book book;
    clearBook(book);
    book.untitled = c.untitled;
    book.filePath = c.path;
    book.info.associationName = *utf8ToWindows1252(c.association);
    EXPECT_EQ(exportFileName(book, c.report, c.suffix), c.expected) << c.name;
  }
}

// 1.7.2026 to 30.6.2027 gives both years, 1.1.2026 to 31.12.2026 just one. "010726" is read as a
// date too. A date that cannot be read is left out with its hyphen, so "alkaen" leaves the 2026 of
// the end.
TEST(ExportNames, ANewBookIsNamedAfterItsAssociationAndTheYearsOfItsPeriod) {
  struct Case {
    const char* association;  // UTF-8
    const char* start;
    const char* end;
    BookFileContent content;
    const char* expected;
  } cases[] = {
      {"Kylän Kyläyhdistys ry", "1.1.2026", "31.12.2026", BookFileContent::WholeBook,
       "kylan-kylayhdistys-ry-2026.tvk"},
      {"Kerho", "1.7.2026", "30.6.2027", BookFileContent::WholeBook, "kerho-2026-2027.tvk"},
      {"Kerho", "010726", "300627", BookFileContent::WholeBook, "kerho-2026-2027.tvk"},
      {"Kerho", "alkaen", "31.12.2026", BookFileContent::WholeBook, "kerho-2026.tvk"},
      {"Kerho", "", "", BookFileContent::WholeBook, "kerho.tvk"},
      {"", "1.1.2026", "31.12.2026", BookFileContent::WholeBook, "kirjanpito-2026.tvk"},
      {"Kerho", "1.1.2026", "31.12.2026", BookFileContent::ChartOfAccounts,
       "kerho-2026-tilikartta.tvk"},
  };
  for (const Case& c : cases) {
    BookInfo info;
    info.associationName = *utf8ToWindows1252(c.association);
    info.periodStart = c.start;
    info.periodEnd = c.end;
    EXPECT_EQ(newBookFileName(info, c.content), c.expected) << c.association << " " << c.start;
  }
}

TEST(ExportNames, TheSaveDialogOpensInTheLastExportFolderElseTheBooksFolder) {
  TemporaryFolder folder;
  const std::string books = folder.file("kirjat");
  const std::string reports = folder.file("raportit");
  std::filesystem::create_directories(books);
  std::filesystem::create_directories(reports);
  ProgramState titled;
  titled.book.untitled = false;
  titled.book.filePath = books + "/kassa.tvk";
  ProgramState untitled;
  // This folder is not created, yet a new book's case expects it back: it is not checked for
  // existence as the last export folder is.
  untitled.lastBookFolder = books + "/vanhat";
  struct Case {
    const char* name;
    // A reference, so both states are declared before the table and must outlive it.
    const ProgramState& state;
    std::string last;
    std::string folder;
  } cases[] = {
      {"the book's folder", titled, "", books},
      {"the last export folder", titled, reports, reports},
      {"a last folder gone since", titled, folder.file("poistettu"), books},
      {"a last folder that is a file", titled, folder.write("tiedosto", "x"), books},
      {"a new book: where the file dialogs start", untitled, "", books + "/vanhat"},
      {"a new book, the last export folder", untitled, reports, reports},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exportFolder(c.state, c.last), c.folder) << c.name;
  }
  EXPECT_EQ(printToFilePath(titled, "paakirja"), books + kFolderSeparator + "kassa-paakirja.pdf");
  // The root already ends in its separator, so none is added.
  EXPECT_EQ(pathInFolder("/", "a.pdf"), "/a.pdf");
}

// What the dialogs and messages show: the system's own separator, never a second one.
TEST(ExportNames, AFileInAFolderIsJoinedByTheSystemsSeparator) {
  // On Windows a slash and a backslash both end a folder; elsewhere the slash alone does.
  const struct {
    std::string folder;
    std::string path;
  } cases[] = {
#ifdef _WIN32
      {"C:\\Users\\x", "C:\\Users\\x\\a.pdf"},
      {"C:\\", "C:\\a.pdf"},
      {"C:/Users/x/", "C:/Users/x/a.pdf"},
      {"\\\\palvelin\\kirjat", "\\\\palvelin\\kirjat\\a.pdf"},
#else
      {"/home/x", "/home/x/a.pdf"},
      {"/home/x/", "/home/x/a.pdf"},
      {"/home/x\\", "/home/x\\/a.pdf"},  // a backslash is a letter of the name here
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(pathInFolder(c.folder, "a.pdf"), c.path) << c.folder;
}

}  // namespace
}  // namespace tilivakka
