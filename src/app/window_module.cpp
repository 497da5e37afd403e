// The window program as a module of its own: the batch commands never load Qt, so they start
// as fast as a plain program, and only opening the window brings the toolkit in.

#include <QApplication>

#include "app/settings_file.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "session/recovery_file.h"

extern "C" __attribute__((visibility("default"))) int tilivakkaRunWindow(char* programPath,
                                                                         const char* bookPath) {
  // The arguments are the program's own; Qt is given none to take as its options.
  int qtArgumentCount = 1;
  char* qtArguments[] = {programPath, nullptr};
  QApplication application(qtArgumentCount, qtArguments);
  tilivakka::platform::QtPlatform platform;
  return tilivakka::runWindowProgram(
      platform, {bookPath, tilivakka::SettingsFile::defaultPath(),
                 tilivakka::programDirectoryOfThisProcess(), tilivakka::defaultStateFolder()});
}
