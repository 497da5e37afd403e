#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/instance_lock.h"
#include "app/settings_file.h"
#include "platform/script/script_platform.h"
#include "resources/resources.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using platform::ScriptMainWindow;
using testing::TemporaryFolder;

class Startup : public ::testing::Test {
 protected:
  int run(const std::string& bookPath = "") {
    return runWindowProgram(platform,
                            {bookPath, settingsPath, folder.path().string(), stateFolder});
  }

  TemporaryFolder folder;
  std::string settingsPath = folder.file("config/KOLMU.INI");
  std::string stateFolder;  // none: no recovery copy, no backups
  testing::ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
};

TEST_F(Startup, AFirstRunOpensANewBookAt75And75AndWritesWhereTheWindowWent) {
  std::vector<std::string> seen;
  platform.setSession([&](ScriptMainWindow& window) {
    seen.push_back(window.title());
    EXPECT_EQ(window.spec().x, 75);
    EXPECT_EQ(window.spec().y, 75);
    EXPECT_EQ(window.spec().width, 630);
    EXPECT_EQ(window.spec().height, 350);
    EXPECT_EQ(window.spec().background, (platform::Rgb{255, 251, 240}));
    EXPECT_EQ(window.spec().menu.data(), resources::mainMenu().data());
    window.move(200, 10, 36, 20);  // minimised: not recorded
    window.move(140, 60);
    window.move(150, 30, 36, 20);
    window.chooseMenuCommand(resources::kCommandQuit);
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"Tilivakka-ohjelma  -  UUSI"});
  EXPECT_EQ(TemporaryFolder::read(settingsPath), "[Tilivakka]\nX=140\nY=60\n");
}

TEST_F(Startup, TheSavedPositionPlacesTheWindowAndTheFirstShowingIsWrittenBack) {
  SettingsFile(settingsPath).write("Tilivakka", "X", "300");
  SettingsFile(settingsPath).write("Tilivakka", "Y", "200");
  int x = 0;
  platform.setSession([&](ScriptMainWindow& window) { x = window.spec().x; });
  run();
  EXPECT_EQ(x, 300);
  EXPECT_EQ(TemporaryFolder::read(settingsPath), "[Tilivakka]\nX=300\nY=200\n");
}

TEST_F(Startup, ABookOnTheCommandLineOpensAsAfterTheOpenDialog) {
  const std::string path =
      folder.write("kassa.tvk", "Kerho\r\nA\r\nL\r\n1\r\n1000 2 0 0 0 0 Kassa\r\n0\r\n");
  std::string title;
  platform.setSession([&](ScriptMainWindow& window) { title = window.title(); });
  runWindowProgram(platform, {path, settingsPath, folder.path().string(), ""});
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  kassa.tvk");

  const std::string broken = folder.write("rikki.tvk", "x");
  platform.setSession([&](ScriptMainWindow& window) { title = window.title(); });
  runWindowProgram(platform, {broken, settingsPath, folder.path().string(), ""});
  EXPECT_EQ(title, "Tilivakka-ohjelma  -  UUSI");
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Tiedoston lukeminen epäonnistui!!!"});
  EXPECT_EQ(ui.script.messages().back().caption, broken);
}

TEST(InstanceLock, OnlyOneHolderAtATimeAndFreeAgainAfterwards) {
  TemporaryFolder folder;
  const std::string path = folder.file("tilivakka.lock");
  {
    InstanceLock first(path);
    EXPECT_TRUE(first.acquired());
    InstanceLock second(path);
    EXPECT_FALSE(second.acquired());
  }
  InstanceLock later(path);
  EXPECT_TRUE(later.acquired());
  // Without a folder for the lock, nothing can say another run holds it.
  EXPECT_TRUE(InstanceLock(folder.file("puuttuu/tilivakka.lock")).acquired());
}

}  // namespace
}  // namespace tilivakka
