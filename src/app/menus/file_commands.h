#pragma once

#include <string>

#include "file/book_file.h"
#include "session/shell.h"

namespace tilivakka {

/// The main window's title: "Tilivakka-ohjelma  -  " and the book's file name ("UUSI" for a
/// new book), Windows-1252; "  (Tarkastus)" after it when the book is open for the auditor.
std::string windowTitle(const Book& book, bool review = false);

/// Clears the book and names it new.
void newBook(Shell& shell);

/// True when the book may be dropped: nothing is unsaved, or the user says so.
bool confirmDiscard(Shell& shell);

/// confirmDiscard for a book that a later start of the program asks to open at path: the
/// question names that file, and Peruuta, which keeps the work, is what Enter chooses, since the
/// user may have been typing into the window when it came.
bool confirmOpenOfSecondStart(Shell& shell, const std::string& path);

/// "Hae levyltä": the user chooses a book file and it is read. The book is replaced only once
/// the chosen file is read; a cancelled dialog or a file that cannot be read leaves it as it
/// was, unsaved changes and their recovery copy with it.
void openBook(Shell& shell);

/// Reads the book file at path as if the Open dialog had chosen it; false when it could not be
/// read, the book left as it was.
bool openBookFile(Shell& shell, const std::string& path);

/// Tells the user, once a run for each folder, when the recovery copy or a backup could not be
/// written there, or when others may read that folder. Called after a save.
void tellSafeguardProblems(Shell& shell);

/// "Talleta": writes the book to its file; a new book asks for a name first.
void saveBook(Shell& shell);

/// "Talleta nimellä..." (the whole book) and "Talleta tilikartta" (the chart only). A chart
/// saved from a book that holds receipts is a copy: the book keeps its own file and its
/// unsaved mark, since the receipts are not in that file; the dialog proposes
/// "NAME-tilikartta.tvk" beside the book, and the book's own file is refused.
/// Every save that replaces a file keeps the replaced version in the backup folder first.
void saveBookAs(Shell& shell, BookFileContent content);

/// At start-up, when an earlier run ended with unsaved changes: asks whether to bring them
/// back, and on Yes makes the recovered book the book, unsaved, with its own file name. No
/// drops the copy. True when the book was recovered.
bool offerRecoveredBook(Shell& shell);

/// Where the file dialogs start: the folder of the last book file, else the program's folder
/// when the user may write there, else the home folder.
std::string fileDialogFolder(const ProgramState& state);

}  // namespace tilivakka
