/*
 * Puts a main window procedure on a scripted platform, so that a test chooses menu commands and
 * then looks at the book and the boxes shown. The constructor creates the window, attaches the
 * procedure to it and makes the new book through the procedure's shell, in that order. At the end
 * leftover plays are checked first, and leftover answers when ui is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include "app/menus/file_commands.h"
#include "app/menus/main_window_procedure.h"
#include "platform/script/script_platform.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"

namespace tilivakka::testing {

/// The program's main window on the scripted platform, with a new book, as after start-up.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    state.programDirectory = folder.path().string();
    window = &static_cast<platform::ScriptMainWindow&>(platform.createMainWindow(
        {"Tilivakka-ohjelma", 75, 75, 630, 350, {255, 251, 240}, {}}, procedure));
    procedure.attach(*window);
    Shell shell = procedure.shell();
    newBook(shell);
  }
  ~ShellTest() override {
    EXPECT_EQ(platform.unusedPlays(), 0u) << "dialog plays or file answers left unused";
  }

  void choose(int command) { window->chooseMenuCommand(command); }
  Book& book() { return state.book; }
  std::vector<std::string> messageTexts() const { return ui.messageTexts(); }
  // Needs at least one box shown before, since back() has no meaning on an empty list.
  const platform::ShownMessage& lastMessage() const { return ui.script.messages().back(); }

  // Members are built in the order they stand: platform needs ui, and procedure needs state,
  // platform and folder, so they must stay above it.
  TemporaryFolder folder;
  ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
  ProgramState state;
  MainWindowProcedure procedure{state, platform, SettingsFile(folder.file("KOLMU.INI")),
                                summaryFont(96)};
  platform::ScriptMainWindow* window = nullptr;
};

}  // namespace tilivakka::testing
