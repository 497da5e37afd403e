#pragma once

// The names and folders that the Save dialogs of "Vie" and the Print dialog's print-to-file
// choice propose for a report's file.

#include <string>
#include <string_view>

#include "file/book_file.h"
#include "file/path_names.h"
#include "model/book.h"
#include "session/shell.h"

namespace tilivakka {

/// A file name made of a text (Windows-1252): lower case, "ä" and "å" as "a", "ö" as "o", every
/// character but a-z and 0-9 as "-", a run of them as one, none at either end; "kirjanpito"
/// when nothing is left. fileSafeName("Kylän Kyläyhdistys ry") is "kylan-kylayhdistys-ry".
std::string fileSafeName(std::string_view windows1252);

/// The first part of a report file's name: the book's file name without ".tvk", or for a new
/// book its association's name made file-safe. Bytes of the system's paths.
std::string exportBaseName(const Book& book);

/// A report file's name: exportFileName(book, "paakirja", "pdf") is
/// "malliyhdistys-paakirja.pdf" for the book malliyhdistys.tvk.
std::string exportFileName(const Book& book, std::string_view report, std::string_view suffix);

/// The name proposed for a new book's file: its association's name made file-safe and the
/// years of its period, "kylayhdistys-2026.tvk" (a period over two years gives
/// "kylayhdistys-2026-2027.tvk", texts that are no dates no year); the chart of accounts alone
/// is "kylayhdistys-2026-tilikartta.tvk".
std::string newBookFileName(const BookInfo& info, BookFileContent content);

/// The folder of the book's file, or for a new book where the file dialogs start
/// (fileDialogFolder).
std::string bookFolder(const ProgramState& state);

/// Where a report file's Save dialog opens: the last folder a report file went to while it
/// still is a folder (empty for none yet), else bookFolder.
std::string exportFolder(const ProgramState& state, const std::string& lastExportFolder);

/// The file the Print dialog of a report's print command proposes for print-to-file:
/// "<book>-<report>.pdf" in bookFolder.
std::string printToFilePath(const ProgramState& state, std::string_view report);

}  // namespace tilivakka
