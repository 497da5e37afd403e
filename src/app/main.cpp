#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
  return tilivakka::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
