/*
 * Copies main()'s arguments, leaving out the program name.
 */
#include "platform/program_arguments.h"

namespace tilivakka::platform {

std::vector<std::string> programArguments(int argc, char** argv) {
  // With argc 0, skipping one would reverse the range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace tilivakka::platform
