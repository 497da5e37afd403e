/*
 * Judges by the environment alone whether a window can open, without trying a connection, and
 * writes startup problems to standard error unchanged.
 */
#include "platform/window_start.h"

#include <cstdio>
#include <cstdlib>

namespace tilivakka::platform {

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

void reportStartupProblem(const std::string& text) {
  std::fputs(text.c_str(), stderr);
}

}  // namespace tilivakka::platform
