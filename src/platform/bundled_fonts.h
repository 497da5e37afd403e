#pragma once

namespace tilivakka::platform {

/// Makes the fonts in the fonts folder beside the program (Liberation Sans and Serif, which the
/// Windows build ships) usable by this process alone, so that a PDF measures and looks as it does
/// on Linux, where the system's font configuration has them. Nothing to do on Linux.
void addBundledFontsToProcess();

}  // namespace tilivakka::platform
