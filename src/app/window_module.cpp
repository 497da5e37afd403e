// The window program as a module of its own: the batch commands never load Qt, so they start
// as fast as a plain program, and only opening the window brings the toolkit in.

#include <QApplication>
#include <memory>

#include "app/second_start.h"
#include "app/shared/settings_file.h"
#include "app/startup.h"
#include "desktop/book_view_windows.h"
#include "desktop/budget_window.h"
#include "desktop/import_list_window.h"
#include "desktop/member_windows.h"
#include "platform/console/pdf_engine.h"
#include "platform/console/zip_archive.h"
#include "platform/loadable_module.h"
#include "platform/qt/qt_message_listener.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "session/recovery_file.h"

TILIVAKKA_MODULE_ENTRY int tilivakkaRunWindow(char* programPath, const char* bookPath,
                                              int secondStarts, int review) {
  using namespace tilivakka;
  // The module has the program's libraries of its own, so it tells its own copy where the PDF
  // device and the zip archiver are.
  platform::usePdfModule(pdfModulePaths());
  platform::useZipModule(zipModulePaths());
  // The arguments are the program's own; Qt is given none to take as its options.
  int qtArgumentCount = 1;
  char* qtArguments[] = {programPath, nullptr};
  QApplication application(qtArgumentCount, qtArguments);
  platform::QtPlatform platform;
  StartupOptions options{bookPath, SettingsFile::defaultPath(), programDirectoryOfThisProcess(),
                         defaultStateFolder(), defaultDocumentsFolder()};
  options.review = review != 0;
  options.makeViews = [settingsPath = options.settingsPath](
                          const Book& book, BookViewRequests& requests,
                          platform::MainWindow& mainWindow) -> std::unique_ptr<BookViews> {
    const SettingsFile settings(settingsPath);
    desktop::ViewSettings viewSettings{
        [settings](std::string_view section, std::string_view key, int fallback) {
          return settings.readInt(section, key, fallback);
        },
        [settings](std::string_view section, std::string_view key, std::string_view value) {
          settings.write(section, key, value);
        }};
    return std::make_unique<desktop::BookViewWindows>(
        book, requests, platform::widgetOf(mainWindow), std::move(viewSettings));
  };
  options.makeImportWindows =
      [](platform::MainWindow& mainWindow) -> std::unique_ptr<StatementImportWindows> {
    return std::make_unique<desktop::StatementImportDialogs>(platform::widgetOf(mainWindow));
  };
  options.makeMemberWindows =
      [](platform::MainWindow& mainWindow) -> std::unique_ptr<members::MemberWindows> {
    return std::make_unique<desktop::MemberDialogs>(platform::widgetOf(mainWindow));
  };
  options.makeBudgetWindows =
      [](platform::MainWindow& mainWindow) -> std::unique_ptr<budget::BudgetWindows> {
    return std::make_unique<desktop::BudgetDialogs>(platform::widgetOf(mainWindow));
  };
  std::unique_ptr<platform::QtMessageListener> listener;
  if (secondStarts >= 0) {
    options.hearSecondStarts =
        [&listener, secondStarts](std::function<void(const std::string&)> startedAgain) {
          // Whatever a message says, it can only bring the window forward and open a book.
          listener = std::make_unique<platform::QtMessageListener>(
              secondStarts, kSecondStartMessageLimit, peerIsThisUser,
              [startedAgain = std::move(startedAgain)](const std::string& message) {
                if (const auto book = bookOfSecondStart(message)) startedAgain(*book);
              });
        };
  }
  return runWindowProgram(platform, options);
}
