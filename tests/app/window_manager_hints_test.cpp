// What the real program's windows tell a window manager, read back under openbox as Debian
// ships it: a dialog is a dialog over its owner, a window of a fixed size offers no maximise
// and no resize, and a window that can grow offers both.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/background_process.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"
#include "support/virtual_display.h"

namespace tilivakka {
namespace {

using testing::BackgroundProcess;
using testing::DisplayKeyboard;
using testing::programOnPath;
using testing::runProcess;
using testing::TemporaryFolder;
using testing::VirtualDisplay;

constexpr auto kWait = std::chrono::seconds(20);

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class WindowManagerHints : public ::testing::Test {
 protected:
  void SetUp() override {
    TILIVAKKA_UNIX_ONLY("the window program on an X server of the test's own");
    for (const char* program : {"Xvfb", "xdotool", "openbox", "xprop"}) {
      if (programOnPath(program).empty()) {
        GTEST_SKIP() << program
                     << " is not installed (Debian packages xvfb, xdotool, openbox and "
                        "x11-utils): the hints are read from a window manager on an X server of "
                        "the test's own";
      }
    }
    display_ = std::make_unique<VirtualDisplay>(kWait);
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start: " << display_->errors();
    keyboard_ = std::make_unique<DisplayKeyboard>(display_->name());
    std::filesystem::create_directory(folder_.path() / "runtime");
    std::filesystem::permissions(folder_.path() / "runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> environment = {
        "HOME=" + folder_.path().string(), "XDG_STATE_HOME=" + folder_.file("state"),
        "XDG_CONFIG_HOME=" + folder_.file("config"), "XDG_RUNTIME_DIR=" + folder_.file("runtime"),
        "LC_ALL=C", "DISPLAY=" + display_->name(), "QT_QPA_PLATFORM=xcb",
        // No session bus: libdbus would start one through the X server, to outlive the test.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_.file("no-session-bus")};
    windowManager_ = std::make_unique<BackgroundProcess>(programOnPath("openbox"),
                                                         std::vector<std::string>{}, environment);
    // The windows must be mapped under the manager, not before it.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!contains(property("-root", "_NET_SUPPORTING_WM_CHECK"), "window id")) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << "openbox did not start: " << windowManager_->errors();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    program_ = std::make_unique<BackgroundProcess>(TILIVAKKA_BINARY, std::vector<std::string>{},
                                                   environment);
  }

  void TearDown() override {
    program_.reset();
    windowManager_.reset();
    keyboard_.reset();
    display_.reset();
  }

  // What xprop says of one property of a window ("-root" for the root window).
  std::string property(const std::string& window, const std::string& name) {
    std::vector<std::string> arguments = {"-display", display_->name()};
    if (window == "-root") {
      arguments.push_back("-root");
    } else {
      arguments.insert(arguments.end(), {"-id", window});
    }
    arguments.push_back(name);
    return runProcess(programOnPath("xprop"), arguments).output;
  }

  std::string situation() {
    return keyboard_->lastError() + "\nshown windows:\n" + keyboard_->shownWindowList() +
           "program's errors:\n" + program_->errors();
  }

  // The window's allowed actions, its type and whether it is modal over owner, as one line
  // of words each: "fixed" or "resizable", "maximise" when offered, then its type.
  std::string describe(const std::string& window, const std::string& owner = "") {
    const std::string actions = property(window, "_NET_WM_ALLOWED_ACTIONS");
    const std::string type = property(window, "_NET_WM_WINDOW_TYPE");
    std::string words = contains(actions, "_NET_WM_ACTION_RESIZE") ? "resizable" : "fixed";
    if (contains(actions, "_NET_WM_ACTION_MAXIMIZE")) words += " maximise";
    if (contains(actions, "_NET_WM_ACTION_MINIMIZE")) words += " minimise";
    if (contains(actions, "_NET_WM_ACTION_CLOSE")) words += " close";
    // The first type is the one meant; the others are fallbacks.
    words += contains(type, "= _NET_WM_WINDOW_TYPE_DIALOG") ? " dialog" : " normal";
    if (contains(property(window, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL")) words += " modal";
    if (!owner.empty()) {
      const std::string transient = property(window, "WM_TRANSIENT_FOR");
      const std::string hex = transient.substr(transient.find("0x") + 2);
      const bool over = std::stoul(hex, nullptr, 16) == std::stoul(owner);
      words += over ? " over-owner" : " over-another";
    }
    return words;
  }

  TemporaryFolder folder_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<DisplayKeyboard> keyboard_;
  std::unique_ptr<BackgroundProcess> windowManager_;
  std::unique_ptr<BackgroundProcess> program_;
};

TEST_F(WindowManagerHints, OnlyWhatWorksIsOffered) {
  const std::string main = keyboard_->waitForWindow("^Tilivakka-ohjelma", kWait);
  ASSERT_FALSE(main.empty()) << situation();
  EXPECT_EQ(describe(main), "fixed minimise close normal");

  // "Uusi kuitti": a fixed dialog over the main window.
  ASSERT_TRUE(keyboard_->focus(main) && keyboard_->press({"alt+k", "Return"})) << situation();
  const std::string dialog = keyboard_->waitForWindow("^Kuitin sy", kWait);
  ASSERT_FALSE(dialog.empty()) << situation();
  EXPECT_EQ(describe(dialog, main), "fixed minimise close dialog modal over-owner");
  // "Peruuta", two back from the text field.
  ASSERT_TRUE(keyboard_->focus(dialog) && keyboard_->press({"shift+Tab", "shift+Tab", "space"}))
      << situation();
  ASSERT_TRUE(keyboard_->waitUntilNoWindow("^Kuitin sy", kWait)) << situation();

  // "Muuta kuitti" without receipts: a message box over the main window.
  ASSERT_TRUE(keyboard_->focus(main) && keyboard_->press({"alt+k", "Down", "Return"}))
      << situation();
  const std::string box = keyboard_->waitForWindow("^Toiminto keskeytetty$", kWait);
  ASSERT_FALSE(box.empty()) << situation();
  EXPECT_EQ(describe(box, main), "fixed minimise close dialog modal over-owner");
  // Minimising a dialog takes the window it belongs to with it, so the button does something.
  ASSERT_EQ(runProcess(programOnPath("xdotool"), {"windowminimize", "--sync", box},
                       {"DISPLAY=" + display_->name()})
                .exitCode,
            0);
  EXPECT_TRUE(contains(property(main, "WM_STATE"), "Iconic")) << property(main, "WM_STATE");
  ASSERT_EQ(runProcess(programOnPath("xdotool"), {"windowactivate", "--sync", box},
                       {"DISPLAY=" + display_->name()})
                .exitCode,
            0);
  ASSERT_TRUE(keyboard_->focus(box) && keyboard_->press({"Return"})) << situation();
  ASSERT_TRUE(keyboard_->waitUntilNoWindow("^Toiminto keskeytetty$", kWait)) << situation();

  // The balances beside the main window can grow.
  ASSERT_TRUE(keyboard_->focus(main) && keyboard_->press({"ctrl+b"})) << situation();
  const std::string balances = keyboard_->waitForWindow("^Saldot$", kWait);
  ASSERT_FALSE(balances.empty()) << situation();
  EXPECT_EQ(describe(balances), "resizable maximise minimise close normal");
}

}  // namespace
}  // namespace tilivakka
