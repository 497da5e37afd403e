#include <QApplication>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
  const auto openWindow = [argv](const std::string& bookPath) {
    // The arguments are the program's own; Qt is given none to take as its options.
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);
    tilivakka::platform::QtPlatform platform;
    return tilivakka::runWindowProgram(platform, {bookPath, tilivakka::SettingsFile::defaultPath(),
                                                  tilivakka::programDirectoryOfThisProcess()});
  };
  return tilivakka::runProgram(std::vector<std::string>(argv + 1, argv + argc), openWindow);
}
