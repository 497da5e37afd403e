#pragma once

#include <QPoint>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/window.h"

class QWidget;

namespace tilivakka::platform {

/// What the Qt backend's windows (the main window and the running dialogs) add to Window, so
/// that a box or dialog over one of them finds its widget.
class QtWindow {
 public:
  virtual ~QtWindow() = default;
  /// The top-level widget that owns this window's boxes and dialogs.
  virtual QWidget* widget() const = 0;
  /// The top-left corner of the client area on the screen; dialog positions count from it.
  virtual QPoint clientOrigin() const = 0;
};

/// The screens' areas for windows (without panels and docks), the primary screen first.
std::vector<Rect> screenAreas();

/// The widget of a window of this backend; null for a window of another backend.
QWidget* widgetOf(const Window& window);

/// The message box of Window::messageBox, modal over owner (null: over the whole program).
MessageAnswer showMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons);

/// Window::setCursor: the wait cursor over the whole program, or the arrow back. Setting the
/// same shape again changes nothing, so a wait cursor is undone by one arrow.
void showCursor(CursorShape shape);

}  // namespace tilivakka::platform
