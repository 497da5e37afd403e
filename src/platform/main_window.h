#pragma once

#include <span>
#include <string_view>

#include "platform/graphics.h"
#include "platform/help.h"
#include "platform/pixel_icon.h"
#include "platform/window.h"

namespace tilivakka::platform {

/// Drawing on the main window's client area, in pixels from its top-left corner. Texts are
/// Windows-1252.
class Painter {
 public:
  virtual ~Painter() = default;
  /// Pixels per logical inch down the screen.
  virtual int logicalPixelsY() const = 0;
  virtual void selectFont(const FontDescription& font) = 0;
  virtual void setTextColor(Rgb color) = 0;
  /// Text is drawn without filling its background.
  virtual void setTransparentBackground() = 0;
  /// Text inside a rectangle from its top-left corner; lines break only at "\n"; tabs align
  /// at every eighth average character width.
  virtual void drawTextExpandingTabs(Rect bounds, std::string_view text) = 0;
  /// One line of text with its top-left corner at (x, y).
  virtual void textOut(int x, int y, std::string_view text) = 0;
};

/// A menu bar entry or item. A popup has items and no command; a separator has neither.
struct MenuItem {
  std::string_view text;  // Windows-1252; "&" marks the access letter
  int command = 0;
  std::span<const MenuItem> popup = {};
  bool separator = false;
  bool rightJustified = false;          // the menu bar entry stands at the bar's right end
  std::string_view shortcut = {};       // "Ctrl+B": a key that chooses the item in the main window
  std::string_view otherShortcut = {};  // a second key for the same item
};

/// A key that chooses a command in the main window: "Ctrl+S", "Ins", "F1". The first key of a
/// command that has a menu item is shown beside it; a command without one has its key alone.
struct CommandKey {
  int command = 0;
  std::string_view keys;
};

/// What the main window tells the program: the window procedure.
class MainWindowProcedure {
 public:
  virtual ~MainWindowProcedure() = default;
  /// A menu command or a posted one.
  virtual void command(int id) = 0;
  virtual void paint(Painter& painter) = 0;
  /// The window moved or changed size; the position of its top-left corner on the screen.
  virtual void positionChanged(int x, int y, int width, int height) = 0;
  /// The user asked the window manager to close the window; false keeps it open.
  virtual bool closeRequested() = 0;
  /// The window is going away; the message loop ends after this.
  virtual void destroyed() = 0;
};

struct MainWindowSpec {
  std::string_view title;  // Windows-1252
  int x, y, width, height;
  Rgb background;
  std::span<const MenuItem> menu;
  /// The program's icon for its windows and dialogs; none leaves the system's.
  const PixelIcon* icon = nullptr;
  /// The pages the help shows.
  HelpPages help = {};
  /// The keys that choose commands, beside any an item's own shortcut gives.
  std::span<const CommandKey> keys = {};
};

/// The one top-level window.
class MainWindow : public Window {
 public:
  virtual void setTitle(std::string_view title) = 0;
  /// Repaints the whole client area (erased to the background first).
  virtual void redraw() = 0;
  /// Delivers a command to the procedure once the running command, dialog included, has ended.
  virtual void postCommand(int id) = 0;
  /// Closes the window without asking, as the window's default close does.
  virtual void close() = 0;
  /// Shows the window (or the dialog open over it) in front of the others and asks for the
  /// focus, as far as the window manager lets a program; a backend without windows does
  /// nothing.
  virtual void bringToFront() {}
  /// Renames the menu item of a command and greys it or not ("Kumoa: Numeroi kuitit");
  /// Windows-1252, with "&" marking the access letter as in the menu. A backend without a menu
  /// does nothing.
  virtual void setMenuItem(int /*command*/, std::string_view /*text*/, bool /*enabled*/) {}
};

}  // namespace tilivakka::platform
