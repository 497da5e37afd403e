#pragma once

// Whether the window can open here, and why not, told where its user will see it.

#include <string>

namespace tilivakka::platform {

/// Whether a window system is there to open the window on: on Linux one that DISPLAY,
/// WAYLAND_DISPLAY or QT_QPA_PLATFORM names; a Windows session always has its desktop.
bool hasDisplay();

/// Writes text to the standard error; a program that has none (on Windows the window's program,
/// started by a click) shows it in a message box instead, since nobody would see it otherwise.
void reportStartupProblem(const std::string& text);

}  // namespace tilivakka::platform
