#pragma once

#include "platform/pixel_icon.h"

namespace tilivakka::resources {

/// Icon 2502, the program's: figures in ledger columns, ruled off, one group in red, and the
/// double rule of a total at the lower right.
const platform::PixelIcon& programIcon();

}  // namespace tilivakka::resources
