#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bankimport/import_windows.h"
#include "budget/budget_windows.h"
#include "members/member_windows.h"
#include "model/book.h"
#include "platform/platform.h"
#include "session/book_views.h"

namespace tilivakka {

struct StartupOptions {
  std::string bookPath;          // a book to open at once; empty for a new book
  std::string settingsPath;      // KOLMU.INI
  std::string programDirectory;  // where the file dialogs may start
  /// Where the recovery copy and the backups live; empty for neither.
  std::string stateFolder;
  /// Where the first save of a new book starts; empty for where the file dialogs start.
  std::string documentsFolder = {};
  /// The book is opened for the auditor: read-only, with no recovery copy offered or kept.
  bool review = false;
  /// Makes the windows that show the book beside the main window, once it exists; none leaves
  /// the views' commands doing nothing.
  std::function<std::unique_ptr<BookViews>(const Book& book, BookViewRequests& requests,
                                           platform::MainWindow& mainWindow)>
      makeViews = {};
  /// Makes the windows of "Tuo tiliote...", once the main window exists; none leaves the
  /// command doing nothing.
  std::function<std::unique_ptr<StatementImportWindows>(platform::MainWindow& mainWindow)>
      makeImportWindows = {};
  /// Makes the windows of "Jäsenmaksut...", once the main window exists; none leaves the
  /// command doing nothing.
  std::function<std::unique_ptr<members::MemberWindows>(platform::MainWindow& mainWindow)>
      makeMemberWindows = {};
  /// Makes the table of "Talousarvio...", once the main window exists; none leaves the command
  /// doing nothing.
  std::function<std::unique_ptr<budget::BudgetWindows>(platform::MainWindow& mainWindow)>
      makeBudgetWindows = {};
  /// Starts hearing the program's later starts once the window has started: each one's book
  /// (an absolute path; empty for none) goes to the function given. None hears none.
  std::function<void(std::function<void(const std::string& bookPath)> startedAgain)>
      hearSecondStarts = {};
};

/// Runs the program's window on a platform: reads the window position, creates the window,
/// starts with a new book (or opens the given one) and runs until the window closes. Gives
/// the exit code. When an earlier run left unsaved changes, the user is asked first whether to
/// bring them back; a recovered book takes the given one's place.
int runWindowProgram(platform::Platform& platform, const StartupOptions& options);

/// The user's documents folder, where a new book's first save starts (file/user_folders.h).
std::string defaultDocumentsFolder();

/// The folder of the running program's own file.
std::string programDirectoryOfThisProcess();

/// Where the PDF device's module may be, first found first: beside the program, as in the build
/// tree, and where the installation puts it from the program's bin folder.
std::vector<std::string> pdfModulePaths();
/// The same places for the zip module.
std::vector<std::string> zipModulePaths();

}  // namespace tilivakka
