#pragma once

#include <string>
#include <vector>

namespace tilivakka::platform {

/// The program's arguments after its name, as UTF-8. Windows hands main() its arguments in the
/// ANSI code page, which loses every character that page lacks, so there they are read again
/// from the wide command line.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace tilivakka::platform
