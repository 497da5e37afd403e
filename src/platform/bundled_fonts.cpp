/*
 * Does nothing here, so callers need no platform check.
 */
#include "platform/bundled_fonts.h"

namespace tilivakka::platform {

void addBundledFontsToProcess() {}

}  // namespace tilivakka::platform
