#pragma once

#include "platform/dialog.h"

namespace tilivakka {

/// The program's name and version.
void showAbout(platform::DialogHost& host, platform::Window& owner);

}  // namespace tilivakka
