#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QScreen>
#include <cmath>

#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_translation.h"

namespace tilivakka::platform {

namespace {

// The Windows folder ships Liberation Sans and Serif, so that the dialogs measure as on Linux.
void addFontsBesideTheProgram() {
  const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
}

}  // namespace

QtPlatform::QtPlatform()
    : dialogs_(std::make_unique<QtDialogHost>()),
      fileDialogs_(std::make_unique<QtFileDialogs>()),
      help_(std::make_unique<QtHelp>()),
      printing_(std::make_unique<QtPrinting>()) {
  // Names the installed desktop entry, whose icon a desktop shows for the program's windows.
  QGuiApplication::setDesktopFileName(QStringLiteral("tilivakka"));
  // The program ends with its main window, not when its last window (the help, say) closes.
  QApplication::setQuitOnLastWindowClosed(false);
  installFinnishQtTranslation();
  addFontsBesideTheProgram();
}

QtPlatform::~QtPlatform() = default;

MainWindow& QtPlatform::createMainWindow(const MainWindowSpec& description,
                                         MainWindowProcedure& procedure) {
  if (description.icon != nullptr) QApplication::setWindowIcon(qtIconOf(*description.icon));
  help_->setPages(description.help);
  // The callback reaches back into this object, which must therefore outlive the window's end.
  mainWindow_ = std::make_unique<QtMainWindow>(description, procedure, [this] {
    if (looping_) QCoreApplication::exit(0);
  });
  return *mainWindow_;
}

int QtPlatform::runMessageLoop() {
  // A window that has already ended will not call back again, so exec would have nothing to stop
  // it.
  if (!mainWindow_ || mainWindow_->ended()) return 0;
  mainWindow_->show();
  looping_ = true;
  const int code = QApplication::exec();
  looping_ = false;
  return code;
}

int QtPlatform::screenLogicalPixelsY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Rounded to the nearest whole number, 95.6 to 96; without a screen, 96 stands in.
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

DialogHost& QtPlatform::dialogs() {
  return *dialogs_;
}
FileDialogs& QtPlatform::fileDialogs() {
  return *fileDialogs_;
}
Help& QtPlatform::help() {
  return *help_;
}
Printing& QtPlatform::printing() {
  return *printing_;
}

}  // namespace tilivakka::platform
