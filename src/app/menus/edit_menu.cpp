#include "app/menus/edit_menu.h"

#include <string>

#include "resources/resources.h"

namespace tilivakka {

namespace {

namespace ids = resources;

// A step's name is plain text, where the menu would take "&" for the mark of an access letter.
std::string itemText(std::string command, const std::string& step) {
  if (step.empty()) return command;
  command += ": ";
  for (const char c : step) {
    if (c == '&') command += '&';
    command += c;
  }
  return command;
}

}  // namespace

bool runEditMenuCommand(Shell& shell, int command) {
  switch (command) {
    case ids::kCommandUndo:
      shell.state.undo.undo(shell.book());
      return true;
    case ids::kCommandRedo:
      shell.state.undo.redo(shell.book());
      return true;
    default:
      return false;
  }
}

void showEditMenu(Shell& shell) {
  const UndoHistory& undo = shell.state.undo;
  shell.mainWindow.setMenuItem(ids::kCommandUndo, itemText("Kumoa", undo.undoName()),
                               undo.canUndo());
  shell.mainWindow.setMenuItem(ids::kCommandRedo, itemText("Tee uudelleen", undo.redoName()),
                               undo.canRedo());
}

}  // namespace tilivakka
