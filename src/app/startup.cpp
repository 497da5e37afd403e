/*
 * Builds the program's state and main window, attaches the optional windows, chooses the first
 * book and runs the message loop. The state, the procedure and the windows are locals of
 * runWindowProgram, joined by plain pointers and references, so their order of making and letting
 * go matters. Small helpers at the end give the folders and module paths that the caller needs.
 */
#include "app/startup.h"

#include "app/commands/audit_pack_command.h"
#include "app/commands/audit_pack_zip.h"
#include "app/menus/file_commands.h"
#include "app/menus/main_window_procedure.h"
#include "file/user_folders.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "platform/loadable_module.h"
#include "resources/icon.h"
#include "resources/resources.h"
#include "session/recovery_file.h"

namespace tilivakka {

namespace {

constexpr platform::Rgb kBackground{255, 251, 240};

}  // namespace

// Locals go in reverse order, so the views, which were given the state's book and the procedure,
// are destroyed before either of them.
int runWindowProgram(platform::Platform& platform, const StartupOptions& options) {
  ProgramState state;
  state.programDirectory = options.programDirectory;
  state.documentsFolder = options.documentsFolder;
  state.review = options.review;
  RecoveryFile recovery(options.stateFolder);
  // Without a state folder, or in review, the recovery pointer and the backup folder keep their
  // initial values, although the RecoveryFile object itself is made.
  if (!options.stateFolder.empty() && !options.review) {
    state.recovery = &recovery;
    state.backupFolder = options.stateFolder + "/varmuuskopiot";
  }
  const SettingsFile settings(options.settingsPath);
  state.windowX = settings.readInt("Tilivakka", "X", 75);
  state.windowY = settings.readInt("Tilivakka", "Y", 75);

  MainWindowProcedure procedure(state, platform, settings,
                                summaryFont(platform.screenLogicalPixelsY()));
  const std::string title(resources::string(resources::kStringWindowTitle));
  platform::MainWindow& window = platform.createMainWindow(
      {title, state.windowX, state.windowY, 630, 350, kBackground, resources::mainMenu(),
       &resources::programIcon(), resources::helpPages(), resources::mainWindowKeys()},
      procedure);
  // The procedure has to exist before the window that takes it, so it learns of its window only
  // here.
  procedure.attach(window);
  procedure.useAuditPackWriter(&runAuditPackWithZip);
  // The window opens whatever the settings file is; the user hears why their places are gone.
  if (settings.unreadable()) {
    window.messageBox(SettingsFile::unreadableText(), utf8ToWindows1252Lossy(options.settingsPath),
                      platform::MessageIcon::Information, platform::MessageButtons::Ok);
  }
  std::unique_ptr<BookViews> views;
  // Each factory needs the main window, so none can run earlier. An empty factory leaves a null
  // pointer, which is passed on as it is.
  if (options.makeViews) views = options.makeViews(state.book, procedure, window);
  state.views = views.get();
  std::unique_ptr<StatementImportWindows> importWindows;
  if (options.makeImportWindows) importWindows = options.makeImportWindows(window);
  procedure.useImportWindows(importWindows.get());
  std::unique_ptr<members::MemberWindows> memberWindows;
  if (options.makeMemberWindows) memberWindows = options.makeMemberWindows(window);
  procedure.useMemberWindows(memberWindows.get());
  std::unique_ptr<budget::BudgetWindows> budgetWindows;
  if (options.makeBudgetWindows) budgetWindows = options.makeBudgetWindows(window);
  procedure.useBudgetWindows(budgetWindows.get());

  setDecimalSeparator(decimalSeparatorFromEnvironment());
  Shell shell = procedure.shell();
  newBook(shell);
  // The order of the tests matters: in review the question is never asked, and a recovered book
  // keeps the given path from being opened over it.
  const bool recovered = !options.review && offerRecoveredBook(shell);
  if (!recovered && !options.bookPath.empty()) openBookFile(shell, options.bookPath);
  // Only now: a book opened during the questions above would be opened inside their boxes.
  // A later start that comes earlier waits in the socket's queue.
  if (options.hearSecondStarts) {
    // The procedure is captured by reference, so the function given must not be called after this
    // method has returned.
    options.hearSecondStarts(
        [&procedure](const std::string& bookPath) { procedure.startedAgain(bookPath); });
  }
  const int exitCode = platform.runMessageLoop();
  // The pointers are cleared while the windows still exist, so neither the state nor the procedure
  // is left pointing at a destroyed one.
  state.views = nullptr;
  procedure.useImportWindows(nullptr);
  procedure.useMemberWindows(nullptr);
  procedure.useBudgetWindows(nullptr);
  return exitCode;
}

std::string defaultDocumentsFolder() {
  return userDocumentsFolder();
}

std::string programDirectoryOfThisProcess() {
  return platform::programDirectory();
}

// Lists candidates without checking that they exist. The installed path is joined to "/" as
// adjacent literals, so the macro must be a string literal, and it is taken relative to the
// program's folder.
std::vector<std::string> pdfModulePaths() {
  const std::string folder = programDirectoryOfThisProcess();
  return {folder + "/" + platform::moduleFileName("tilivakka_pdf"),
          folder + "/" TILIVAKKA_INSTALLED_PDF_MODULE};
}

std::vector<std::string> zipModulePaths() {
  const std::string folder = programDirectoryOfThisProcess();
  return {folder + "/" + platform::moduleFileName("tilivakka_zip"),
          folder + "/" TILIVAKKA_INSTALLED_ZIP_MODULE};
}

}  // namespace tilivakka
